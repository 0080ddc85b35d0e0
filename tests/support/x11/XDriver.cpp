/*
 * Drives one X display over a single Xlib connection: it injects pointer, button and key events
 * through XTest, copies pixels back from the root window, and finds, measures and steers windows.
 * Input and window requests end in Sync(), so the server has processed them on return, though
 * another client or the window manager may still react later. Requests for the window manager
 * travel as client messages to the root window. Connected() must be true before anything that
 * talks to the server is called.
 */
#include "tests/support/x11/XDriver.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cstring>
#include <functional>

namespace xdesktop {

namespace {

// Windows of other clients may go away between a query and the next call.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// A TColor (0x00BBGGRR) of a 24-bit screen pixel (0x00RRGGBB).
TColor FromScreen(unsigned long pixel) {
  // Swaps the outer bytes and keeps green in place: 0x00112233 becomes 0x00332211.
  return TColor(((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF));
}

}  // namespace

TXDriver::TXDriver(const std::string& display) {
  display_ = XOpenDisplay(display.c_str());
  if (!display_) return;
  // Xlib keeps one error handler for the whole process, not one per display. Its default handler
  // ends the process, so a window that vanished mid-query would stop the test.
  XSetErrorHandler(IgnoreXErrors);
  int event, error, major, minor;
  xtest_ = XTestQueryExtension(display_, &event, &error, &major, &minor);
}

TXDriver::~TXDriver() {
  if (!display_) return;
  for (XWin w : mine_) XDestroyWindow(display_, w);
  XCloseDisplay(display_);
}

// A round trip to the server; False leaves events already queued on this connection in place.
void TXDriver::Sync() { XSync(display_, False); }

// ---- input ------------------------------------------------------------------------------

void TXDriver::MoveTo(TPoint p) {
  // Screen -1 means the one the pointer is on now.
  XTestFakeMotionEvent(display_, -1, p.x, p.y, CurrentTime);
  Sync();
}

void TXDriver::Press(int button) {
  XTestFakeButtonEvent(display_, unsigned(button), True, CurrentTime);
  Sync();
}

void TXDriver::Release(int button) {
  XTestFakeButtonEvent(display_, unsigned(button), False, CurrentTime);
  Sync();
}

void TXDriver::Click(TPoint p, int button) {
  MoveTo(p);
  Press(button);
  Release(button);
}

void TXDriver::Wheel(int notches) {
  // Each notch is a full press and release: Wheel(-3) sends three pairs of button 5. Zero picks 5
  // too, but the loop then sends nothing.
  unsigned button = notches > 0 ? 4 : 5;
  for (int i = 0; i < std::abs(notches); ++i) {
    XTestFakeButtonEvent(display_, button, True, CurrentTime);
    XTestFakeButtonEvent(display_, button, False, CurrentTime);
  }
  Sync();
}

unsigned TXDriver::CodeOf(const char* keysym) {
  // Only the key is looked up, not the modifiers its symbol needs, so "A" and "a" press the same
  // key; Shift has to be held separately.
  return XKeysymToKeycode(display_, XStringToKeysym(keysym));
}

void TXDriver::KeyDown(const char* keysym) {
  XTestFakeKeyEvent(display_, CodeOf(keysym), True, CurrentTime);
  Sync();
}

void TXDriver::KeyUp(const char* keysym) {
  XTestFakeKeyEvent(display_, CodeOf(keysym), False, CurrentTime);
  Sync();
}

void TXDriver::Key(const char* keysym) {
  KeyDown(keysym);
  KeyUp(keysym);
}

void TXDriver::AltKey(const char* keysym) {
  KeyDown("Alt_L");
  Key(keysym);
  KeyUp("Alt_L");
}

// ---- the screen -------------------------------------------------------------------------

TColor TXDriver::Pixel(TPoint p) {
  std::vector<TColor> one = Grab(TRect{p.x, p.y, p.x + 1, p.y + 1});
  return one.empty() ? clNone : one[0];
}

std::vector<TColor> TXDriver::Grab(const TRect& r) {
  std::vector<TColor> out;
  if (r.IsEmpty()) return out;
  // The rectangle must lie wholly on the screen. Otherwise the server refuses it, the image is
  // null, and the caller gets an empty vector, which Pixel() turns into clNone.
  XImage* image = XGetImage(display_, DefaultRootWindow(display_), r.Left, r.Top,
                            unsigned(r.Width()), unsigned(r.Height()), AllPlanes, ZPixmap);
  if (!image) return out;
  out.reserve(size_t(r.Width()) * size_t(r.Height()));
  for (int y = 0; y < r.Height(); ++y)
    for (int x = 0; x < r.Width(); ++x) out.push_back(FromScreen(XGetPixel(image, x, y)));
  XDestroyImage(image);
  return out;
}

// ---- windows ------------------------------------------------------------------------------

XWin TXDriver::FindWindow(const std::string& name) {
  // Depth first below the root: a window manager puts each client into a frame.
  std::function<XWin(Window)> search = [&](Window parent) -> XWin {
    Window root, up, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, parent, &root, &up, &children, &count)) return 0;
    XWin found = 0;
    // A child's own title is tested before its subtree, and the first match ends the search at
    // every level.
    for (unsigned i = 0; i < count && !found; ++i) {
      char* title = nullptr;
      if (XFetchName(display_, children[i], &title) && title) {
        if (name == title) found = children[i];
        XFree(title);
      }
      if (!found) found = search(children[i]);
    }
    if (children) XFree(children);
    return found;
  };
  return search(DefaultRootWindow(display_));
}

