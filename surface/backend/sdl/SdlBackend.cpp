#include "surface/backend/sdl/SdlBackend.h"

#include <SDL.h>

#include <cstring>
#include <map>

#include "surface/backend/sdl/X11Display.h"
#include "surface/core/Exception.h"
#include "surface/raster/Bitmap.h"

namespace {

uint16_t VirtualKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return uint16_t('A' + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return uint16_t('0' + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return uint16_t(VK_F1 + (k - SDLK_F1));
  switch (k) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    default: return 0;
  }
}

unsigned Modifiers(Uint16 mod) {
  unsigned m = 0;
  if (mod & KMOD_SHIFT) m |= kModShift;
  if (mod & KMOD_CTRL) m |= kModCtrl;
  if (mod & KMOD_ALT) m |= kModAlt;
  return m;
}

SDL_SystemCursor SystemCursor(TCursor c) {
  switch (c) {
    case crHandPoint: return SDL_SYSTEM_CURSOR_HAND;
    case crIBeam: return SDL_SYSTEM_CURSOR_IBEAM;
    case crHourGlass: return SDL_SYSTEM_CURSOR_WAIT;
    case crCross: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case crNo: return SDL_SYSTEM_CURSOR_NO;
    case crSizeNS: return SDL_SYSTEM_CURSOR_SIZENS;
    case crSizeWE: return SDL_SYSTEM_CURSOR_SIZEWE;
    default: return SDL_SYSTEM_CURSOR_ARROW;
  }
}

class TSdlBackend : public TBackend {
  struct Native;

 public:
  TSdlBackend() {
    // A click that activates a window is a click like any other, and a held button does
    // not make SDL grab the pointer on its own: the program grabs it while it needs it.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    // The backing bitmap goes to the window through the display's own image calls, not
    // through an OpenGL renderer that SDL would otherwise set up for the window surface.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
      throw Exception(std::string("Cannot open the display: ") + SDL_GetError());
    const char* driver = SDL_GetCurrentVideoDriver();
    // Without a display SDL falls back on a driver that shows nothing, and the program
    // would run unseen for ever. Such a driver is only taken when it is asked for by name
    // (as the tests ask for "offscreen" through SDL_VIDEODRIVER).
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const bool unseen = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (unseen && !(asked && std::strstr(asked, driver))) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      throw Exception("Cannot open the display: no X11 or Wayland display could be opened "
                      "(is DISPLAY set?)");
    }
    x11_ = driver && std::strcmp(driver, "x11") == 0;
    // On X11 the buttons are read from the X events themselves: they carry screen
    // coordinates, also for presses outside the program's windows while it holds the
    // pointer, and none is dropped as a click that only activated a window.
    if (x11_) SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_StartTextInput();
  }

