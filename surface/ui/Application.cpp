/*
 * Drives the program's event loop and turns backend input into window messages and control
 * notifications. Run repeats HandleMessage, which drains the queue, runs due timers, paints, and
 * then sleeps until input or the next deadline. Pointer, capture, focus, button and modifier state
 * lives in the window manager and is updated before the matching message is sent, so handlers see
 * current values. Hints move from waiting to shown to hidden through hintDue_ and hintHideDue_,
 * where zero means no deadline. A backend must be in place before Run, which Initialize sees to.
 * Handlers may destroy windows and controls, so pointers are checked again after calls into them.
 */
#include "surface/ui/Application.h"

#include <cstdio>

#include "surface/backend/BackendChoice.h"
#include "surface/ui/HintWindow.h"
#include "surface/ui/WindowManager.h"

TApplication* Application = new TApplication(nullptr);

namespace {
TWindowManager& WM() { return TWindowManager::Instance(); }

// wm.buttons can be used as it is because DispatchEvent stores MK_ flags in it; only Shift and
// Ctrl are added here.
WPARAM KeyFlags() {
  const TWindowManager& wm = WM();
  WPARAM k = wm.buttons;
  if (wm.mods & kModShift) k |= MK_SHIFT;
  if (wm.mods & kModCtrl) k |= MK_CONTROL;
  return k;
}

// Numbers other than 1 and 2 count as the middle button, the same split DispatchEvent uses to pick
// the message. The two must stay in step.
uint16_t ButtonFlag(int button) {
  return button == 1 ? MK_LBUTTON : button == 2 ? MK_RBUTTON : MK_MBUTTON;
}

// A window takes input only if it and all its ancestors are enabled, so disabling a form also
// blocks its children. A null window yields true.
bool EnabledChain(HWND w) {
  for (; w; w = w->parent)
    if (!w->enabled) return false;
  return true;
}

// The hint text before a "|" (the rest is the long hint).
String ShortHint(const String& hint) {
  // "Save|Saves the file" gives "Save", and "|Saves the file" gives an empty string, for which
  // ActivateHint shows nothing.
  size_t bar = hint.find('|');
  return bar == String::npos ? hint : hint.substr(0, bar);
}
}  // namespace

TApplication::TApplication(TComponent* owner) : TComponent(owner) {}

TApplication::~TApplication() = default;

void TApplication::Initialize() {
  // A backend chosen earlier is kept; SDL is only the default.
  if (!WM().HasBackend()) WM().SetBackend(CreateBackend(TBackendKind::Sdl));
}

void TApplication::FormDestroyed(TCustomForm* form) {
  // Losing the main form ends the loop in Run. Clearing the pointer also keeps a later Quit event
  // from calling Close on a destroyed form.
  if (form == mainForm_) {
    mainForm_ = nullptr;
    terminated_ = true;
  }
}

uint64_t TApplication::Now() { return WM().Backend().Ticks(); }

void TApplication::Run() {
  // Without a main form the loop is skipped and only the cleanup runs. A failure in Show is
  // reported and the loop still starts.
  if (mainForm_) {
    try {
      mainForm_->Show();
    } catch (...) {
      HandleException(std::current_exception());
    }
    while (!terminated_) HandleMessage();
  }
  // This goes before the forms because the hint state may point at one of their controls.
  FreeHintWindow();
  // The forms go with the loop: the program ends next.
  while (ComponentCount() > 0) delete Components(ComponentCount() - 1);
}

void TApplication::HandleMessage() {
  ProcessMessages();
  // An event may just have ended the program, and waiting now would delay the exit.
  if (terminated_) return;
  int timeout = 250;
  uint64_t now = Now();
  // The wait shrinks to the nearest deadline: at 1000, with a hint due at 1100 and a timer at
  // 1040, it goes from 250 to 100 to 40. An overdue deadline gives 0, and an unset one is skipped.
  for (uint64_t due : {hintDue_, hintHideDue_, WM().NextTimerDue()})
    if (due) timeout = int(std::min<uint64_t>(uint64_t(timeout), due > now ? due - now : 0));
  WM().Backend().WaitEvent(timeout);
  ProcessMessages();
}

void TApplication::ProcessMessages() {
  TInputEvent event;
  // Each event has its own try block, so one failing handler does not stop the events queued
  // behind it.
  while (WM().Backend().PollEvent(event)) {
    try {
      DispatchEvent(event);
    } catch (...) {
      HandleException(std::current_exception());
    }
  }
  // A window of the program told that it lost the keyboard. Unless another window of the
  // program holds it now (a display may hand it to a popup and back), the program lost
  // it to another one: lists and hints close.
  if (focusLost_ && WM().Backend().KeyboardWindow()) focusLost_ = false;
  if (focusLost_) {
    // Cleared first, so a handler that throws during the focus change does not make this repeat on
    // the next pass.
    focusLost_ = false;
    try {
      CancelHint();
      ::SetFocus(nullptr);
    } catch (...) {
      HandleException(std::current_exception());
    }
  }
  try {
    RunTimers();
  } catch (...) {
    HandleException(std::current_exception());
  }
  // Painting comes last so that it shows what the events and timers of this pass changed.
  WM().PaintPending([this](std::exception_ptr e) { HandleException(e); });
}

