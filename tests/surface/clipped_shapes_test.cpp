// Lines, focus rectangles and wide outlines of any size: against a per-pixel statement
// of what they draw on random lines, clips and origins, and at the ends of the
// coordinate range, where only the visible part may cost anything. Geometry that
// reaches the ends of the range stops there.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <random>
#include <vector>

#include "surface/gdi/Shapes.h"
#include "surface/raster/Bitmap.h"
#include "tests/surface/shapes_pixel_map.h"

namespace {

using shapestest::Legend;
using shapestest::Map;

const Legend kLegend = {{'.', clWhite}, {'r', clRed}};

// A white bitmap with a DC whose origin and clip the cases set; the pen is selected and
// given back.
struct Target {
  Target(int w, int h, HPEN pen) : bitmap(w, h), dc(CreateBitmapDC(&bitmap)), pen(pen) {
    bitmap.Fill(clWhite);
    old = SelectObject(dc, pen);
  }
  ~Target() {
    SelectObject(dc, old);
    DeleteObject(pen);
    DeleteDC(dc);
  }
  // Whether drawing may write the target pixel (tx, ty).
  bool Writable(int64_t tx, int64_t ty) const {
    if (tx < 0 || ty < 0 || tx >= bitmap.Width() || ty >= bitmap.Height()) return false;
    for (const TRect& c : dc->ClipRects())
      if (c.Contains(TPoint{int(tx), int(ty)})) return true;
    return false;
  }
  void Plot(TBitmap& out, int64_t x, int64_t y) const {
    const int64_t tx = x + dc->origin.x, ty = y + dc->origin.y;
    if (Writable(tx, ty)) out.SetPixel(int(tx), int(ty), clRed);
  }
  TBitmap bitmap;
  HDC dc;
  HPEN pen;
  HGDIOBJ old;
};

// The line as the plain walk draws it: every step from (x0, y0) up to, not including,
// (x1, y1), each pixel (a square of the pen's width for wide pens, every other step for
// a dotted pen) kept where the DC may write.
void ReferenceLine(const Target& t, TBitmap& out, int x0, int y0, int x1, int y1) {
  const PenObject& pen = *t.pen;
  const int64_t w = std::max(1, pen.width);
  const int64_t dx = std::abs(int64_t(x1) - x0), dy = -std::abs(int64_t(y1) - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  int64_t err = dx + dy, x = x0, y = y0;
  for (long n = 0; x != x1 || y != y1; ++n) {
    if (pen.style != PS_DOT || n % 2 == 0)
      for (int64_t py = y - w / 2; py < y - w / 2 + w; ++py)
        for (int64_t px = x - w / 2; px < x - w / 2 + w; ++px) t.Plot(out, px, py);
    const int64_t e2 = 2 * err;
    if (e2 >= dy) err += dy, x += sx;
    if (e2 <= dx) err += dx, y += sy;
  }
}

// Random clips: none, one rectangle kept, or one kept with another cut out.
void RandomClip(HDC dc, std::mt19937& random) {
  std::uniform_int_distribution<int> coord(-5, 35);
  switch (random() % 3) {
    case 0: break;
    case 1: IntersectClipRect(dc, coord(random), coord(random), coord(random), coord(random)); break;
    default:
      IntersectClipRect(dc, -3, -2, 27, 15);
      ExcludeClipRect(dc, coord(random), coord(random), coord(random), coord(random));
  }
}

TEST(ClippedShapes, LinesAreThePlainWalkOnWhatMayBeDrawn) {
  std::mt19937 random(20261219);
  std::uniform_int_distribution<int> end(-300, 300), origin(-12, 12);
  const int widths[] = {1, 1, 2, 3, 6};
  for (int round = 0; round < 1500; ++round) {
    const bool dotted = round % 7 == 0;
    Target t(30, 20, CreatePen(dotted ? PS_DOT : PS_SOLID, dotted ? 1 : widths[round % 5], clRed));
    t.dc->origin = TPoint{origin(random), origin(random)};
    RandomClip(t.dc, random);
    // Lines near the bitmap, and every third from far away across it.
    const int divisor = round % 3 == 0 ? 1 : 8;
    const int x0 = end(random) / divisor, y0 = end(random) / divisor, x1 = end(random) / divisor,
              y1 = end(random) / divisor;
    TBitmap expected(30, 20);
    expected.Fill(clWhite);
    ReferenceLine(t, expected, x0, y0, x1, y1);
    MoveToEx(t.dc, x0, y0, nullptr);
    LineTo(t.dc, x1, y1);
    ASSERT_EQ(Map(t.bitmap, kLegend), Map(expected, kLegend))
        << "round " << round << ": (" << x0 << "," << y0 << ") to (" << x1 << "," << y1
        << "), origin " << t.dc->origin.x << "," << t.dc->origin.y;
  }
}

TEST(ClippedShapes, LinesAcrossTheWholeRangeDrawTheirVisiblePixels) {
  // Horizontal, vertical and diagonal from one end of the range to the other: exactly
  // the pixels of the visible part, found without walking the rest.
  {
    Target t(30, 20, CreatePen(PS_SOLID, 1, clRed));
    MoveToEx(t.dc, INT_MIN, 5, nullptr);
    LineTo(t.dc, INT_MAX, 5);
    MoveToEx(t.dc, 7, INT_MAX, nullptr);
    LineTo(t.dc, 7, INT_MIN);
    MoveToEx(t.dc, -(1 << 30), -(1 << 30), nullptr);
    LineTo(t.dc, 1 << 30, 1 << 30);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 30; ++x)
        EXPECT_EQ(t.bitmap.Pixel(x, y) == clRed, y == 5 || x == 7 || x == y) << x << "," << y;
  }
  // Any slope: one pixel per column of a shallow line (one per row of a steep one),
  // each within half a pixel of the ideal line, and no gap between neighbours.
  struct Case { int x0, y0, x1, y1; } cases[] = {
      {INT_MIN, -1000000000, INT_MAX, 1000000000}, {-2000000000, 17, 2000000000, 3},
      {INT_MAX, INT_MIN + 7, INT_MIN, INT_MAX}, {-3, INT_MIN, 25, INT_MAX},
      {1000000000, -999999990, -1000000000, 1000000010},
  };
  for (const Case& c : cases) {
    Target t(30, 20, CreatePen(PS_SOLID, 1, clRed));
    t.dc->origin = TPoint{3, -2};
    MoveToEx(t.dc, c.x0, c.y0, nullptr);
    LineTo(t.dc, c.x1, c.y1);
    const long double dx = (long double)c.x1 - c.x0, dy = (long double)c.y1 - c.y0;
    const bool shallow = std::abs(dx) >= std::abs(dy);
    int inked = 0;
    for (int ty = 0; ty < 20; ++ty)
      for (int tx = 0; tx < 30; ++tx) {
        if (t.bitmap.Pixel(tx, ty) != clRed) continue;
        ++inked;
        const long double x = tx - 3, y = ty + 2;  // logical
        const long double off = shallow ? y - (c.y0 + (x - c.x0) * dy / dx)
                                        : x - (c.x0 + (y - c.y0) * dx / dy);
        EXPECT_LE(std::abs(off), 0.5L + 1e-6L) << c.x0 << "," << c.y0 << " at " << tx << "," << ty;
      }
    for (int i = 0; i < (shallow ? 30 : 20); ++i) {
      int perLine = 0;
      for (int j = 0; j < (shallow ? 20 : 30); ++j)
        perLine += t.bitmap.Pixel(shallow ? i : j, shallow ? j : i) == clRed;
      EXPECT_LE(perLine, 1) << c.x0 << "," << c.y0 << " line " << i;
    }
    EXPECT_GT(inked, 0) << c.x0 << "," << c.y0;
  }
}

// The focus rectangle as a statement per target pixel: on the frame of r (logical) and
// on the even squares of the target's checkerboard, inverted.
void ReferenceFocus(const Target& t, TBitmap& out, const TRect& r) {
  for (int ty = 0; ty < out.Height(); ++ty)
    for (int tx = 0; tx < out.Width(); ++tx) {
      const int64_t x = int64_t(tx) - t.dc->origin.x, y = int64_t(ty) - t.dc->origin.y;
      const bool inside = x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
      const bool frame = x == r.Left || x == int64_t(r.Right) - 1 || y == r.Top ||
                         y == int64_t(r.Bottom) - 1;
      if (inside && frame && (tx + ty) % 2 == 0 && t.Writable(tx, ty))
        out.SetPixel(tx, ty, out.Pixel(tx, ty) ^ 0xFFFFFF);
    }
}

TEST(ClippedShapes, FocusRectanglesOfAnySizeInvertTheirVisibleFrame) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coord(-20, 50), origin(-9, 9);
  std::vector<TRect> rects{{INT_MIN, -5, INT_MAX, 10},   {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                           {-1000000000, 3, 12, 1000000000}, {4, INT_MIN, 5, INT_MAX}};
  for (int i = 0; i < 400; ++i)
    rects.push_back(TRect{coord(random), coord(random), coord(random), coord(random)});
  for (const TRect& r : rects) {
    Target t(30, 20, CreatePen(PS_SOLID, 1, clRed));
    t.dc->origin = TPoint{origin(random), origin(random)};
    RandomClip(t.dc, random);
    TBitmap expected(30, 20);
    expected.Fill(clWhite);
    ReferenceFocus(t, expected, r);
    DrawFocusRect(t.dc, &r);
    ASSERT_EQ(Map(t.bitmap, {{'.', clWhite}, {'k', clBlack}}), Map(expected, {{'.', clWhite}, {'k', clBlack}}))
        << r.Left << "," << r.Top << "," << r.Right << "," << r.Bottom;
  }
}

TEST(ClippedShapes, WideOutlinesAreTheBandAlongTheInside) {
  // The pixels closer to an edge than the pen is wide take the pen, the rest the brush
  // (the DC's white one), at any width and for rectangles as large as the range.
  struct Case { int width; TRect r; int origin; } cases[] = {
      {3, {1, 1, 11, 11}, 0},        {6, {1, 1, 11, 11}, 0},         {1000000000, {1, 1, 11, 11}, 0},
      {INT_MAX, {1, 1, 11, 11}, 0},  {2, {-4, 3, 9, 30}, 2},         {4, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 0},
      {INT_MAX, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 0}, {5, {INT_MIN, 2, 8, INT_MAX}, -3},
  };
  for (const Case& c : cases) {
    Target t(12, 12, CreatePen(PS_SOLID, c.width, clRed));
    t.bitmap.Fill(clBlue);
    t.dc->origin = TPoint{c.origin, c.origin};
    Rectangle(t.dc, c.r.Left, c.r.Top, c.r.Right, c.r.Bottom);
    for (int ty = 0; ty < 12; ++ty)
      for (int tx = 0; tx < 12; ++tx) {
        const int64_t x = tx - c.origin, y = ty - c.origin;
        const bool inside = x >= c.r.Left && x < c.r.Right && y >= c.r.Top && y < c.r.Bottom;
        const int64_t edge = std::min({x - c.r.Left, c.r.Right - 1 - x, y - c.r.Top, c.r.Bottom - 1 - y});
        const TColor expected = !inside ? clBlue : edge < c.width ? clRed : clWhite;
        EXPECT_EQ(t.bitmap.Pixel(tx, ty), expected) << c.width << " at " << tx << "," << ty;
      }
  }
}

TEST(Geometry, MovingGrowingAndMeasuringStopAtTheEndsOfTheRange) {
  TRect r{INT_MAX - 5, INT_MIN + 5, INT_MAX - 1, 0};
  OffsetRect(r, 10, -10);
  EXPECT_EQ(r, (TRect{INT_MAX, INT_MIN, INT_MAX, -10}));
  TRect g{-10, -10, 10, 10};
  InflateRect(g, INT_MAX, INT_MIN);
  EXPECT_EQ(g, (TRect{INT_MIN, INT_MAX - 9, INT_MAX, INT_MIN + 10}));  // those fit
  const TRect whole{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
  EXPECT_EQ(whole.Width(), INT_MAX);
  EXPECT_EQ(whole.Height(), INT_MAX);
  EXPECT_EQ((TRect{INT_MAX, 0, INT_MIN, 0}).Width(), INT_MIN);
  // Within the range nothing changes.
  TRect small{1, 2, 3, 4};
  OffsetRect(small, -1, 2);
  InflateRect(small, 1, -1);
  EXPECT_EQ(small, (TRect{-1, 5, 3, 5}));
  EXPECT_EQ(small.Width(), 4);
}

}  // namespace
