#pragma once
// Window messages: numbers, the message record and the records carried by
// some messages. Windows receive them through SendMessage / TControl::Perform.
#include <cstdint>

#include "surface/core/Colors.h"
#include "surface/core/Geometry.h"
#include "surface/core/Strings.h"

using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

struct TMessage {
  uint32_t Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};

constexpr uint16_t LOWORD(uintptr_t v) { return uint16_t(v & 0xFFFF); }
constexpr uint16_t HIWORD(uintptr_t v) { return uint16_t((v >> 16) & 0xFFFF); }
constexpr WPARAM MAKEWPARAM(uint16_t lo, uint16_t hi) { return WPARAM(lo) | (WPARAM(hi) << 16); }
constexpr LPARAM MAKELPARAM(int lo, int hi) {
  return LPARAM(uint32_t(uint16_t(lo)) | (uint32_t(uint16_t(hi)) << 16));
}
// Mouse positions travel as two signed 16-bit halves of lParam.
constexpr int GET_X_LPARAM(LPARAM l) { return int16_t(LOWORD(uintptr_t(l))); }
constexpr int GET_Y_LPARAM(LPARAM l) { return int16_t(HIWORD(uintptr_t(l))); }

// ---- window messages ------------------------------------------------------------
enum : uint32_t {
  WM_NULL = 0x0000,
  WM_CREATE = 0x0001,
  WM_DESTROY = 0x0002,
  WM_MOVE = 0x0003,
  WM_SIZE = 0x0005,
  WM_SETFOCUS = 0x0007,
  WM_KILLFOCUS = 0x0008,
  WM_ENABLE = 0x000A,
  WM_PAINT = 0x000F,
  WM_CLOSE = 0x0010,
  WM_ERASEBKGND = 0x0014,
  WM_SHOWWINDOW = 0x0018,
  WM_SETCURSOR = 0x0020,
  WM_WINDOWPOSCHANGING = 0x0046,
  WM_WINDOWPOSCHANGED = 0x0047,
  WM_NCPAINT = 0x0085,
  WM_KEYDOWN = 0x0100,
  WM_KEYUP = 0x0101,
  WM_CHAR = 0x0102,
  WM_SYSKEYDOWN = 0x0104,
  WM_SYSKEYUP = 0x0105,
  WM_COMMAND = 0x0111,
  WM_TIMER = 0x0113,
  WM_MOUSEMOVE = 0x0200,
  WM_LBUTTONDOWN = 0x0201,
  WM_LBUTTONUP = 0x0202,
  WM_LBUTTONDBLCLK = 0x0203,
  WM_RBUTTONDOWN = 0x0204,
  WM_RBUTTONUP = 0x0205,
  WM_MBUTTONDOWN = 0x0207,
  WM_MBUTTONUP = 0x0208,
  WM_MOUSEWHEEL = 0x020A,
  WM_CAPTURECHANGED = 0x0215,
};

// ---- control messages (between the class library's controls) ------------------------
enum : uint32_t {
  CM_BASE = 0xB000,
  CM_DIALOGKEY = CM_BASE + 0x05,
  CM_PARENTFONTCHANGED = CM_BASE + 0x08,
  CM_PARENTCOLORCHANGED = CM_BASE + 0x09,
  CM_VISIBLECHANGED = CM_BASE + 0x0B,
  CM_ENABLEDCHANGED = CM_BASE + 0x0C,  // $B00C
  CM_COLORCHANGED = CM_BASE + 0x0D,
  CM_FONTCHANGED = CM_BASE + 0x0E,
  CM_CURSORCHANGED = CM_BASE + 0x0F,
  CM_CTL3DCHANGED = CM_BASE + 0x10,
  CM_PARENTCTL3DCHANGED = CM_BASE + 0x11,
  CM_TEXTCHANGED = CM_BASE + 0x12,
  CM_MOUSEENTER = CM_BASE + 0x13,  // $B013
  CM_MOUSELEAVE = CM_BASE + 0x14,  // $B014
  CM_ENTER = CM_BASE + 0x1A,       // $B01A
  CM_EXIT = CM_BASE + 0x1B,        // $B01B
  CM_WANTSPECIALKEY = CM_BASE + 0x1E,
  CM_SHOWHINTCHANGED = CM_BASE + 0x22,
  CM_PARENTSHOWHINTCHANGED = CM_BASE + 0x23,
  CM_HINTSHOW = CM_BASE + 0x30,  // $B030
};

