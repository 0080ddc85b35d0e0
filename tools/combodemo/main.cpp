// combodemo: a dialog with two combo boxes of plain items, the first with the flat
// frame, the second with the ordinary look.
//
//   combodemo [--headless] [--drop] [--save-frames DIR] [--quit-after MS]
//   combodemo --frame-sheet FILE [--zoom N ZOOMED-FILE]
//
// --drop opens the first list after start, --save-frames writes every shown window's
// pixels to DIR/window-N.png once the program has shown them, --quit-after ends the
// program after the given time. --frame-sheet draws the flat frame in each state with
// Ctl3D on and off into FILE (PNG) on the headless display and ends; --zoom also writes
// the sheet enlarged N times.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "htmcombo/controls/BaseCustomComboBox.h"
#include "surface/backend/headless/HeadlessBackend.h"
#include "surface/raster/Bitmap.h"
#include "surface/ui/Application.h"
#include "surface/ui/Label.h"
#include "surface/ui/WindowManager.h"
#include "tools/combodemo/FrameSheet.h"

namespace {

const char* const kTrees[] = {"Alder", "Ash", "Beech", "Birch", "Cedar", "Cherry", "Elm",
                              "Fir", "Hazel", "Larch", "Maple", "Oak", "Pine", "Rowan",
                              "Spruce", "Willow", "Yew"};

class TDemoForm : public TForm {
 public:
  explicit TDemoForm(TComponent* owner) : TForm(owner) {
    SetBorderStyle(bsDialog);
    SetCaption("combodemo");
    SetPosition(poScreenCenter);
    SetClientWidth(240);
    SetClientHeight(150);

    AddLabel(8, 8, "Flat frame (etched when hot)");
    flat = AddCombo(8, 24);
    flat->SetEtched(true);
    flat->SetFocusBorder(true);

    AddLabel(8, 72, "Ordinary look && no flat frame");
    plain = AddCombo(8, 88);
    plain->SetFlat(false);
  }

  TBaseCustomComboBox* flat = nullptr;
  TBaseCustomComboBox* plain = nullptr;

 private:
  void AddLabel(int left, int top, const char* caption) {
    auto* label = new TLabel(this);
    label->SetParent(this);
    label->SetBounds(left, top, 200, 13);
    label->SetCaption(caption);
  }

  TBaseCustomComboBox* AddCombo(int left, int top) {
    auto* combo = new TBaseCustomComboBox(this);
    combo->SetParent(this);
    combo->SetStyle(csOwnerDrawFixed);
    combo->SetBounds(left, top, 209, 22);
    for (const char* tree : kTrees) combo->Items().Add(tree);
    combo->SetItemIndex(0);
    return combo;
  }
};

void SaveFrames(const std::string& dir) {
  int n = 0;
  for (HWND top : TWindowManager::Instance().topLevels) {
    if (!top->visible) continue;
    std::string path = dir + "/window-" + std::to_string(++n) + ".png";
    if (!top->backing->SaveToPNG(path)) std::fprintf(stderr, "cannot write %s\n", path.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool headless = false, drop = false;
  std::string framesDir, sheet, zoomed;
  int zoom = 1;
  long quitAfter = -1;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--headless")) {
      headless = true;
    } else if (!std::strcmp(argv[i], "--drop")) {
      drop = true;
    } else if (!std::strcmp(argv[i], "--save-frames") && i + 1 < argc) {
      framesDir = argv[++i];
    } else if (!std::strcmp(argv[i], "--frame-sheet") && i + 1 < argc) {
      sheet = argv[++i];
    } else if (!std::strcmp(argv[i], "--zoom") && i + 2 < argc) {
      zoom = int(std::strtol(argv[++i], nullptr, 10));
      zoomed = argv[++i];
    } else if (!std::strcmp(argv[i], "--quit-after") && i + 1 < argc) {
      quitAfter = std::strtol(argv[++i], nullptr, 10);
    } else {
      std::fprintf(stderr,
                   "usage: combodemo [--headless] [--drop] [--save-frames DIR] [--quit-after MS]\n"
                   "       combodemo --frame-sheet FILE [--zoom N ZOOMED-FILE]\n");
      return 2;
    }
  }
  if (!sheet.empty()) {
    try {
      if (WriteFrameSheet(sheet, zoom, zoomed)) return 0;
      std::fprintf(stderr, "combodemo: cannot write %s\n", sheet.c_str());
    } catch (const std::exception& e) {
      std::fprintf(stderr, "combodemo: %s\n", e.what());
    }
    return 1;
  }
  try {
    if (headless) TWindowManager::Instance().SetBackend(std::make_unique<THeadlessBackend>(800, 600));
    Application->Initialize();
    TDemoForm* form = nullptr;
    Application->CreateForm(form);
    uint64_t start = 0;
    bool started = false, saved = false;
    form->OnShow = [&](TObject*) {
      start = TWindowManager::Instance().Backend().Ticks();
      started = true;
      if (drop) form->flat->SetDroppedDown(true);
    };
    if (framesDir.empty() && quitAfter < 0) {
      Application->Run();
      return 0;
    }
    // Watch the time from the message loop: the form has no timer of its own.
    form->Show();
    for (;;) {
      Application->HandleMessage();
      if (Application->Terminated()) break;
      uint64_t now = TWindowManager::Instance().Backend().Ticks();
      if (started && !saved && !framesDir.empty() && now - start >= 500) {
        SaveFrames(framesDir);
        saved = true;
      }
      if (started && quitAfter >= 0 && now - start >= uint64_t(quitAfter)) break;
    }
    while (Application->ComponentCount() > 0)
      delete Application->Components(Application->ComponentCount() - 1);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "combodemo: %s\n", e.what());
    return 1;
  }
  return 0;
}
