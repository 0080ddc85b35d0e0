#pragma once
// Windows: the native side of a windowed control. A window has a rectangle
// (in its parent's client coordinates, or on the screen for a top-level
// window), an optional non-client edge, a client area, an update region and
// a place in the window tree. Top-level windows own a backing bitmap that
// every device context of the tree draws on. The free functions are the
// window calls that controls use.
#include <memory>
#include <vector>

#include "surface/backend/Backend.h"
#include "surface/core/Export.h"
#include "surface/gdi/DeviceContext.h"
#include "surface/ui/Messages.h"

class TWinControl;
class TBitmap;

enum class TWindowKind { Child, Form, Popup, Tooltip };

class HTM_API TWindow {
 public:
  TWindow(TWinControl* control, TWindowKind kind, HWND parent, const TRect& rect, int border);
  ~TWindow();
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  TWinControl* const control;  // receives the window's messages
  const TWindowKind kind;
  HWND parent;                 // null for top-level windows
  std::vector<HWND> children;  // back to front
  TRect rect;                  // parent client coordinates, or screen for top-level
  int border;                  // width of the non-client edge
  bool visible = false;
  bool enabled = true;

  TRect update;                // client coordinates; empty when valid
  bool updateErase = false;
  bool frameDirty = false;

  // Top-level windows only.
  std::unique_ptr<TBitmap> backing;
  NativeId native = 0;
  bool presentDirty = false;

  bool IsTopLevel() const { return parent == nullptr; }
  int Width() const { return rect.Width(); }
  int Height() const { return rect.Height(); }
  HWND TopLevel();
  // Position of the window's top-left corner on its top-level window's backing bitmap.
  TPoint OriginInTop() const;
  // The client area in the window's own coordinates.
  TRect ClientInWindow() const;
  // Visible here and in every ancestor.
  bool Showing() const;
};

// Creates a window for a control; top-level kinds also get a native window.
HTM_API HWND CreateControlWindow(TWinControl* control, TWindowKind kind, HWND parent, const TRect& rect,
                         int border);
HTM_API void DestroyWindow(HWND hwnd);
HTM_API bool IsWindow(HWND hwnd);

HTM_API LRESULT SendMessage(HWND hwnd, uint32_t msg, WPARAM wParam, LPARAM lParam);

HTM_API bool GetWindowRect(HWND hwnd, TRect* rect);  // screen coordinates
HTM_API bool GetClientRect(HWND hwnd, TRect* rect);  // (0, 0, client width, client height)
HTM_API bool ClientToScreen(HWND hwnd, TPoint* point);
HTM_API bool ScreenToClient(HWND hwnd, TPoint* point);
// Moves and sizes a window (parent client coordinates, screen for top-level windows).
// The window is told first (WM_WINDOWPOSCHANGING) and may adjust the place.
HTM_API bool MoveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint);

enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWNOACTIVATE = 4, SW_SHOW = 5 };
HTM_API bool ShowWindow(HWND hwnd, int command);
HTM_API bool IsWindowVisible(HWND hwnd);
HTM_API bool EnableWindow(HWND hwnd, bool enable);
HTM_API bool IsWindowEnabled(HWND hwnd);

// Device contexts: the whole window (origin at its top-left corner) or its client area.
// Both are clipped to the window, its ancestors' client areas, and exclude child windows.
HTM_API HDC GetWindowDC(HWND hwnd);
HTM_API HDC GetDC(HWND hwnd);
HTM_API int ReleaseDC(HWND hwnd, HDC dc);

struct PAINTSTRUCT {
  HDC hdc = nullptr;
  bool fErase = false;
  TRect rcPaint;
};
HTM_API HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
HTM_API bool EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
// Adds rect (client coordinates; null: the whole client area) to the update region.
HTM_API bool InvalidateRect(HWND hwnd, const TRect* rect, bool erase);
HTM_API bool ValidateRect(HWND hwnd, const TRect* rect);
// Marks the non-client area for WM_NCPAINT at the next paint.
HTM_API void InvalidateFrame(HWND hwnd);
// Paints what is pending for the window and its children now.
HTM_API bool UpdateWindow(HWND hwnd);

HTM_API HWND GetFocus();
// Moves the keyboard focus (WM_KILLFOCUS to the old window, WM_SETFOCUS to the new one);
// returns the previous focus window.
HTM_API HWND SetFocus(HWND hwnd);
HTM_API HWND GetCapture();
HTM_API HWND SetCapture(HWND hwnd);
HTM_API bool ReleaseCapture();
// Timers: from the message loop, WM_TIMER (wParam: the id) reaches the window every `ms`
// milliseconds until the timer is killed or the window destroyed. Setting a timer that
// exists starts its interval over.
HTM_API bool SetTimer(HWND hwnd, uintptr_t id, unsigned ms);
HTM_API bool KillTimer(HWND hwnd, uintptr_t id);

// The deepest visible window under a screen point, popups first.
HTM_API HWND WindowFromPoint(TPoint screen);
HTM_API bool GetCursorPos(TPoint* point);

enum : int {
  SM_CXSCREEN = 0,
  SM_CYSCREEN = 1,
  SM_CXVSCROLL = 2,
  SM_CYHSCROLL = 3,
  SM_CYCAPTION = 4,
  SM_CXBORDER = 5,
  SM_CYBORDER = 6,
  SM_CYVTHUMB = 9,
  SM_CYVSCROLL = 20,
  SM_CXEDGE = 45,
  SM_CYEDGE = 46,
};
HTM_API int GetSystemMetrics(int index);
// Negative when the key is held (the modifiers and mouse buttons are tracked).
HTM_API int16_t GetKeyState(int virtualKey);
