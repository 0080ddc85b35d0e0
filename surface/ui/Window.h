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
#include "surface/gdi/DeviceContext.h"
#include "surface/ui/Messages.h"

class TWinControl;
class TBitmap;

enum class TWindowKind { Child, Form, Popup, Tooltip };

class TWindow {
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
HWND CreateControlWindow(TWinControl* control, TWindowKind kind, HWND parent, const TRect& rect,
                         int border);
void DestroyWindow(HWND hwnd);
bool IsWindow(HWND hwnd);

LRESULT SendMessage(HWND hwnd, uint32_t msg, WPARAM wParam, LPARAM lParam);

bool GetWindowRect(HWND hwnd, TRect* rect);  // screen coordinates
bool GetClientRect(HWND hwnd, TRect* rect);  // (0, 0, client width, client height)
bool ClientToScreen(HWND hwnd, TPoint* point);
bool ScreenToClient(HWND hwnd, TPoint* point);
// Moves and sizes a window (parent client coordinates, screen for top-level windows).
// The window is told first (WM_WINDOWPOSCHANGING) and may adjust the place.
bool MoveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint);

enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWNOACTIVATE = 4, SW_SHOW = 5 };
bool ShowWindow(HWND hwnd, int command);
bool IsWindowVisible(HWND hwnd);
bool EnableWindow(HWND hwnd, bool enable);
bool IsWindowEnabled(HWND hwnd);

// Device contexts: the whole window (origin at its top-left corner) or its client area.
// Both are clipped to the window, its ancestors' client areas, and exclude child windows.
HDC GetWindowDC(HWND hwnd);
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);

struct PAINTSTRUCT {
  HDC hdc = nullptr;
  bool fErase = false;
  TRect rcPaint;
};
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
bool EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
// Adds rect (client coordinates; null: the whole client area) to the update region.
bool InvalidateRect(HWND hwnd, const TRect* rect, bool erase);
bool ValidateRect(HWND hwnd, const TRect* rect);
// Marks the non-client area for WM_NCPAINT at the next paint.
void InvalidateFrame(HWND hwnd);
// Paints what is pending for the window and its children now.
bool UpdateWindow(HWND hwnd);

HWND GetFocus();
// Moves the keyboard focus (WM_KILLFOCUS to the old window, WM_SETFOCUS to the new one);
// returns the previous focus window.
HWND SetFocus(HWND hwnd);
HWND GetCapture();
HWND SetCapture(HWND hwnd);
bool ReleaseCapture();
// Timers: from the message loop, WM_TIMER (wParam: the id) reaches the window every `ms`
// milliseconds until the timer is killed or the window destroyed. Setting a timer that
// exists starts its interval over.
bool SetTimer(HWND hwnd, uintptr_t id, unsigned ms);
bool KillTimer(HWND hwnd, uintptr_t id);

// The deepest visible window under a screen point, popups first.
HWND WindowFromPoint(TPoint screen);
bool GetCursorPos(TPoint* point);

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
int GetSystemMetrics(int index);
// Negative when the key is held (the modifiers and mouse buttons are tracked).
int16_t GetKeyState(int virtualKey);
