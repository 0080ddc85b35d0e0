#pragma once
// A soak of the demonstration form on the headless display: a seeded random stream
// of input events (pointer moves and clicks over fields, lists and anchors, wheel
// notches, keys, typed letters, Tab, drops and closes, focus changes, time passing
// for hints) with the form's state checked after every event. Used by the tests (a
// shorter run, under the sanitizers too) and by the soak benchmark (a long one).
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "demo/Uhtmcom.h"
#include "surface/backend/headless/HeadlessBackend.h"
#include "surface/gdi/GdiObjects.h"
#include "surface/shell/LinkLauncher.h"
#include "surface/ui/Application.h"
#include "surface/ui/ComboListWindow.h"
#include "surface/ui/WindowManager.h"

namespace soak {

struct TResult {
  long events = 0;
  long links = 0;            // links handed to the (stand-in) launcher
  std::vector<std::string> faults;  // broken invariants and escaped exceptions
  bool handlesBack = false;  // the handle count at the end equals the one at the start
};

// Resident memory of this process in kilobytes.
inline long ResidentKB() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * 4;
}

class TCountingLauncher : public TLinkLauncher {
 public:
  void Open(const String&) override { ++opened; }
  long opened = 0;
};

// Runs `count` events from `seed`; `progress` is called with the number of events done
// at every tenth of the run.
inline TResult Run(uint32_t seed, long count, const std::function<void(long done)>& progress = nullptr) {
  TResult result;
  auto backend = std::make_unique<THeadlessBackend>(800, 700);
  THeadlessBackend& screen = *backend;
  TWindowManager::Instance().SetBackend(std::move(backend));
  TCountingLauncher launcher;
  TScopedLinkLauncher scope(launcher);
  Application->OnException = [&](TObject*, const std::exception& e) {
    if (result.faults.size() < 20) result.faults.push_back(std::string("escaped: ") + e.what());
  };
  Application->SetHintPause(300);
  const HandleCounts baseline = LiveHandles();

  auto* form = new TForm1(nullptr);
  form->Show();
  Application->ProcessMessages();
  THTMLComboBox* combos[] = {form->HTMLComboBox1, form->HTMLComboBox2, form->HTMLComboBox3,
                             form->HTMLComboBox4, form->HTMLComboBox5};
  for (THTMLComboBox* c : combos) {
    c->SetShowHint(true);
    c->SetItemHint(true);
  }

  std::mt19937 random(seed);
  auto pick = [&](int n) { return int(random() % unsigned(n)); };
  auto formPoint = [&]() {
    TPoint o = form->ClientToScreen(TPoint{0, 0});
    return TPoint{o.x - 20 + pick(form->ClientWidth() + 80), o.y - 20 + pick(form->ClientHeight() + 60)};
  };
  auto fieldPoint = [&](THTMLComboBox& c) {
    return c.ClientToScreen(TPoint{pick(c.ClientWidth()), pick(c.ClientHeight())});
  };
  // A point in the open list of a combo box, or anywhere when none is open.
  auto listPoint = [&]() {
    for (THTMLComboBox* c : combos)
      if (c->DroppedDown()) {
        TRect r;
        GetWindowRect(c->ListWindow()->Handle(), &r);
        return TPoint{r.Left + pick(std::max(1, r.Width())), r.Top + pick(std::max(1, r.Height()))};
      }
    return formPoint();
  };
  const uint16_t keys[] = {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_HOME, VK_END, VK_PRIOR, VK_NEXT,
                           VK_RETURN, VK_ESCAPE, VK_F4, VK_TAB, VK_BACK, VK_SPACE};

  for (long i = 0; i < count; ++i) {
    TPoint p;
    switch (pick(16)) {
      case 0: case 1: case 2:  // the pointer wanders
        p = pick(2) ? formPoint() : fieldPoint(*combos[pick(5)]);
        screen.MouseMove(p.x, p.y);
        break;
      case 3: case 4:  // a click on a field (drops or closes its list, or hits an anchor)
        p = fieldPoint(*combos[pick(5)]);
        screen.MouseMove(p.x, p.y);
        screen.MouseDown(p.x, p.y);
        screen.MouseUp(p.x, p.y);
        break;
      case 5: case 6:  // a click in an open list, or on the form
        p = listPoint();
        screen.MouseMove(p.x, p.y);
        screen.MouseDown(p.x, p.y);
        if (pick(4) == 0) {  // dragged before release
          p = listPoint();
          screen.MouseMove(p.x, p.y);
        }
        screen.MouseUp(p.x, p.y);
        break;
      case 7: {  // the first list's links: select one, then click along its line
        THTMLComboBox& c = *combos[0];
        c.SetItemIndex(9 + pick(3));
        p = c.ClientToScreen(TPoint{pick(c.ClientWidth()), 2 + pick(10)});
        screen.MouseMove(p.x, p.y);
        if (pick(2)) {
          screen.MouseDown(p.x, p.y);
          screen.MouseUp(p.x, p.y);
        }
        break;
      }
      case 8:  // a wheel notch
        p = pick(2) ? listPoint() : fieldPoint(*combos[pick(5)]);
        screen.Wheel(p.x, p.y, pick(2) ? 120 : -120);
        break;
      case 9: case 10: {  // a key, sometimes with Alt or Shift
        unsigned mods = pick(8) == 0 ? unsigned(kModAlt) : pick(8) == 0 ? unsigned(kModShift) : 0u;
        uint16_t key = keys[pick(int(std::size(keys)))];
        screen.KeyDown(key, mods);
        screen.KeyUp(key, mods);
        break;
      }
      case 11: case 12: {  // typed letters, often the lookup list's
        if (pick(2)) combos[3]->SetFocus();
        char c = char('a' + pick(26));
        screen.Text(String(1, c));
        break;
      }
      case 13:  // the focus moves
        combos[pick(5)]->SetFocus();
        break;
      case 14:  // a list drops or closes from the program
        combos[pick(5)]->SetDroppedDown(pick(2) != 0);
        break;
      default:  // time passes (hints show and go)
        screen.Advance(uint64_t(pick(700)));
        break;
    }
    Application->ProcessMessages();
    ++result.events;
    for (THTMLComboBox* c : combos) {
      int sel = c->ItemIndex(), n = c->Items().Count();
      if (sel < -1 || sel >= n) result.faults.push_back("selection " + std::to_string(sel) + " of " + c->Name());
      int hot = c->ListWindow()->HotIndex();
      if (c->DroppedDown() && (hot < -1 || hot >= n))
        result.faults.push_back("highlight " + std::to_string(hot) + " of " + c->Name());
    }
    if (result.faults.size() > 20) break;
    if (progress && count >= 10 && (i + 1) % (count / 10) == 0) progress(i + 1);
  }
  result.links = launcher.opened;
  for (THTMLComboBox* c : combos) c->SetDroppedDown(false);
  Application->CancelHint();
  Application->ProcessMessages();
  delete form;
  Application->FreeHintWindow();
  Application->ProcessMessages();
  Application->OnException = nullptr;
  result.handlesBack = LiveHandles() == baseline;
  return result;
}

}  // namespace soak
