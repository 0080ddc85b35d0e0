#pragma once
// What the SDL backend asks of an X11 display itself, where SDL has no call for it: the
// X window behind an SDL window, a pointer grab that leaves the pointer free to move,
// the keyboard focus by window, and button events read from the X events, which carry
// screen coordinates also for presses outside the program's windows. Kept apart because
// the X headers define names (None, Expose, Window) that the rest of the backend uses.
#include <SDL.h>

#include "surface/backend/Backend.h"

struct _XDisplay;
using TXDisplay = _XDisplay;
using TXWindow = unsigned long;

// The display connection and window behind an SDL window; false when it is not an X11
// one. Asked each time: SDL may make a new X window for the same SDL window (when it
// first gives it a surface, for one).
bool X11WindowOf(SDL_Window* window, TXDisplay*& display, TXWindow& xwindow);
// Makes a window the leader of its own window group. SDL names a made-up id as the
// group leader, which a window manager may fail on and then never map the window.
void X11LeadOwnGroup(TXDisplay* display, TXWindow window);
// Presses, releases and moves anywhere on the screen go to the program until the grab
// ends; over its own windows they still reach those windows. False when refused (another
// client holds the pointer, or the window is not viewable).
bool X11GrabPointer(TXDisplay* display, TXWindow window);
void X11UngrabPointer(TXDisplay* display);
// The window that has the keyboard focus (0 for none).
TXWindow X11FocusWindow(TXDisplay* display);
// Gives the keyboard focus to a viewable window; does nothing for one that is not.
void X11SetFocus(TXDisplay* display, TXWindow window);
// A button event (press, release, wheel notch) of an SDL_SYSWMEVENT message, with the X
// window that received it; false for any other message. (Moves come through SDL: X
// delivers them to it as XInput2 events, whose data SDL frees before passing them on.)
bool X11PointerEvent(const SDL_SysWMmsg* message, TInputEvent& out, TXWindow& window);