  ~TSdlBackend() override {
    CapturePointer(0);
    for (auto& [id, n] : windows_)
      if (n.window) SDL_DestroyWindow(n.window);
    for (auto& [c, cursor] : cursors_) SDL_FreeCursor(cursor);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last part of SDL in use takes SDL's own connections (the session bus) with it.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }

  TRect ScreenRect() const override {
    SDL_Rect r{0, 0, 1024, 768};
    SDL_GetDisplayBounds(0, &r);
    return TRect{r.x, r.y, r.x + r.w, r.y + r.h};
  }

  // The SDL window is made when it is first shown: a display without a window manager
  // keeps a window where it was made, whatever moves came before it was mapped.
  NativeId CreateNativeWindow(TNativeKind kind, const TRect& rect, const String& caption) override {
    NativeId id = nextId_++;
    Native& n = windows_[id];
    n.kind = kind;
    n.rect = rect;
    n.caption = caption;
    return id;
  }

  void DestroyNativeWindow(NativeId id) override {
    auto it = windows_.find(id);
    if (it == windows_.end()) return;
    if (pointerWindow_ == id) CapturePointer(0);
    if (it->second.window) SDL_DestroyWindow(it->second.window);
    windows_.erase(it);
  }

  void ShowNativeWindow(NativeId id, bool show) override {
    auto it = windows_.find(id);
    if (it == windows_.end()) return;
    Native& n = it->second;
    if (show && !n.window) {
      Uint32 flags = SDL_WINDOW_HIDDEN;
      if (n.kind == TNativeKind::Popup)
        flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR |
                 SDL_WINDOW_ALWAYS_ON_TOP;
      if (n.kind == TNativeKind::Tooltip)
        flags |= SDL_WINDOW_BORDERLESS | SDL_WINDOW_TOOLTIP | SDL_WINDOW_SKIP_TASKBAR |
                 SDL_WINDOW_ALWAYS_ON_TOP;
      n.window = SDL_CreateWindow(Cp1252ToUtf8(n.caption).c_str(), n.rect.Left, n.rect.Top,
                                  std::max(n.rect.Width(), 1), std::max(n.rect.Height(), 1), flags);
      if (!n.window) throw Exception(std::string("Cannot create a window: ") + SDL_GetError());
      bySdlId_[SDL_GetWindowID(n.window)] = id;
      // SDL may make a new X window when it first gives the window a surface (for an
      // accelerated one): that happens now, while it is hidden, so that the window shown
      // is the one set up here.
      SDL_GetWindowSurface(n.window);
      if (TXWindow xwindow = XWindowOf(n)) X11LeadOwnGroup(display_, xwindow);
    }
    if (!n.window) return;
    if (show)
      SDL_ShowWindow(n.window);
    else
      SDL_HideWindow(n.window);
  }

  void MoveNativeWindow(NativeId id, const TRect& rect) override {
    auto it = windows_.find(id);
    if (it == windows_.end()) return;
    it->second.rect = rect;
    if (SDL_Window* w = it->second.window) {
      SDL_SetWindowPosition(w, rect.Left, rect.Top);
      SDL_SetWindowSize(w, std::max(rect.Width(), 1), std::max(rect.Height(), 1));
    }
  }

  void SetCaption(NativeId id, const String& caption) override {
    auto it = windows_.find(id);
    if (it == windows_.end()) return;
    it->second.caption = caption;
    if (it->second.window) SDL_SetWindowTitle(it->second.window, Cp1252ToUtf8(caption).c_str());
  }

  void Present(NativeId id, const TBitmap& backing) override {
    SDL_Window* w = Find(id);
    if (!w || backing.Empty()) return;
    SDL_Surface* surface = SDL_GetWindowSurface(w);
    if (!surface) return;
    int width = std::min(surface->w, backing.Width());
    int height = std::min(surface->h, backing.Height());
    SDL_LockSurface(surface);
    SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ARGB8888, backing.Bits(),
                      backing.Width() * 4, surface->format->format, surface->pixels,
                      surface->pitch);
    SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(w);
  }

  void SetCursor(TCursor cursor) override {
    SDL_SystemCursor which = SystemCursor(cursor);
    SDL_Cursor*& c = cursors_[which];
    if (!c) c = SDL_CreateSystemCursor(which);
    if (c) SDL_SetCursor(c);
  }

  void CapturePointer(NativeId id) override {
    pointerWindow_ = id;
    pointerHeld_ = false;
    if (!x11_) {
      SDL_CaptureMouse(id ? SDL_TRUE : SDL_FALSE);
      return;
    }
    if (!display_) return;
    if (!id) {
      X11UngrabPointer(display_);
      return;
    }
    GrabPointer();
  }

  NativeId KeyboardWindow() override {
    if (!x11_ || !display_) {
      SDL_Window* w = SDL_GetKeyboardFocus();
      return w ? FromSdl(SDL_GetWindowID(w)) : 0;
    }
    return FromX(X11FocusWindow(display_));
  }

  void FocusNativeWindow(NativeId id) override {
    auto it = windows_.find(id);
    if (it == windows_.end() || !it->second.window) return;
    if (!x11_ || !display_)
      SDL_RaiseWindow(it->second.window);
    else
      X11SetFocus(display_, XWindowOf(it->second));
  }

