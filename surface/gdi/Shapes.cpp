#include "surface/gdi/Shapes.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cwchar>

#include "surface/raster/Bitmap.h"

namespace {
bool Drawable(HDC dc) { return dc && dc->target; }

void Fill(HDC dc, const TRect& r, uint32_t pixel) {
  if (r.IsEmpty()) return;
  TBitmap& target = *dc->target;
  dc->ForEachDrawable(r, [&target, pixel](const TRect& p) {
    // A row of 32-bit pixels is a row of wide characters here: the C library's wmemset
    // fills it in vector stores, where a plain loop is left one pixel at a time.
    // Strips a few pixels wide (frames, edges) are cheaper as plain stores.
    static_assert(sizeof(wchar_t) == sizeof(uint32_t));
    const size_t width = size_t(p.Right - p.Left);
    for (int y = p.Top; y < p.Bottom; ++y) {
      uint32_t* row = target.Scanline(y) + p.Left;
      if (width <= 8)
        for (size_t x = 0; x < width; ++x) row[x] = pixel;
      else
        std::wmemset(reinterpret_cast<wchar_t*>(row), wchar_t(pixel), width);
    }
  });
}

void FillColor(HDC dc, const TRect& r, TColor rgb) { Fill(dc, r, TBitmap::ToPixel(rgb)); }

// Whether the target pixel (tx, ty) may be written.
bool Visible(HDC dc, int64_t tx, int64_t ty) {
  if (tx < 0 || ty < 0 || tx >= dc->target->Width() || ty >= dc->target->Height()) return false;
  for (const TRect& c : dc->ClipRects())
    if (c.Contains(TPoint{int(tx), int(ty)})) return true;
  return false;
}

// The target pixel under the logical point (x, y); null where it may not be written.
uint32_t* PixelAt(HDC dc, int x, int y) {
  const int64_t tx = int64_t(x) + dc->origin.x, ty = int64_t(y) + dc->origin.y;
  return Visible(dc, tx, ty) ? dc->target->Scanline(int(ty)) + tx : nullptr;
}

void Plot(HDC dc, int x, int y, uint32_t pixel) {
  if (uint32_t* p = PixelAt(dc, x, y)) *p = pixel;
}

// One-pixel frame along the inside of r.
void Frame(HDC dc, const TRect& r, uint32_t pixel) {
  if (r.IsEmpty()) return;
  Fill(dc, TRect{r.Left, r.Top, r.Right, r.Top + 1}, pixel);
  Fill(dc, TRect{r.Left, r.Bottom - 1, r.Right, r.Bottom}, pixel);
  Fill(dc, TRect{r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1}, pixel);
  Fill(dc, TRect{r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1}, pixel);
}

bool PenDraws(const PenObject* pen) { return pen && pen->style != PS_NULL; }
int PenWidth(const PenObject* pen) { return std::max(1, pen->width); }

// The logical rectangle around every pixel that drawing on dc may write (empty when
// there is none), in 64 bits since the origin may move it past the coordinate range.
struct Box64 {
  int64_t left = 0, top = 0, right = 0, bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
};
Box64 DrawableBox(HDC dc) {
  Box64 box{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
  const TRect whole = dc->TargetArea();
  for (const TRect& c : dc->ClipRects()) {
    const TRect p = IntersectRect(c, whole);
    if (p.IsEmpty()) continue;
    box.left = std::min<int64_t>(box.left, p.Left);
    box.top = std::min<int64_t>(box.top, p.Top);
    box.right = std::max<int64_t>(box.right, p.Right);
    box.bottom = std::max<int64_t>(box.bottom, p.Bottom);
  }
  if (box.Empty()) return Box64{};
  box.left -= dc->origin.x;
  box.right -= dc->origin.x;
  box.top -= dc->origin.y;
  box.bottom -= dc->origin.y;
  return box;
}

// The steps m in [first, last) of a walk from `from` by `step` (+1 or -1) per step
// whose coordinate from + m * step lies in [low, high).
void StepsWithin(int64_t from, int step, int64_t low, int64_t high, int64_t& first, int64_t& last) {
  if (step > 0) {
    first = low - from;
    last = high - from;
  } else {
    first = from - high + 1;
    last = from - low + 1;
  }
}

__extension__ using Wide = __int128;

// Bresenham from (x0, y0) up to, not including, (x1, y1). A dotted pen sets every
// other pixel; a wide pen stamps a square of its width centred on each pixel.
//
// Every step moves one pixel along the major axis, and after m steps the minor axis has
// moved round(m * minor / major) pixels (halves away from the start), so the walk can
// begin at the first step whose stamp reaches the drawable area with its error term
// worked out at once, and end after the last: a line of any length costs at most the
// drawable area's extent along its major axis, and the sums are done in 64 bits.
void Line(HDC dc, int x0, int y0, int x1, int y1, const PenObject& pen) {
  const Box64 box = DrawableBox(dc);
  if (box.Empty()) return;
  const uint32_t pixel = TBitmap::ToPixel(pen.color);
  const int64_t w = PenWidth(&pen);
  const int64_t dx = std::abs(int64_t(x1) - x0), dy = -std::abs(int64_t(y1) - y0);
  const int stepX = x0 < x1 ? 1 : -1, stepY = y0 < y1 ? 1 : -1;
  const bool xMajor = dx >= -dy;
  const int64_t steps = xMajor ? dx : -dy;

  // A stamp at c covers [c - w / 2, c - w / 2 + w): it meets [low, high) when c lies in
  // [low + w / 2 - w + 1, high + w / 2).
  const int64_t grow = w / 2 - w + 1, shrink = w / 2;
  int64_t first, last;
  if (xMajor)
    StepsWithin(x0, stepX, box.left + grow, box.right + shrink, first, last);
  else
    StepsWithin(y0, stepY, box.top + grow, box.bottom + shrink, first, last);
  first = std::max<int64_t>(first, 0);
  last = std::min(last, steps);
  if (first >= last) return;

  // The state of the walk after `first` steps: the minor axis has moved `moved` pixels.
  const int64_t major = xMajor ? dx : -dy, minor = xMajor ? -dy : dx;
  const int64_t moved = int64_t((Wide(2) * minor * first + major) / (Wide(2) * major));
  int64_t x = xMajor ? x0 + first * stepX : x0 + moved * stepX;
  int64_t y = xMajor ? y0 + moved * stepY : y0 + first * stepY;
  int64_t err = xMajor ? dx * (1 + moved) + dy * (1 + first) : dx * (1 + first) + dy * (1 + moved);

  for (int64_t n = first; n < last; ++n) {
    if (pen.style != PS_DOT || n % 2 == 0) {
      if (w == 1) {
        if (x >= box.left && x < box.right && y >= box.top && y < box.bottom)
          Plot(dc, int(x), int(y), pixel);
      } else {
        Fill(dc,
             TRect{ClampToInt32(x - w / 2), ClampToInt32(y - w / 2), ClampToInt32(x - w / 2 + w),
                   ClampToInt32(y - w / 2 + w)},
             pixel);
      }
    }
    const int64_t e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += stepX;
    }
    if (e2 <= dx) {
      err += dx;
      y += stepY;
    }
  }
}

// Classic 3D colours of the two rings of an edge.
struct RingColors {
  TColor topLeft;
  TColor bottomRight;
};

// Draws the ring on the sides in `flags` along the inside of r: top-left colour on top
// and left, bottom-right colour on bottom and right, the latter owning the corners
// where they meet.
void Ring(HDC dc, const TRect& r, unsigned flags, RingColors c) {
  if (r.IsEmpty()) return;
  if (flags & BF_TOP) FillColor(dc, TRect{r.Left, r.Top, r.Right, r.Top + 1}, c.topLeft);
  if (flags & BF_LEFT) FillColor(dc, TRect{r.Left, r.Top, r.Left + 1, r.Bottom}, c.topLeft);
  if (flags & BF_BOTTOM)
    FillColor(dc, TRect{r.Left, r.Bottom - 1, r.Right, r.Bottom}, c.bottomRight);
  if (flags & BF_RIGHT) FillColor(dc, TRect{r.Right - 1, r.Top, r.Right, r.Bottom}, c.bottomRight);
}

// Moves the sides named in flags inwards by one pixel.
void ShrinkSides(TRect& r, unsigned flags) {
  if (flags & BF_LEFT) ++r.Left;
  if (flags & BF_TOP) ++r.Top;
  if (flags & BF_RIGHT) --r.Right;
  if (flags & BF_BOTTOM) --r.Bottom;
}

TColor Sys(int index) { return GetSysColor(index); }
}  // namespace

