#pragma once
// Shapes on a device context. Right and bottom edges are exclusive; everything
// is clipped to the DC.
#include "surface/core/Export.h"
#include "surface/gdi/DeviceContext.h"

// Outline with the selected pen, fill with the selected brush (a null brush fills nothing).
HTM_API bool Rectangle(HDC dc, int left, int top, int right, int bottom);
HTM_API int FillRect(HDC dc, const TRect* rect, HBRUSH brush);
// One-pixel frame in the brush colour.
HTM_API int FrameRect(HDC dc, const TRect* rect, HBRUSH brush);
HTM_API bool MoveToEx(HDC dc, int x, int y, TPoint* previous);
// Line with the selected pen from the current position up to, not including, (x, y).
HTM_API bool LineTo(HDC dc, int x, int y);
// Dotted XOR frame: drawing it twice restores the pixels.
HTM_API bool DrawFocusRect(HDC dc, const TRect* rect);
HTM_API TColor GetPixel(HDC dc, int x, int y);
HTM_API TColor SetPixel(HDC dc, int x, int y, TColor color);

// DrawEdge edges and flags.
enum : unsigned {
  BDR_RAISEDOUTER = 0x0001,
  BDR_SUNKENOUTER = 0x0002,
  BDR_RAISEDINNER = 0x0004,
  BDR_SUNKENINNER = 0x0008,
  EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER,
  EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER,
  EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER,
  EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER,

  BF_LEFT = 0x0001,
  BF_TOP = 0x0002,
  BF_RIGHT = 0x0004,
  BF_BOTTOM = 0x0008,
  BF_RECT = 0x000F,
  BF_MIDDLE = 0x0800,
  BF_SOFT = 0x1000,
  BF_ADJUST = 0x2000,
  BF_FLAT = 0x4000,
  BF_MONO = 0x8000,
};
// Draws a 3D edge of the system colours; with BF_ADJUST the rectangle shrinks by the
// width of what was drawn.
HTM_API bool DrawEdge(HDC dc, TRect* rect, unsigned edge, unsigned flags);

// DrawFrameControl types and states.
enum : unsigned {
  DFC_CAPTION = 1,
  DFC_MENU = 2,
  DFC_SCROLL = 3,
  DFC_BUTTON = 4,

  DFCS_SCROLLUP = 0x0000,
  DFCS_SCROLLDOWN = 0x0001,
  DFCS_SCROLLLEFT = 0x0002,
  DFCS_SCROLLRIGHT = 0x0003,
  DFCS_SCROLLCOMBOBOX = 0x0005,
  DFCS_INACTIVE = 0x0100,
  DFCS_PUSHED = 0x0200,
  DFCS_CHECKED = 0x0400,
  DFCS_FLAT = 0x4000,
  DFCS_MONO = 0x8000,
};
HTM_API bool DrawFrameControl(HDC dc, TRect* rect, unsigned type, unsigned state);
