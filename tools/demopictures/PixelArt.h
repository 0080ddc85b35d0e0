#pragma once
// Pixel art for small pictures: a square of pixels that starts fully transparent,
// filled by shapes tested at pixel centres (no smoothing: the pictures are stored
// with a one-bit mask), and outlined where opaque pixels meet transparent ones.
#include <cstdint>
#include <functional>
#include <vector>

struct TPointF {
  double x, y;
};

class TPixelArt {
 public:
  explicit TPixelArt(int size) : size_(size), pixels_(size_t(size) * size_t(size), 0) {}

  int Size() const { return size_; }
  // 0xAARRGGBB, rows top-down; alpha is 0 or 255.
  const std::vector<uint32_t>& Pixels() const { return pixels_; }
  bool Opaque(int x, int y) const;

  // Colours are 0xRRGGBB.
  void Set(int x, int y, uint32_t rgb);
  // Every pixel whose centre (x + 0.5, y + 0.5) is inside.
  void Fill(const std::function<bool(double x, double y)>& inside, uint32_t rgb);
  // The pixels from (left, top) to (right, bottom), both corners included.
  void Rect(int left, int top, int right, int bottom, uint32_t rgb);
  void Frame(int left, int top, int right, int bottom, uint32_t rgb);
  // The pixels within half a width of the segment between two pixel centres.
  void Line(TPointF from, TPointF to, double width, uint32_t rgb);
  // The inside of a closed polygon (even-odd rule), corners in pixel coordinates.
  void Polygon(const std::vector<TPointF>& corners, uint32_t rgb);
  // Recolours the opaque pixels next to a transparent one or the edge (4 neighbours).
  void Outline(uint32_t rgb);
  // Changes pixels of one colour to another, only where `where` holds.
  void Recolour(uint32_t from, uint32_t to, const std::function<bool(int x, int y)>& where);

 private:
  int size_;
  std::vector<uint32_t> pixels_;
};

// Whether point p is inside the polygon (even-odd rule).
bool InsidePolygon(const std::vector<TPointF>& corners, TPointF p);
