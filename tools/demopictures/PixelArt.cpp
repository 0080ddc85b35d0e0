/*
 * Draws shapes into a square of pixels held as one row-major array. Line and Polygon only describe
 * a region as a test on a point; Fill runs that test at each pixel's centre and passes the hits to
 * Set. Set drops coordinates outside the square, so shapes may overhang it. Outline works from the
 * opacity the shapes left behind, so it comes after them.
 */
#include "tools/demopictures/PixelArt.h"

#include <algorithm>
#include <cmath>

bool TPixelArt::Opaque(int x, int y) const {
  return x >= 0 && y >= 0 && x < size_ && y < size_ && (pixels_[size_t(y * size_ + x)] >> 24) != 0;
}

void TPixelArt::Set(int x, int y, uint32_t rgb) {
  if (x < 0 || y < 0 || x >= size_ || y >= size_) return;
  pixels_[size_t(y * size_ + x)] = 0xFF000000u | (rgb & 0xFFFFFFu);
}

void TPixelArt::Fill(const std::function<bool(double x, double y)>& inside, uint32_t rgb) {
  for (int y = 0; y < size_; ++y)
    for (int x = 0; x < size_; ++x)
      if (inside(x + 0.5, y + 0.5)) Set(x, y, rgb);
}

void TPixelArt::Rect(int left, int top, int right, int bottom, uint32_t rgb) {
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) Set(x, y, rgb);
}

void TPixelArt::Frame(int left, int top, int right, int bottom, uint32_t rgb) {
  for (int x = left; x <= right; ++x) {
    Set(x, top, rgb);
    Set(x, bottom, rgb);
  }
  for (int y = top; y <= bottom; ++y) {
    Set(left, y, rgb);
    Set(right, y, rgb);
  }
}

void TPixelArt::Line(TPointF from, TPointF to, double width, uint32_t rgb) {
  const double dx = to.x - from.x, dy = to.y - from.y;
  const double length2 = dx * dx + dy * dy;
  Fill(
      [&](double x, double y) {
        // Pixel centres are at half coordinates; the segment's ends are pixel centres.
        const double px = x - 0.5 - from.x, py = y - 0.5 - from.y;
        // The nearest point of the segment, as a fraction of its length. The clamp gives the line
        // round ends, and a segment of no length becomes a dot instead of dividing by zero.
        const double t = length2 == 0 ? 0 : std::clamp((px * dx + py * dy) / length2, 0.0, 1.0);
        const double ex = px - t * dx, ey = py - t * dy;
        return ex * ex + ey * ey <= (width / 2) * (width / 2);
      },
      rgb);
}

bool InsidePolygon(const std::vector<TPointF>& c, TPointF p) {
  bool inside = false;
  // j trails i by one corner, starting at the last, which closes the polygon. A horizontal edge
  // has both ends on the same side of p.y, so it fails the first test and never reaches the
  // division.
  for (size_t i = 0, j = c.size() - 1; i < c.size(); j = i++)
    if ((c[i].y > p.y) != (c[j].y > p.y) &&
        p.x < (c[j].x - c[i].x) * (p.y - c[i].y) / (c[j].y - c[i].y) + c[i].x)
      inside = !inside;
  return inside;
}

void TPixelArt::Polygon(const std::vector<TPointF>& corners, uint32_t rgb) {
  Fill([&](double x, double y) { return InsidePolygon(corners, TPointF{x, y}); }, rgb);
}

void TPixelArt::Outline(uint32_t rgb) {
  std::vector<std::pair<int, int>> edge;
  for (int y = 0; y < size_; ++y)
    for (int x = 0; x < size_; ++x)
      if (Opaque(x, y) && (!Opaque(x - 1, y) || !Opaque(x + 1, y) || !Opaque(x, y - 1) || !Opaque(x, y + 1)))
        edge.emplace_back(x, y);
  // Only pixels that are already opaque change colour, so the outline lies within the silhouette
  // and does not widen it.
  for (auto [x, y] : edge) Set(x, y, rgb);
}

void TPixelArt::Recolour(uint32_t from, uint32_t to, const std::function<bool(int x, int y)>& where) {
  for (int y = 0; y < size_; ++y)
    for (int x = 0; x < size_; ++x) {
      uint32_t& p = pixels_[size_t(y * size_ + x)];
      if ((p >> 24) != 0 && (p & 0xFFFFFFu) == (from & 0xFFFFFFu) && where(x, y)) p = 0xFF000000u | to;
    }
}
