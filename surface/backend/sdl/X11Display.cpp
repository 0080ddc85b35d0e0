/*
 * Speaks to the X server over the connection SDL already holds, so nothing is opened or closed
 * here. The display and window come out of X11WindowOf and go into the grab, focus and group
 * calls, while X11PointerEvent works the other way and turns raw button events into input events.
 * No state is kept between calls.
 */
#include "surface/backend/sdl/X11Display.h"

// The X headers come last: their macros would rename the backend's own names.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// X numbers the buttons 1 left, 2 middle, 3 right; 4 and 5 are the wheel away and towards.
int ButtonOfX(unsigned x) { return x == 1 ? 1 : x == 2 ? 3 : x == 3 ? 2 : 0; }

unsigned ModifiersOfX(unsigned state) {
  unsigned m = 0;
  if (state & ShiftMask) m |= kModShift;
  if (state & ControlMask) m |= kModCtrl;
  if (state & Mod1Mask) m |= kModAlt;
  return m;
}

}  // namespace

bool X11WindowOf(SDL_Window* window, TXDisplay*& display, TXWindow& xwindow) {
  SDL_SysWMinfo info{};
  // SDL refuses the query unless the version is filled in first.
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
    return false;
  // The outputs are written only on success, so a caller's preset 0 survives a failure.
  display = info.info.x11.display;
  xwindow = info.info.x11.window;
  return true;
}

void X11LeadOwnGroup(TXDisplay* display, TXWindow window) {
  // XSetWMHints replaces the whole property, so hints already set are read and kept; a zeroed set
  // serves when there are none.
  XWMHints* hints = XGetWMHints(display, window);
  XWMHints own{};
  XWMHints* h = hints ? hints : &own;
  h->flags |= WindowGroupHint;
  h->window_group = window;
  XSetWMHints(display, window, h);
  if (hints) XFree(hints);
  XFlush(display);
}

bool X11GrabPointer(TXDisplay* display, TXWindow window) {
  int status = XGrabPointer(display, window, True,
                            ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                            GrabModeAsync, None, None, CurrentTime);
  XFlush(display);
  return status == GrabSuccess;
}

void X11UngrabPointer(TXDisplay* display) {
  XUngrabPointer(display, CurrentTime);
  XFlush(display);
}

TXWindow X11FocusWindow(TXDisplay* display) {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  // PointerRoot (1) and None (0) name no window.
  return focus == PointerRoot ? 0 : focus;
}

void X11SetFocus(TXDisplay* display, TXWindow window) {
  // Focusing a window that is not viewable is an X protocol error, which ends the program.
  XWindowAttributes attributes;
  if (!window || !XGetWindowAttributes(display, window, &attributes) ||
      attributes.map_state != IsViewable)
    return;
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  XFlush(display);
}

bool X11PointerEvent(const SDL_SysWMmsg* message, TInputEvent& out, TXWindow& window) {
  if (!message || message->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& x = message->msg.x11.event;
  switch (x.type) {
    case ButtonPress:
    case ButtonRelease: {
      const XButtonEvent& b = x.xbutton;
      window = b.window;
      out.screen = TPoint{b.x_root, b.y_root};
      // X gives the modifiers as they were just before this event.
      out.mods = ModifiersOfX(b.state);
      if (b.button == 4 || b.button == 5) {
        // A wheel notch arrives as a press and a release; counting both would scroll twice.
        if (x.type != ButtonPress) return false;
        out.type = TInputEvent::MouseWheel;
        out.wheel = b.button == 4 ? WHEEL_DELTA : -WHEEL_DELTA;
        return true;
      }
      out.button = ButtonOfX(b.button);
      // Buttons above 5 map to 0 and are dropped. By then the window, position and modifiers are
      // already written, so they mean something only when the result is true.
      if (!out.button) return false;
      out.type = x.type == ButtonPress ? TInputEvent::MouseDown : TInputEvent::MouseUp;
      return true;
    }
    default:
      return false;
  }
}
