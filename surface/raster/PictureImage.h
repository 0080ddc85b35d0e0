#pragma once
// A decoded picture file (icon, bitmap, GIF first image, JPEG, PNG): its pixels
// with alpha, its size in pixels and in HIMETRIC units (hundredths of a
// millimetre, converted at 96 pixels per inch), and scaled drawing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "surface/core/Export.h"
#include "surface/gdi/DeviceContext.h"

class HTM_API TPictureImage {
 public:
  // Decodes a whole picture file held in memory. Null when the bytes are no picture, are
  // damaged, claim more than 8192 x 8192 pixels or more than their data can hold, or when
  // memory for the pixels runs out; then *whyNot (when given) says which, in words.
  static std::unique_ptr<TPictureImage> Decode(const uint8_t* data, size_t size,
                                               std::string* whyNot = nullptr);

  TPictureImage(int width, int height, std::vector<uint32_t> argb);

  int Width() const { return width_; }    // pixels
  int Height() const { return height_; }  // pixels
  int HimetricWidth() const { return himetricWidth_; }    // MulDiv(Width, 2540, 96)
  int HimetricHeight() const { return himetricHeight_; }
  const std::vector<uint32_t>& Pixels() const { return pixels_; }  // 0xAARRGGBB, top-down

  // Renders the source rectangle (HIMETRIC; y counts upwards from the picture's bottom
  // edge) into the destination (x, y, cx, cy) on dc, blending by alpha. A negative cy
  // makes y the bottom edge of the destination, so that
  // Render(dc, r.Left, r.Bottom, r.Width(), -r.Height(), 0, 0, hmWidth, hmHeight)
  // draws the whole picture upright, filling r.
  void Render(HDC dc, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc,
              int cySrc) const;
  // The whole picture scaled into rect, upright.
  void Draw(HDC dc, const TRect& rect) const;

 private:
  int width_;
  int height_;
  std::vector<uint32_t> pixels_;
  int himetricWidth_ = 0;
  int himetricHeight_ = 0;
  bool opaque_ = false;  // every pixel has alpha 255
};