bool Rectangle(HDC dc, int left, int top, int right, int bottom) {
  if (!Drawable(dc)) return false;
  const TRect r = OrderedRect(left, top, right, bottom);
  TRect inside = r;
  if (PenDraws(dc->pen)) {
    const uint32_t pixel = TBitmap::ToPixel(dc->pen->color);
    const int w = PenWidth(dc->pen);
    if (dc->pen->style == PS_DOT) {
      Line(dc, r.Left, r.Top, r.Right - 1, r.Top, *dc->pen);
      Line(dc, r.Right - 1, r.Top, r.Right - 1, r.Bottom - 1, *dc->pen);
      Line(dc, r.Right - 1, r.Bottom - 1, r.Left, r.Bottom - 1, *dc->pen);
      Line(dc, r.Left, r.Bottom - 1, r.Left, r.Top, *dc->pen);
    } else if (dc->brush && dc->brush->style != BS_NULL &&
               TBitmap::ToPixel(dc->brush->color) == pixel) {
      // Frame and inside in one colour (an item's background): one fill of the whole.
      Fill(dc, r, pixel);
      return true;
    } else {
      // The w one-pixel rings along the inside of r, drawn as the band they make: the
      // pixels closer than w to an edge of r, in at most four fills whatever w is.
      TRect inner = r;
      InflateRect(inner, -w, -w);
      if (inner.IsEmpty()) {
        Fill(dc, r, pixel);
      } else {
        Fill(dc, TRect{r.Left, r.Top, r.Right, inner.Top}, pixel);
        Fill(dc, TRect{r.Left, inner.Bottom, r.Right, r.Bottom}, pixel);
        Fill(dc, TRect{r.Left, inner.Top, inner.Left, inner.Bottom}, pixel);
        Fill(dc, TRect{inner.Right, inner.Top, r.Right, inner.Bottom}, pixel);
      }
    }
    InflateRect(inside, -w, -w);
  }
  if (dc->brush && dc->brush->style != BS_NULL) FillColor(dc, inside, dc->brush->color);
  return true;
}

