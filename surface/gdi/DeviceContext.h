#pragma once
// A device context: where drawing goes (a bitmap), where logical (0, 0) lies
// on it, what may be touched (bounds and clip region), and the selected
// font, brush and pen with the text colours and background mode.
#include <functional>
#include <vector>

#include "surface/core/Export.h"
#include "surface/gdi/GdiObjects.h"

class TBitmap;

enum BkMode { TRANSPARENT = 1, OPAQUE = 2 };

struct HTM_API DeviceContext : GdiObject {
  DeviceContext(TBitmap* target, TPoint origin, TRect bounds);
  ~DeviceContext() override;

  TBitmap* target;  // not owned
  TPoint origin;    // target position of logical (0, 0)
  TRect bounds;     // target-space area this DC may draw on

  HFONT font;
  HBRUSH brush;
  HPEN pen;
  TColor textColor = clBlack;  // RGB
  TColor bkColor = clWhite;    // RGB
  int bkMode = OPAQUE;
  TPoint penPos{};             // logical, for MoveToEx / LineTo

  // Called when the DC is given back (a window DC flushes its area to the screen).
  std::function<void(DeviceContext&)> onRelease;

  // User clip region in target space; `hasClip` false means none.
  bool hasClip = false;
  std::vector<TRect> clip;

  // The target-space rectangles drawing may touch: bounds, cut by the clip region.
  const std::vector<TRect>& ClipRects() const;
  void InvalidateClip() { clipDirty_ = true; }

  // Calls fn for each part of the logical rectangle r that may be drawn, in target space.
  template <typename Fn>
  void ForEachClipped(const TRect& r, Fn&& fn) const {
    TRect t = r;
    OffsetRect(t, origin.x, origin.y);
    for (const TRect& c : ClipRects()) {
      TRect part = IntersectRect(t, c);
      if (!part.IsEmpty()) fn(part);
    }
  }
  // The target bitmap's own area, in target space.
  TRect TargetArea() const;
  // As ForEachClipped, with each part also cut to the target bitmap: the pixels that
  // may be written.
  template <typename Fn>
  void ForEachDrawable(const TRect& r, Fn&& fn) const {
    const TRect whole = TargetArea();
    ForEachClipped(r, [&](const TRect& part) {
      const TRect p = IntersectRect(part, whole);
      if (!p.IsEmpty()) fn(p);
    });
  }

 private:
  mutable bool clipDirty_ = true;
  mutable std::vector<TRect> clipRects_;
};
using HDC = DeviceContext*;

// A DC drawing on a bitmap, with its whole area as bounds. Give it back with DeleteDC.
HTM_API HDC CreateBitmapDC(TBitmap* target);
HTM_API bool DeleteDC(HDC dc);

// Selects a font, brush or pen (returns the previously selected one) or a region
// (as SelectClipRgn; returns the region kind).
HTM_API HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
HTM_API int SetBkMode(HDC dc, int mode);  // returns the previous mode
HTM_API int GetBkMode(HDC dc);
HTM_API TColor SetBkColor(HDC dc, TColor color);    // returns the previous colour
HTM_API TColor SetTextColor(HDC dc, TColor color);  // returns the previous colour

// Clipping. SelectClipRgn copies the region (null removes the clipping).
HTM_API int SelectClipRgn(HDC dc, HRGN region);
HTM_API int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
HTM_API int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
// The smallest logical rectangle around what may be drawn.
HTM_API int GetClipBox(HDC dc, TRect* box);
