#pragma once
// Pixel questions that tests ask of a bitmap they drew on.
#include "surface/raster/Bitmap.h"

namespace testsupport {

// True when every pixel of r has colour c.
inline bool AllPixels(const TBitmap& bmp, const TRect& r, TColor c) {
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x)
      if (bmp.Pixel(x, y) != c) return false;
  return true;
}

// Number of pixels that are not white.
inline int InkedPixels(const TBitmap& bmp) {
  int n = 0;
  for (int y = 0; y < bmp.Height(); ++y)
    for (int x = 0; x < bmp.Width(); ++x)
      if (bmp.Pixel(x, y) != clWhite) ++n;
  return n;
}

}  // namespace testsupport