int FillRect(HDC dc, const TRect* rect, HBRUSH brush) {
  if (!Drawable(dc) || !rect || !brush) return 0;
  if (brush->style != BS_NULL) FillColor(dc, *rect, brush->color);
  return 1;
}

int FrameRect(HDC dc, const TRect* rect, HBRUSH brush) {
  if (!Drawable(dc) || !rect || !brush) return 0;
  if (brush->style != BS_NULL) Frame(dc, *rect, TBitmap::ToPixel(brush->color));
  return 1;
}

bool MoveToEx(HDC dc, int x, int y, TPoint* previous) {
  if (!dc) return false;
  if (previous) *previous = dc->penPos;
  dc->penPos = TPoint{x, y};
  return true;
}

bool LineTo(HDC dc, int x, int y) {
  if (!Drawable(dc)) return false;
  if (PenDraws(dc->pen)) Line(dc, dc->penPos.x, dc->penPos.y, x, y, *dc->pen);
  dc->penPos = TPoint{x, y};
  return true;
}

bool DrawFocusRect(HDC dc, const TRect* rect) {
  if (!Drawable(dc) || !rect) return false;
  const TRect& r = *rect;
  if (r.IsEmpty()) return true;
  // Inverts every other pixel of the frame (a checkerboard in target space), each frame
  // pixel at most once, so a second call restores what the first changed. The frame is
  // four disjoint strips, each cut to the clip and the target before its pixels are
  // visited.
  TBitmap& target = *dc->target;
  auto invert = [&target](const TRect& p) {
    for (int ty = p.Top; ty < p.Bottom; ++ty) {
      uint32_t* row = target.Scanline(ty);
      for (int tx = p.Left + ((p.Left + ty) & 1); tx < p.Right; tx += 2) row[tx] ^= 0x00FFFFFFu;
    }
  };
  dc->ForEachDrawable(TRect{r.Left, r.Top, r.Right, r.Top + 1}, invert);
  if (r.Bottom - 1 > r.Top) dc->ForEachDrawable(TRect{r.Left, r.Bottom - 1, r.Right, r.Bottom}, invert);
  if (r.Bottom - 2 > r.Top) {
    dc->ForEachDrawable(TRect{r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1}, invert);
    if (r.Right - 1 > r.Left) dc->ForEachDrawable(TRect{r.Right - 1, r.Top + 1, r.Right, r.Bottom - 1}, invert);
  }
  return true;
}