TRect TXDriver::ScreenRect(XWin w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(display_, w, &a)) return TRect{};
  int x = 0, y = 0;
  Window child;
  // The attributes give a position relative to the parent, which may be a window manager's frame,
  // so the origin is translated to root coordinates instead.
  XTranslateCoordinates(display_, w, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
  return TRect{x, y, x + a.width, y + a.height};
}

bool TXDriver::Viewable(XWin w) {
  XWindowAttributes a;
  // IsViewable needs every ancestor mapped too, so a mapped window inside an unmapped frame does
  // not count.
  return XGetWindowAttributes(display_, w, &a) && a.map_state == IsViewable;
}

XWin TXDriver::FocusWindow() {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display_, &focus, &revert);
  return focus == PointerRoot ? 0 : focus;
}

XWin TXDriver::OpenOtherWindow(const TRect& r, const std::string& name) {
  int screen = DefaultScreen(display_);
  Window w = XCreateSimpleWindow(display_, DefaultRootWindow(display_), r.Left, r.Top,
                                 unsigned(r.Width()), unsigned(r.Height()), 0,
                                 BlackPixel(display_, screen), WhitePixel(display_, screen));
  XStoreName(display_, w, name.c_str());
  // Placed where asked, also under a window manager.
  XSizeHints hints{};
  hints.flags = USPosition | USSize;
  hints.x = r.Left;
  hints.y = r.Top;
  hints.width = r.Width();
  hints.height = r.Height();
  XSetWMNormalHints(display_, w, &hints);
  XSelectInput(display_, w, ButtonPressMask | KeyPressMask | StructureNotifyMask);
  XMapRaised(display_, w);
  // Remembered so that the destructor can destroy it before closing the connection.
  mine_.push_back(w);
  Sync();
  return w;
}

void TXDriver::SendRootMessage(XWin w, const char* type, long a0, long a1, long a2, long a3, long a4) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = w;
  e.xclient.message_type = XInternAtom(display_, type, False);
  e.xclient.format = 32;
  // Format 32 data is passed to Xlib as longs, even where a long has 64 bits.
  long data[5] = {a0, a1, a2, a3, a4};
  for (int i = 0; i < 5; ++i) e.xclient.data.l[i] = data[i];
  // These two masks on the root window are how a window manager receives such requests.
  XSendEvent(display_, DefaultRootWindow(display_), False,
             SubstructureRedirectMask | SubstructureNotifyMask, &e);
  Sync();
}

void TXDriver::RequestActivate(XWin w) {
  // Source 2: a pager or taskbar, which window managers obey without question.
  SendRootMessage(w, "_NET_ACTIVE_WINDOW", 2, CurrentTime, 0, 0, 0);
}

void TXDriver::RequestMove(XWin w, TPoint p) {
  // Gravity: static (10), so the position is the client's own; x and y given; source 2.
  long flags = 10 | (1 << 8) | (1 << 9) | (2 << 12);
  // The flags come to 10 + 256 + 512 + 8192 = 8970. The width and height bits stay clear, so the
  // two trailing zeros do not resize the window.
  SendRootMessage(w, "_NET_MOVERESIZE_WINDOW", flags, p.x, p.y, 0, 0);
}

void TXDriver::Minimise(XWin w) {
  XIconifyWindow(display_, w, DefaultScreen(display_));
  Sync();
}

void TXDriver::SetFocus(XWin w) {
  // The server refuses a window that is not viewable; the error is swallowed and the focus stays
  // where it was.
  XSetInputFocus(display_, w, RevertToParent, CurrentTime);
  Sync();
}

}  // namespace xdesktop