  bool PollEvent(TInputEvent& out) override {
    // A grab refused because another client held the pointer is tried again.
    if (pointerWindow_ && !pointerHeld_) GrabPointer();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      // SDL lets the pointer go whenever it sees the keyboard focus move, which a display
      // without a window manager does when a popup is shown: the grab is taken again.
      if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                                        e.window.event == SDL_WINDOWEVENT_FOCUS_LOST))
        pointerHeld_ = false;
      if (Translate(e, out)) return true;
    }
    if (pointerWindow_ && !pointerHeld_) GrabPointer();
    return false;
  }

  void WaitEvent(int timeoutMs) override { SDL_WaitEventTimeout(nullptr, std::max(timeoutMs, 0)); }

  uint64_t Ticks() override { return SDL_GetTicks64(); }

 private:
  SDL_Window* Find(NativeId id) const {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second.window;
  }

  NativeId FromSdl(Uint32 sdlId) const {
    auto it = bySdlId_.find(sdlId);
    return it == bySdlId_.end() ? 0 : it->second;
  }

  TXWindow XWindowOf(const Native& n) {
    TXWindow xwindow = 0;
    if (x11_ && n.window) X11WindowOf(n.window, display_, xwindow);
    return xwindow;
  }

  NativeId FromX(TXWindow xwindow) {
    if (!xwindow) return 0;
    for (const auto& [id, n] : windows_)
      if (XWindowOf(n) == xwindow) return id;
    return 0;
  }

  // Refused while another client holds the pointer: PollEvent tries again.
  void GrabPointer() {
    auto it = windows_.find(pointerWindow_);
    if (it == windows_.end()) return;
    TXWindow xwindow = XWindowOf(it->second);
    if (display_ && xwindow) pointerHeld_ = X11GrabPointer(display_, xwindow);
  }

  TPoint ToScreen(Uint32 sdlId, int x, int y) const {
    int wx = 0, wy = 0;
    if (SDL_Window* w = SDL_GetWindowFromID(sdlId)) SDL_GetWindowPosition(w, &wx, &wy);
    return TPoint{wx + x, wy + y};
  }

  bool Translate(const SDL_Event& e, TInputEvent& out) {
    out = TInputEvent{};
    switch (e.type) {
      case SDL_SYSWMEVENT: {
        TXWindow xwindow = 0;
        if (!X11PointerEvent(e.syswm.msg, out, xwindow)) return false;
        out.window = FromX(xwindow);
        return true;
      }
      case SDL_MOUSEMOTION:
        out.type = TInputEvent::MouseMove;
        out.window = FromSdl(e.motion.windowID);
        out.screen = ToScreen(e.motion.windowID, e.motion.x, e.motion.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (x11_) return false;
        out.type = e.type == SDL_MOUSEBUTTONDOWN ? TInputEvent::MouseDown : TInputEvent::MouseUp;
        out.window = FromSdl(e.button.windowID);
        out.screen = ToScreen(e.button.windowID, e.button.x, e.button.y);
        out.button = e.button.button == SDL_BUTTON_LEFT    ? 1
                     : e.button.button == SDL_BUTTON_RIGHT ? 2
                                                           : 3;
        break;
      case SDL_MOUSEWHEEL: {
        if (x11_) return false;
        out.type = TInputEvent::MouseWheel;
        out.window = FromSdl(e.wheel.windowID);
        int x = 0, y = 0;
        SDL_GetGlobalMouseState(&x, &y);
        out.screen = TPoint{x, y};
        int dy = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
        out.wheel = dy * WHEEL_DELTA;
        break;
      }
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        out.type = e.type == SDL_KEYDOWN ? TInputEvent::KeyDown : TInputEvent::KeyUp;
        out.window = FromSdl(e.key.windowID);
        out.key = VirtualKey(e.key.keysym.sym);
        if (!out.key) return false;
        // The modifiers held at this key, not those of the moment it is read.
        out.mods = Modifiers(e.key.keysym.mod);
        return true;
      case SDL_TEXTINPUT:
        out.type = TInputEvent::Text;
        out.window = FromSdl(e.text.windowID);
        out.text = Utf8ToCp1252(e.text.text);
        break;
      case SDL_WINDOWEVENT:
        out.window = FromSdl(e.window.windowID);
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: out.type = TInputEvent::Close; break;
          case SDL_WINDOWEVENT_MOVED:
            out.type = TInputEvent::Moved;
            out.screen = TPoint{e.window.data1, e.window.data2};
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED: out.type = TInputEvent::FocusGained; break;
          case SDL_WINDOWEVENT_FOCUS_LOST: out.type = TInputEvent::FocusLost; break;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SIZE_CHANGED: out.type = TInputEvent::Expose; break;
          case SDL_WINDOWEVENT_LEAVE: out.type = TInputEvent::MouseLeave; break;
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN: out.type = TInputEvent::Hidden; break;
          default: return false;
        }
        break;
      case SDL_QUIT:
        out.type = TInputEvent::Quit;
        break;
      default:
        return false;
    }
    out.mods = Modifiers(SDL_GetModState());
    return true;
  }

  struct Native {
    TNativeKind kind = TNativeKind::Form;
    TRect rect;
    String caption;
    SDL_Window* window = nullptr;  // made at the first show
  };
  bool x11_ = false;
  TXDisplay* display_ = nullptr;  // SDL's connection, known once a window exists
  NativeId pointerWindow_ = 0;  // the window that holds the pointer
  bool pointerHeld_ = false;    // the X server granted the grab
  std::map<NativeId, Native> windows_;
  std::map<Uint32, NativeId> bySdlId_;
  NativeId nextId_ = 1;
  std::map<SDL_SystemCursor, SDL_Cursor*> cursors_;
};

}  // namespace

std::unique_ptr<TBackend> CreateSdlBackend() { return std::make_unique<TSdlBackend>(); }