TColor GetPixel(HDC dc, int x, int y) {
  if (!Drawable(dc)) return clNone;
  const uint32_t* p = PixelAt(dc, x, y);
  return p ? TBitmap::ToColor(*p) : clNone;
}

TColor SetPixel(HDC dc, int x, int y, TColor color) {
  if (!Drawable(dc)) return clNone;
  uint32_t* p = PixelAt(dc, x, y);
  if (!p) return clNone;
  const TColor rgb = ColorToRGB24(color);
  *p = TBitmap::ToPixel(rgb);
  return rgb;
}

bool DrawEdge(HDC dc, TRect* rect, unsigned edge, unsigned flags) {
  if (!Drawable(dc) || !rect) return false;
  TRect r = *rect;
  const unsigned outer = edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER);
  const unsigned inner = edge & (BDR_RAISEDINNER | BDR_SUNKENINNER);

  RingColors outerColors{}, innerColors{};
  if (flags & BF_MONO) {
    outerColors = {Sys(COLOR_WINDOWFRAME), Sys(COLOR_WINDOWFRAME)};
    innerColors = {Sys(COLOR_WINDOW), Sys(COLOR_WINDOW)};
  } else if (flags & BF_FLAT) {
    outerColors = {Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNSHADOW)};
    innerColors = {Sys(COLOR_BTNFACE), Sys(COLOR_BTNFACE)};
  } else {
    outerColors = (outer & BDR_RAISEDOUTER)
                      ? RingColors{Sys(COLOR_3DLIGHT), Sys(COLOR_3DDKSHADOW)}
                      : RingColors{Sys(COLOR_BTNSHADOW), Sys(COLOR_BTNHIGHLIGHT)};
    innerColors = (inner & BDR_RAISEDINNER)
                      ? RingColors{Sys(COLOR_BTNHIGHLIGHT), Sys(COLOR_BTNSHADOW)}
                      : RingColors{Sys(COLOR_3DDKSHADOW), Sys(COLOR_3DLIGHT)};
  }

  if (outer) {
    Ring(dc, r, flags, outerColors);
    ShrinkSides(r, flags);
  }
  if (inner) {
    Ring(dc, r, flags, innerColors);
    ShrinkSides(r, flags);
  }
  if (flags & BF_MIDDLE)
    FillColor(dc, r, (flags & BF_MONO) ? Sys(COLOR_WINDOW) : Sys(COLOR_BTNFACE));
  if (flags & BF_ADJUST) *rect = r;
  return true;
}

