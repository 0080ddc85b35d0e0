// combodemo: a dialog with two combo boxes of plain items, the first with the flat
// frame, the second with the ordinary look.
//
//   combodemo [--headless] [--drop] [--save-frames DIR] [--quit-after MS]
//   combodemo --frame-sheet FILE [--zoom N ZOOMED-FILE]
//
// --drop opens the first list after start, --save-frames writes every shown window's
// pixels to DIR/window-N.png once the program has shown them (half a second after the
// form appears), --quit-after ends the program after the given time. A headless run
// ends by itself: once the frames are saved, or after --quit-after, or else after one
// second of its clock. Without a display the program says so and ends with status 1.
// --frame-sheet draws the flat frame in each state with Ctl3D on and off into FILE (PNG)
// on the headless display and ends; --zoom also writes the sheet enlarged N times.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "htmcombo/Version.h"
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

constexpr const char* kUsage =
    "usage: combodemo [--headless] [--drop] [--save-frames DIR] [--quit-after MS]\n"
    "       combodemo --frame-sheet FILE [--zoom N ZOOMED-FILE]\n"
    "\n"
    "  --headless         no display: a virtual one; the run ends by itself once the frames\n"
    "                     are saved, after --quit-after, or else after one second\n"
    "  --drop             open the first list after start\n"
    "  --save-frames DIR  write every shown window to DIR/window-N.png half a second after\n"
    "                     the form appears (DIR must be an existing folder)\n"
    "  --quit-after MS    end the program MS milliseconds (0 to 86400000) after the form\n"
    "                     appears\n"
    "  --frame-sheet FILE draw the flat frame in each state, Ctl3D on and off, into FILE\n"
    "                     (PNG) on a virtual display and end; --zoom N ZOOMED-FILE also\n"
    "                     writes it enlarged N times\n"
    "  -h, --help         show this help\n"
    "  --version          show the version\n"
    "\n"
    "Exit status: 0 on success, 1 when there is no display or a frame cannot be written,\n"
    "2 for a bad command line.\n";

constexpr uint64_t kFramesAfterMs = 500;
constexpr uint64_t kHeadlessRunMs = 1000;
constexpr long kMaxQuitAfterMs = 86400000;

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

// Writes every shown window; false, with the reason on standard error, when one fails.
bool SaveFrames(const std::string& dir) {
  int n = 0;
  for (HWND top : TWindowManager::Instance().topLevels) {
    if (!top->visible) continue;
    std::string path = dir + "/window-" + std::to_string(++n) + ".png";
    if (!top->backing->SaveToPNG(path)) {
      std::fprintf(stderr, "combodemo: cannot write the frame '%s'\n", path.c_str());
      return false;
    }
  }
  return true;
}

// A whole decimal number from 0 to the limit; false for anything else.
bool ParseMilliseconds(const char* text, long& out) {
  if (!*text) return false;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (errno != 0 || *end != '\0' || value < 0 || value > kMaxQuitAfterMs) return false;
  out = value;
  return true;
}

int Usage(const char* problem) {
  std::fprintf(stderr, "combodemo: %s\nTry 'combodemo --help' for more information.\n", problem);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool headless = false, drop = false;
  std::string framesDir, sheet, zoomed;
  int zoom = 1;
  long quitAfter = -1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--headless") {
      headless = true;
    } else if (arg == "--drop") {
      drop = true;
    } else if (arg == "--save-frames" || arg == "--quit-after") {
      if (i + 1 >= argc) return Usage(("option " + arg + " needs a value").c_str());
      const char* value = argv[++i];
      if (arg == "--quit-after") {
        if (!ParseMilliseconds(value, quitAfter))
          return Usage(("option --quit-after expects milliseconds from 0 to 86400000, got '" +
                        std::string(value) + "'")
                           .c_str());
      } else {
        struct stat st {};
        const std::string dir = value;
        if (dir.empty() || ::stat(value, &st) != 0)
          return Usage(("option --save-frames: no folder '" + dir + "': " +
                        (dir.empty() ? "empty name" : std::strerror(errno)))
                           .c_str());
        if (!S_ISDIR(st.st_mode))
          return Usage(("option --save-frames: '" + dir + "' is not a folder").c_str());
        if (::access(value, W_OK) != 0)
          return Usage(("option --save-frames: the folder '" + dir + "' cannot be written: " +
                        std::strerror(errno))
                           .c_str());
        framesDir = value;
      }
    } else if (arg == "--frame-sheet" && i + 1 < argc) {
      sheet = argv[++i];
    } else if (arg == "--zoom" && i + 2 < argc) {
      zoom = int(std::strtol(argv[++i], nullptr, 10));
      zoomed = argv[++i];
      if (zoom < 1 || zoom > 16) return Usage("option --zoom expects a factor from 1 to 16");
    } else if (arg == "--version") {
      std::printf("combodemo %s\n", HTMCOMBO_VERSION);
      return 0;
    } else {
      return Usage(("unknown argument '" + arg + "'").c_str());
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
  if (headless && quitAfter < 0 && framesDir.empty()) quitAfter = long(kHeadlessRunMs);

  int status = 0;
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
      const uint64_t now = TWindowManager::Instance().Backend().Ticks();
      if (started && !saved && !framesDir.empty() && now - start >= kFramesAfterMs) {
        saved = true;
        if (!SaveFrames(framesDir)) {
          status = 1;
          break;
        }
        // A headless run has shown what it was for.
        if (headless && quitAfter < 0) break;
      }
      if (started && quitAfter >= 0 && now - start >= uint64_t(quitAfter) &&
          (saved || framesDir.empty()))
        break;
    }
    while (Application->ComponentCount() > 0)
      delete Application->Components(Application->ComponentCount() - 1);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "combodemo: %s\n", e.what());
    return 1;
  }
  return status;
}