// ---- notifications reflected back to the control that sent them ---------------------
enum : uint32_t {
  CN_BASE = 0xBC00,
  CN_KEYDOWN = CN_BASE + WM_KEYDOWN,
  CN_CHAR = CN_BASE + WM_CHAR,
  CN_COMMAND = CN_BASE + WM_COMMAND,  // $BD11
};

// ---- combo box messages and notifications -----------------------------------------
enum : uint32_t {
  CB_ADDSTRING = 0x0143,
  CB_DELETESTRING = 0x0144,
  CB_GETCOUNT = 0x0146,
  CB_GETCURSEL = 0x0147,
  CB_GETLBTEXT = 0x0148,
  CB_GETLBTEXTLEN = 0x0149,
  CB_INSERTSTRING = 0x014A,
  CB_RESETCONTENT = 0x014B,
  CB_SETCURSEL = 0x014E,
  CB_SHOWDROPDOWN = 0x014F,
  CB_SETITEMHEIGHT = 0x0153,
  CB_GETITEMHEIGHT = 0x0154,
  CB_GETDROPPEDSTATE = 0x0157,
  CB_GETTOPINDEX = 0x015B,
  CB_SETTOPINDEX = 0x015C,
  CB_GETDROPPEDWIDTH = 0x015F,
  CB_SETDROPPEDWIDTH = 0x0160,
};
constexpr LRESULT CB_ERR = -1;

enum : uint16_t {
  CBN_SELCHANGE = 1,
  CBN_DBLCLK = 2,
  CBN_SETFOCUS = 3,
  CBN_KILLFOCUS = 4,
  CBN_DROPDOWN = 7,
  CBN_CLOSEUP = 8,
};

// ---- virtual keys and mouse key flags --------------------------------------------
enum : uint16_t {
  VK_LBUTTON = 0x01,
  VK_RBUTTON = 0x02,
  VK_BACK = 0x08,
  VK_TAB = 0x09,
  VK_RETURN = 0x0D,
  VK_SHIFT = 0x10,
  VK_CONTROL = 0x11,
  VK_MENU = 0x12,  // Alt
  VK_ESCAPE = 0x1B,
  VK_SPACE = 0x20,
  VK_PRIOR = 0x21,  // Page Up
  VK_NEXT = 0x22,   // Page Down
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_DELETE = 0x2E,
  VK_F1 = 0x70,
  VK_F4 = 0x73,
};

enum : uint16_t { MK_LBUTTON = 0x01, MK_RBUTTON = 0x02, MK_SHIFT = 0x04, MK_CONTROL = 0x08,
                  MK_MBUTTON = 0x10 };
constexpr int WHEEL_DELTA = 120;
// lParam bit of a key message telling that Alt is held.
constexpr LPARAM KF_ALTDOWN_LPARAM = LPARAM(1) << 29;

// ---- records carried by messages ---------------------------------------------------
class TWindow;
using HWND = TWindow*;
class TControl;

// WM_WINDOWPOSCHANGING / WM_WINDOWPOSCHANGED (lParam): the window's new place, which a
// window may still adjust while it is changing.
struct WINDOWPOS {
  HWND hwnd = nullptr;
  int x = 0, y = 0, cx = 0, cy = 0;
};

// Cursor shapes; negative values are the built-in cursors.
using TCursor = int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crDrag = -12;
constexpr TCursor crNo = -18;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crHandPoint = -21;

// CM_HINTSHOW (lParam): what the application is about to show as a hint. A handler may
// change it; a non-zero result, or an empty HintStr, shows no hint.
struct THintInfo {
  TControl* HintControl = nullptr;
  TCursor HintCursor = crDefault;
  TPoint HintPos;     // top-left corner of the hint, screen coordinates
  int HintMaxWidth = 0;
  TColor HintColor = 0;
  TRect CursorRect;   // the hint goes when the mouse leaves this (client coordinates)
  TPoint CursorPos;   // mouse position, client coordinates
  int ReshowTimeout = 0;
  int HideTimeout = 0;
  String HintStr;
  void* HintData = nullptr;
};
