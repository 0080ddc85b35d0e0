#pragma once
// A user at an X server, for tests and benchmarks: real input through the XTest
// extension (pointer moves, button presses, the wheel, keys), the screen read back, and
// what a user sees of windows (where they are, which one has the keyboard), plus the
// actions of another program and of a window manager (activate, move, minimise).
#include <chrono>
#include <string>
#include <vector>

#include "surface/core/Colors.h"
#include "surface/core/Geometry.h"

struct _XDisplay;

namespace xdesktop {

// An X window id. (The X headers stay out of here: their macros would rename names of
// the window layer, such as None and Expose.)
using XWin = unsigned long;

class TXDriver {
 public:
  // Connects to the display (":N"); Connected() tells whether that worked.
  explicit TXDriver(const std::string& display);
  ~TXDriver();
  TXDriver(const TXDriver&) = delete;
  TXDriver& operator=(const TXDriver&) = delete;

  bool Connected() const { return display_ != nullptr; }
  // The XTest extension is there (Xvfb has it).
  bool HasXTest() const { return xtest_; }
  _XDisplay* Raw() const { return display_; }

  // ---- input; each call returns once the server has taken the event ----
  void MoveTo(TPoint screen);
  void Press(int button = 1);    // X numbering: 1 left, 2 middle, 3 right
  void Release(int button = 1);
  void Click(TPoint screen, int button = 1);
  // Notches of the wheel: positive away from the user (X button 4), negative towards it.
  void Wheel(int notches);
  void KeyDown(const char* keysym);  // "Down", "Tab", "F4", "Escape", "Return", "Alt_L", "b"
  void KeyUp(const char* keysym);
  void Key(const char* keysym);
  // A key with Alt held.
  void AltKey(const char* keysym);

  // ---- the screen ----
  TColor Pixel(TPoint screen);
  // The colours of a rectangle of the screen, row by row.
  std::vector<TColor> Grab(const TRect& screen);

  // ---- windows ----
  // A top-level client window whose WM_NAME is `name` (searched through the window
  // manager's frames); 0 when there is none.
  XWin FindWindow(const std::string& name);
  // A window's rectangle on the screen (its client area, without a frame).
  TRect ScreenRect(XWin w);
  bool Viewable(XWin w);
  // The window with the keyboard focus (0 for none).
  XWin FocusWindow();

  // A plain window of "another program", mapped and shown, with this name.
  XWin OpenOtherWindow(const TRect& screen, const std::string& name);
  // As a taskbar or pager asks the window manager: make this window the active one.
  void RequestActivate(XWin w);
  // As a user's keyboard move through the window manager does.
  void RequestMove(XWin w, TPoint topLeft);
  // As the window manager's minimise button does.
  void Minimise(XWin w);
  // Gives the keyboard focus to a window directly (as a program without a window
  // manager may).
  void SetFocus(XWin w);

  void Sync();

 private:
  unsigned CodeOf(const char* keysym);
  void SendRootMessage(XWin w, const char* type, long a0, long a1, long a2, long a3, long a4);

  _XDisplay* display_ = nullptr;
  bool xtest_ = false;
  std::vector<XWin> mine_;
};

// Waits for a condition, asking `step` (which may pump a message loop) between tries.
// Generous by default: a loaded machine may be slow to show a change.
template <typename Condition, typename Step>
bool WaitUntil(Condition condition, Step step, std::chrono::milliseconds timeout = std::chrono::seconds(15)) {
  auto until = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= until) return condition();
    step();
  }
}

}  // namespace xdesktop
