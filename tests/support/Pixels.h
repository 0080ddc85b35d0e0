#pragma once
// Pixel questions that tests ask of a bitmap they drew on.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "surface/raster/Bitmap.h"

namespace testsupport {

// True when every pixel of r has colour c.
inline bool AllPixels(const TBitmap& bmp, const TRect& r, TColor c) {
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x)
      if (bmp.Pixel(x, y) != c) return false;
  return true;
}

// The pixels of r in which `actual` differs from `expected`: how many, and the first
// few of them described ("x,y: pixel instead of pixel", in hexadecimal).
struct PixelDifferences {
  int count = 0;
  std::string first;
};
inline PixelDifferences ComparePixels(const TBitmap& actual, const TBitmap& expected, const TRect& r) {
  PixelDifferences d;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) {
      const uint32_t a = actual.Scanline(y)[x], e = expected.Scanline(y)[x];
      if (a == e || d.count++ >= 5) continue;
      char line[64];
      std::snprintf(line, sizeof line, "%d,%d: %08x instead of %08x; ", x, y, unsigned(a), unsigned(e));
      d.first += line;
    }
  return d;
}

// Number of pixels that are not white.
inline int InkedPixels(const TBitmap& bmp) {
  int n = 0;
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x)
      if (bmp.Pixel(x, y) != clWhite) ++n;
  return n;
}

// Why the dark ink in r (dark text on a light ground, pixels below half brightness) is
// not one filled round dot; empty when it is one. A dot is at least 3 x 3 pixels, as
// wide as high within a pixel, one unbroken run of ink on each row and each column of
// its box, without an enclosed hole, and fills most of its box (a disc fills 79 %, at
// least 60 % once drawn small).
inline std::string NotARoundDot(const TBitmap& bmp, const TRect& r) {
  auto dark = [&](int x, int y) {
    const TColor c = bmp.Pixel(x, y);
    return (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF) < 3 * 128;
  };
  int left = r.Right, top = r.Bottom, right = r.Left - 1, bottom = r.Top - 1, count = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x)
      if (dark(x, y)) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
        ++count;
      }
  if (count == 0) return "no ink";
  const int w = right - left + 1, h = bottom - top + 1;
  const std::string size = std::to_string(w) + " x " + std::to_string(h);
  if (w < 3 || h < 3) return "ink of " + size + " only";
  if (std::abs(w - h) > 1) return "ink of " + size + ", not round";
  if (count * 10 < w * h * 6) return std::to_string(count) + " of " + size + " inked, not filled";
  for (int y = top; y <= bottom; ++y) {
    int runs = 0;
    for (int x = left; x <= right; ++x) runs += dark(x, y) && (x == left || !dark(x - 1, y));
    if (runs != 1) return std::to_string(runs) + " runs of ink on row " + std::to_string(y);
  }
  for (int x = left; x <= right; ++x) {
    int runs = 0;
    for (int y = top; y <= bottom; ++y) runs += dark(x, y) && (y == top || !dark(x, y - 1));
    if (runs != 1) return std::to_string(runs) + " runs of ink in column " + std::to_string(x);
  }
  // Light pixels of the box that cannot reach its border through light pixels are holes.
  std::vector<char> open(size_t(w * h), 0);
  std::vector<std::pair<int, int>> todo;
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x)
      if (!dark(x, y) && (x == left || x == right || y == top || y == bottom)) todo.push_back({x, y});
  while (!todo.empty()) {
    auto [x, y] = todo.back();
    todo.pop_back();
    if (x < left || x > right || y < top || y > bottom || dark(x, y)) continue;
    char& seen = open[size_t((y - top) * w + (x - left))];
    if (seen) continue;
    seen = 1;
    todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
  }
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x)
      if (!dark(x, y) && !open[size_t((y - top) * w + (x - left))])
        return "a hole at " + std::to_string(x) + "," + std::to_string(y);
  return "";
}

}  // namespace testsupport