void TApplication::HandleException(std::exception_ptr error) {
  if (!error) return;
  try {
    // Rethrowing is how the stored exception's type is recovered. Only those derived from
    // std::exception reach OnException; others go straight to standard error.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    if (OnException) {
      try {
        OnException(this, e);
        return;
      } catch (...) {
        // A failing handler falls back to standard error.
      }
    }
    std::fprintf(stderr, "%s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "Unknown exception\n");
  }
  std::fflush(stderr);
}

// ---- input ------------------------------------------------------------------------

TControl* TApplication::ControlAtScreen(TPoint screen) {
  HWND w = WindowFromPoint(screen);
  if (!w || !w->control) return nullptr;
  TWinControl* win = w->control;
  TControl* inner = win->ControlAtPos(win->ScreenToClient(screen), true, false);
  return inner ? inner : win;
}

TControl* TApplication::MouseControl() const {
  TControl* c = WM().mouseControl;
  // The window manager's pointer may outlive its control, so it is checked before use; a destroyed
  // control reads as none.
  return TControl::IsAlive(c) ? c : nullptr;
}

void TApplication::SendMouse(uint32_t msg, HWND target, TPoint screen, int wheel) {
  if (!IsWindow(target)) return;
  // Input for a disabled window goes to nobody.
  if (!EnabledChain(target)) return;
  // Wheel messages carry screen coordinates, while the other mouse messages get client coordinates
  // below. The casts keep the sign in the high word: -120 is stored as 0xFF88.
  if (msg == WM_MOUSEWHEEL) {
    SendMessage(target, msg, MAKEWPARAM(uint16_t(KeyFlags()), uint16_t(int16_t(wheel))),
                MAKELPARAM(screen.x, screen.y));
    return;
  }
  TPoint p = screen;
  ScreenToClient(target, &p);
  SendMessage(target, msg, KeyFlags(), MAKELPARAM(p.x, p.y));
}

void TApplication::MouseMoved(TPoint screen) {
  TWindowManager& wm = WM();
  wm.cursorPos = screen;
  // Capture redirects only the move message. Enter, leave and hints below follow the control
  // really under the pointer.
  HWND target = wm.capture ? wm.capture : WindowFromPoint(screen);
  SendMouse(WM_MOUSEMOVE, target, screen);

  TControl* now = ControlAtScreen(screen);
  TControl* before = MouseControl();
  if (now != before) {
    // Stored before the notifications, so a handler that asks for the mouse control gets the new
    // one. The leave handler may destroy that control, hence the check before CM_MOUSEENTER.
    wm.mouseControl = now;
    if (before) before->Perform(CM_MOUSELEAVE);
    if (TControl::IsAlive(now)) now->Perform(CM_MOUSEENTER);
    wm.UpdateCursor();
  }
  // Hints: a new control starts the wait; leaving the shown hint's area ends it.
  now = MouseControl();
  // Moving within the same control does not restart the wait, since hintControl_ already matches.
  // Leaving it cancels both a pending and a visible hint.
  if (now != hintControl_) {
    CancelHint();
    if (now && now->ShowHint() && showHint_) {
      hintControl_ = now;
      // At least one tick is added, so a zero or negative pause cannot wrap around in the unsigned
      // sum.
      hintDue_ = Now() + uint64_t(std::max(hintPause_, 1));
    }
  } else if (hintHideDue_ && !hintCursorRect_.Contains(screen)) {
    CancelHint();
  }
}

void TApplication::KeyDown(const TInputEvent& e) {
  HWND focus = GetFocus();
  if (!focus) return;
  // The control message comes first so that a dialog key can be consumed; any nonzero result
  // suppresses both the key and the character message.
  if (SendMessage(focus, CN_KEYDOWN, e.key, 0) != 0) return;  // taken as a dialog key
  bool alt = (e.mods & kModAlt) != 0;
  SendMessage(focus, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, e.key, alt ? KF_ALTDOWN_LPARAM : 0);
  // Keys that type a control character get their character message too.
  char c = 0;
  switch (e.key) {
    case VK_BACK: c = 8; break;
    case VK_TAB: c = 9; break;
    case VK_RETURN: c = 13; break;
    case VK_ESCAPE: c = 27; break;
    default: break;
  }
  // The key message may have destroyed the window, so it is checked again. With Alt or Ctrl held,
  // no character is sent.
  if (c && !alt && !(e.mods & kModCtrl) && IsWindow(focus)) SendMessage(focus, WM_CHAR, uint8_t(c), 0);
}