namespace {
enum class Direction { Up, Down, Left, Right };

// A solid triangle pointing in `dir`, its bounding box centred in r.
void Arrow(HDC dc, const TRect& r, Direction dir, int shift, TColor color) {
  const int side = std::min(r.Width(), r.Height());
  const int depth = std::max(1, (side + 2) / 4);  // rows of the triangle
  const int base = 2 * depth - 1;                 // pixels of its widest row
  const bool vertical = dir == Direction::Up || dir == Direction::Down;
  const int boxW = vertical ? base : depth, boxH = vertical ? depth : base;
  const int x0 = r.Left + (r.Width() - boxW) / 2 + shift;
  const int y0 = r.Top + (r.Height() - boxH) / 2 + shift;
  const uint32_t pixel = TBitmap::ToPixel(color);
  for (int i = 0; i < depth; ++i) {
    // Row i from the tip has 2 * i + 1 pixels.
    int half = i;
    switch (dir) {
      case Direction::Down:
        Fill(dc, TRect{x0 + (depth - 1) - half, y0 + depth - 1 - i, x0 + depth + half, y0 + depth - i},
             pixel);
        break;
      case Direction::Up:
        Fill(dc, TRect{x0 + (depth - 1) - half, y0 + i, x0 + depth + half, y0 + i + 1}, pixel);
        break;
      case Direction::Right:
        Fill(dc, TRect{x0 + depth - 1 - i, y0 + (depth - 1) - half, x0 + depth - i, y0 + depth + half},
             pixel);
        break;
      case Direction::Left:
        Fill(dc, TRect{x0 + i, y0 + (depth - 1) - half, x0 + i + 1, y0 + depth + half}, pixel);
        break;
    }
  }
}

// Face, edge and state of a button-like frame control; returns the glyph shift.
int ButtonBody(HDC dc, TRect* rect, unsigned state, unsigned pushedEdge) {
  TRect r = *rect;
  if (state & DFCS_FLAT)
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_FLAT | BF_MIDDLE);
  else if (state & (DFCS_PUSHED | DFCS_CHECKED))
    DrawEdge(dc, &r, pushedEdge, BF_RECT | BF_MIDDLE | (pushedEdge == EDGE_RAISED ? unsigned(BF_FLAT) : 0u));
  else
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  return (state & (DFCS_PUSHED | DFCS_CHECKED)) ? 1 : 0;
}
}  // namespace

bool DrawFrameControl(HDC dc, TRect* rect, unsigned type, unsigned state) {
  if (!Drawable(dc) || !rect) return false;
  switch (type) {
    case DFC_SCROLL: {
      Direction dir;
      switch (state & 0xFF) {
        case DFCS_SCROLLUP: dir = Direction::Up; break;
        case DFCS_SCROLLDOWN:
        case DFCS_SCROLLCOMBOBOX: dir = Direction::Down; break;
        case DFCS_SCROLLLEFT: dir = Direction::Left; break;
        case DFCS_SCROLLRIGHT: dir = Direction::Right; break;
        default: return false;
      }
      // A pushed scroll button is drawn flat, its glyph moved down and right.
      int shift = ButtonBody(dc, rect, state, EDGE_RAISED);
      if (state & DFCS_INACTIVE) {
        Arrow(dc, *rect, dir, shift + 1, Sys(COLOR_BTNHIGHLIGHT));
        Arrow(dc, *rect, dir, shift, Sys(COLOR_BTNSHADOW));
      } else {
        Arrow(dc, *rect, dir, shift, Sys(COLOR_BTNTEXT));
      }
      return true;
    }
    case DFC_BUTTON:
      ButtonBody(dc, rect, state, EDGE_SUNKEN);
      return true;
    default:
      return false;
  }
}
