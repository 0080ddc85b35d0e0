/*
 * Holds the part of a font instance that does not depend on how glyphs are rasterised: the text
 * direction, the table of advances and the turning of boxes and images. Advances start out unknown
 * and are filled in by const methods as measuring asks for them, through the derived class's
 * LoadAdvance. The largest of them goes to FinishMetrics once every byte is known.
 */
#include "surface/fonts/FontInstance.h"

#include <algorithm>
#include <cmath>

FontInstance::FontInstance(const LOGFONTA& lf) {
  static uint64_t lastSerial = 0;
  serial_ = ++lastSerial;
  advances_.fill(kUnknownAdvance);
  // Brings negative and multi-turn angles into 0..3599: -900 becomes 2700. Quarter turns then get
  // exact cosines and sines, where std::cos would leave a tiny remainder instead of 0.
  escapement_ = ((lf.lfEscapement % 3600) + 3600) % 3600;
  switch (escapement_) {
    case 0: cos_ = 1; sin_ = 0; break;
    case 900: cos_ = 0; sin_ = 1; break;
    case 1800: cos_ = -1; sin_ = 0; break;
    case 2700: cos_ = 0; sin_ = -1; break;
    default: {
      double a = escapement_ * M_PI / 1800.0;
      cos_ = std::cos(a);
      sin_ = std::sin(a);
    }
  }
}

int FontInstance::LearnAdvance(uint8_t byte) const {
  const int32_t a = LoadAdvance(byte);
  advances_[byte] = a;
  return a;
}

// Starts again from the first byte, since KnownWidth gives no partial sum when it fails.
int FontInstance::WidthLearning(const uint8_t* text, int count) const {
  int64_t w = 0;
  for (int i = 0; i < count; ++i) w += Advance(text[i]);
  return ClampToInt32(w);
}

// complete_ is set last, so FinishMetrics must not call FullMetrics or GlyphReach: either would
// come back here.
void FontInstance::CompleteAdvances() const {
  int maxAdvance = 0;
  for (int b = 0; b < 256; ++b) maxAdvance = std::max(maxAdvance, Advance(uint8_t(b)));
  FinishMetrics(maxAdvance);
  complete_ = true;
}

// Negative advances become 0, because -1 marks an unknown one.
void FontInstance::SetAllAdvances(int32_t advance) { advances_.fill(std::max(0, advance)); }

void FontInstance::SetUprightGlyphReach(double left, double top, double right, double bottom,
                                        int margin) const {
  // The corners turned as RotateGlyph turns an image: x' = x c + y s, y' = -x s + y c.
  double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
  for (int i = 0; i < 4; ++i) {
    const double x = (i & 1) ? right : left, y = (i & 2) ? bottom : top;
    const double X = x * cos_ + y * sin_, Y = -x * sin_ + y * cos_;
    minX = std::min(minX, X), maxX = std::max(maxX, X);
    minY = std::min(minY, Y), maxY = std::max(maxY, Y);
  }
  // At 900, a box of left 0, top -10, right 8, bottom 2 with margin 1 gives (-11, -9, 3, 1).
  glyphReach_ = TRect{ClampToInt32(std::floor(minX)) - margin, ClampToInt32(std::floor(minY)) - margin,
                      ClampToInt32(std::ceil(maxX)) + margin, ClampToInt32(std::ceil(maxY)) + margin};
}

// An image without coverage counts as solid.
void MarkSolid(GlyphImage& g) {
  g.solid = std::all_of(g.coverage.begin(), g.coverage.end(),
                        [](uint8_t a) { return a == 0 || a == 255; });
}

GlyphImage RotateGlyph(const GlyphImage& up, double c, double s) {
  GlyphImage out;
  if (up.Empty()) return out;
  // Text space (x along the text, y down) to device space: rotation counter-clockwise
  // on the screen: x' = x c + y s, y' = -x s + y c.
  double xs[4] = {double(up.left), double(up.left + up.width), double(up.left),
                  double(up.left + up.width)};
  double ys[4] = {double(up.top), double(up.top), double(up.top + up.height),
                  double(up.top + up.height)};
  double minX = 1e18, minY = 1e18, maxX = -1e18, maxY = -1e18;
  for (int i = 0; i < 4; ++i) {
    double X = xs[i] * c + ys[i] * s, Y = -xs[i] * s + ys[i] * c;
    minX = std::min(minX, X);
    maxX = std::max(maxX, X);
    minY = std::min(minY, Y);
    maxY = std::max(maxY, Y);
  }
  // The 1e-9 keeps rounding noise from adding an empty row or column: a right edge of
  // 5.000000000001 still ends at 5.
  out.left = int(std::floor(minX + 1e-9));
  out.top = int(std::floor(minY + 1e-9));
  out.width = int(std::ceil(maxX - 1e-9)) - out.left;
  out.height = int(std::ceil(maxY - 1e-9)) - out.top;
  if (out.width <= 0 || out.height <= 0) return GlyphImage{};
  out.coverage.assign(size_t(out.width) * size_t(out.height), 0);
  for (int row = 0; row < out.height; ++row) {
    double Y = out.top + row + 0.5;
    for (int col = 0; col < out.width; ++col) {
      double X = out.left + col + 0.5;
      // The inverse turn finds the source of each target pixel, so no holes appear and no values
      // are blended.
      double x = X * c - Y * s, y = X * s + Y * c;
      // Floor, not truncation: -0.3 must become -1 and be skipped, not land in column 0.
      int sx = int(std::floor(x - up.left)), sy = int(std::floor(y - up.top));
      if (sx < 0 || sy < 0 || sx >= up.width || sy >= up.height) continue;
      out.coverage[size_t(row) * size_t(out.width) + size_t(col)] =
          up.coverage[size_t(sy) * size_t(up.width) + size_t(sx)];
    }
  }
  return out;
}