void TApplication::DispatchEvent(const TInputEvent& e) {
  TWindowManager& wm = WM();
  switch (e.type) {
    case TInputEvent::MouseMove:
      wm.mods = e.mods;
      MouseMoved(e.screen);
      break;
    case TInputEvent::MouseDown:
    case TInputEvent::MouseUp: {
      wm.mods = e.mods;
      CancelHint();
      // A press can arrive at a point no move event reported. Running the move first brings the
      // mouse control up to date before the button message.
      if (wm.cursorPos != e.screen) MouseMoved(e.screen);
      bool down = e.type == TInputEvent::MouseDown;
      // Updated before sending, so KeyFlags includes the button in its own down message and no
      // longer in its up message.
      if (down)
        wm.buttons |= ButtonFlag(e.button);
      else
        wm.buttons &= ~unsigned(ButtonFlag(e.button));
      uint32_t msg = e.button == 1 ? (down ? WM_LBUTTONDOWN : WM_LBUTTONUP)
                     : e.button == 2 ? (down ? WM_RBUTTONDOWN : WM_RBUTTONUP)
                                     : (down ? WM_MBUTTONDOWN : WM_MBUTTONUP);
      // Looked up after the move above, whose handlers may have taken or released the capture.
      HWND target = wm.capture ? wm.capture : WindowFromPoint(e.screen);
      SendMouse(msg, target, e.screen);
      break;
    }
    case TInputEvent::MouseWheel: {
      wm.mods = e.mods;
      CancelHint();
      // The wheel follows the capture, then the focus, and goes to the window under the pointer
      // only when neither exists.
      HWND target = wm.capture ? wm.capture : wm.focus ? wm.focus : WindowFromPoint(e.screen);
      SendMouse(WM_MOUSEWHEEL, target, e.screen, e.wheel);
      break;
    }
    case TInputEvent::MouseLeave: {
      TControl* before = MouseControl();
      wm.mouseControl = nullptr;
      // A position off the window makes the next press at a real point go through MouseMoved
      // first.
      wm.cursorPos = TPoint{-1, -1};
      CancelHint();
      if (before) before->Perform(CM_MOUSELEAVE);
      break;
    }
    case TInputEvent::KeyDown:
      wm.mods = e.mods;
      CancelHint();
      KeyDown(e);
      break;
    case TInputEvent::KeyUp:
      wm.mods = e.mods;
      if (HWND focus = GetFocus())
        SendMessage(focus, (e.mods & kModAlt) ? WM_SYSKEYUP : WM_KEYUP, e.key, 0);
      break;
    case TInputEvent::Text:
      // Text is sent byte by byte, so a character of several bytes arrives as several WM_CHAR
      // messages. The focus is read again each time because a handler may move it or clear it.
      for (char c : e.text) {
        HWND focus = GetFocus();
        if (!focus) break;
        SendMessage(focus, WM_CHAR, uint8_t(c), 0);
      }
      break;
    case TInputEvent::Close:
      if (HWND w = wm.FindByNative(e.window)) SendMessage(w, WM_CLOSE, 0, 0);
      break;
    case TInputEvent::Moved:
      if (HWND w = wm.FindByNative(e.window)) {
        if (w->rect.Left == e.screen.x && w->rect.Top == e.screen.y) break;
        // The rectangle is shifted with its size kept: from (10, 20) to a reported (15, 18) it
        // moves by 5 and -2. A report of the position already held was dropped above.
        OffsetRect(w->rect, e.screen.x - w->rect.Left, e.screen.y - w->rect.Top);
        // What hangs below the form's controls (a dropped list) would stay behind.
        if (w->kind == TWindowKind::Form && wm.capture) ReleaseCapture();
        // Releasing the capture runs handlers that may destroy this window.
        if (!IsWindow(w)) break;
        WINDOWPOS pos{w, w->rect.Left, w->rect.Top, w->Width(), w->Height()};
        SendMessage(w, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
      }
      break;
    case TInputEvent::Hidden:
      if (HWND w = wm.FindByNative(e.window); w && w->kind == TWindowKind::Form) {
        CancelHint();
        if (wm.capture) ReleaseCapture();
      }
      break;
    case TInputEvent::FocusGained:
      focusLost_ = false;
      if (HWND w = wm.FindByNative(e.window)) {
        auto* form = dynamic_cast<TCustomForm*>(w->control);
        // A focus already inside this window is left alone. Otherwise it goes to the form's active
        // control, or to the form itself if that control cannot take it.
        if (form && !(wm.focus && wm.focus->TopLevel() == w)) {
          TWinControl* active = form->ActiveControl();
          if (active && active->CanFocus())
            ::SetFocus(active->Handle());
          else
            ::SetFocus(w);
        }
      }
      break;
    case TInputEvent::FocusLost:
      // Only noted here. ProcessMessages acts once the queue is empty, so a FocusGained in the
      // same batch cancels it.
      focusLost_ = true;
      break;
    case TInputEvent::Expose:
      if (HWND w = wm.FindByNative(e.window)) w->presentDirty = true;
      break;
    case TInputEvent::Quit:
      // With a main form the request goes through its Close, and terminated_ is not set here.
      if (mainForm_)
        mainForm_->Close();
      else
        Terminate();
      break;
    case TInputEvent::None:
      break;
  }
}

// ---- hints -----------------------------------------------------------------------

void TApplication::SetShowHint(bool value) {
  showHint_ = value;
  if (!value) CancelHint();
}

bool TApplication::HintShowing() const { return hintWindow_ && hintWindow_->IsShowing(); }

void TApplication::FreeHintWindow() {
  CancelHint();
  hintWindow_.reset();
}

void TApplication::CancelHint() {
  // Clearing both deadlines and the control returns to the idle state. The window object is kept
  // for the next hint.
  hintDue_ = 0;
  hintHideDue_ = 0;
  hintControl_ = nullptr;
  if (hintWindow_) hintWindow_->ReleaseHint();
}

void TApplication::RunTimers() {
  WM().RunDueTimers();
  // Read after the timers ran, so time spent in their handlers counts towards the hint deadlines.
  uint64_t now = Now();
  if (hintDue_ && now >= hintDue_) {
    // Cleared before activation, so a hint that is refused or throws is not tried again on the
    // next pass.
    hintDue_ = 0;
    ActivateHint();
  } else if (hintHideDue_ && now >= hintHideDue_) {
    CancelHint();
  }
}

void TApplication::ActivateHint() {
  TControl* control = hintControl_;
  // The control may have been destroyed, or the pointer may have left it, since the wait began.
  if (!TControl::IsAlive(control) || control != MouseControl()) {
    CancelHint();
    return;
  }
  TPoint cursor = WM().cursorPos;
  THintInfo info;
  info.HintControl = control;
  info.HintCursor = control->Cursor();
  info.HintPos = TPoint{cursor.x, cursor.y + 20};  // below the pointer's arrow
  info.HintMaxWidth = WM().Backend().ScreenRect().Width();
  info.HintColor = hintColor_;
  info.CursorRect = control->ClientRect();
  info.CursorPos = control->ScreenToClient(cursor);
  info.HideTimeout = hintHidePause_;
  info.HintStr = ShortHint(control->Hint());
  LRESULT refused = 1;
  try {
    // The control receives a pointer to info and may change text, position, colour, width, timeout
    // or cursor area before they are used below. A nonzero result refuses the hint.
    refused = control->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
  } catch (...) {
    CancelHint();
    throw;
  }
  if (refused != 0 || info.HintStr.empty() || !TControl::IsAlive(control)) {
    CancelHint();
    hintControl_ = control;  // no new wait until the pointer moves to another control
    return;
  }
  if (!hintWindow_) hintWindow_ = std::make_unique<THintWindow>(nullptr);
  hintWindow_->SetColor(info.HintColor);
  // The width is capped at 400 even on wider screens, while a smaller limit set by the control
  // still holds.
  TRect r = hintWindow_->CalcHintRect(std::min(info.HintMaxWidth, 400), info.HintStr);
  OffsetRect(r, info.HintPos.x, info.HintPos.y);
  // Keep the hint on the screen.
  TRect screen = WM().Backend().ScreenRect();
  // On a screen ending at 800, a hint from 700 to 900 moves to 600 to 800. Left and top are
  // corrected last, so a hint larger than the screen still shows its beginning.
  if (r.Right > screen.Right) OffsetRect(r, screen.Right - r.Right, 0);
  if (r.Bottom > screen.Bottom) OffsetRect(r, 0, screen.Bottom - r.Bottom);
  if (r.Left < screen.Left) OffsetRect(r, screen.Left - r.Left, 0);
  if (r.Top < screen.Top) OffsetRect(r, 0, screen.Top - r.Top);
  hintWindow_->ActivateHint(r, info.HintStr);
  TPoint origin = control->ClientToScreen(TPoint{0, 0});
  // CursorRect is in the control's client coordinates; it is moved to screen coordinates because
  // MouseMoved compares it with the screen position.
  hintCursorRect_ = info.CursorRect;
  OffsetRect(hintCursorRect_, origin.x, origin.y);
  hintControl_ = control;
  hintHideDue_ = Now() + uint64_t(std::max(info.HideTimeout, 1));
}
