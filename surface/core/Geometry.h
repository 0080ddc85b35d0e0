#pragma once
// Pixel geometry: rectangles with exclusive right and bottom edges, points. Moving and
// growing a rectangle, and its width and height, stop at the ends of the coordinate
// range instead of overflowing.
#include <algorithm>
#include <cstdint>

#include "surface/core/Clamped.h"
#include "surface/core/Export.h"

struct HTM_API TPoint {
  int32_t x = 0;
  int32_t y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct HTM_API TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;

  int32_t Width() const { return SubClamped(Right, Left); }
  int32_t Height() const { return SubClamped(Bottom, Top); }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool Contains(TPoint p) const { return p.x >= Left && p.x < Right && p.y >= Top && p.y < Bottom; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return TRect{left, top, right, bottom};
}
inline TPoint Point(int32_t x, int32_t y) { return TPoint{x, y}; }

// The rectangle between two corners given in any order.
inline TRect OrderedRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  return TRect{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

// Grows (positive) or shrinks (negative) the rectangle on every side.
inline void InflateRect(TRect& r, int32_t dx, int32_t dy) {
  r.Left = SubClamped(r.Left, dx);
  r.Right = AddClamped(r.Right, dx);
  r.Top = SubClamped(r.Top, dy);
  r.Bottom = AddClamped(r.Bottom, dy);
}

inline void OffsetRect(TRect& r, int32_t dx, int32_t dy) {
  r.Left = AddClamped(r.Left, dx);
  r.Right = AddClamped(r.Right, dx);
  r.Top = AddClamped(r.Top, dy);
  r.Bottom = AddClamped(r.Bottom, dy);
}

// The common part of a and b; empty (all zero) when they do not overlap.
inline TRect IntersectRect(const TRect& a, const TRect& b) {
  TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
  if (r.IsEmpty()) return TRect{};
  return r;
}

inline bool PtInRect(const TRect& r, TPoint p) { return r.Contains(p); }
