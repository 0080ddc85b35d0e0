#pragma once
// A 32-bit bitmap: pixels 0xAARRGGBB, rows top-down. A new bitmap is white and opaque.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "surface/canvas/Graphic.h"
#include "surface/core/Colors.h"
#include "surface/core/Export.h"

class HTM_API TBitmap : public TGraphic {
 public:
  TBitmap();
  TBitmap(int width, int height);
  ~TBitmap() override;

  void SetSize(int width, int height);  // the whole bitmap becomes white
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void SetWidth(int w) override { SetSize(w, height_); }
  void SetHeight(int h) override { SetSize(width_, h); }
  bool Empty() const override { return width_ == 0 || height_ == 0; }

  // The bitmap's own canvas, created on first use, drawing on the whole bitmap.
  TCanvas& Canvas();

  uint32_t* Scanline(int y) { return pixels_.data() + size_t(y) * size_t(width_); }
  const uint32_t* Scanline(int y) const { return pixels_.data() + size_t(y) * size_t(width_); }
  uint32_t* Bits() { return pixels_.data(); }
  const uint32_t* Bits() const { return pixels_.data(); }

  // Pixel colour as TColor (0x00BBGGRR); outside the bitmap reads clNone.
  TColor Pixel(int x, int y) const;
  void SetPixel(int x, int y, TColor color);
  void Fill(TColor color);

  // Writes the bitmap as a PNG file; false on failure.
  bool SaveToPNG(const std::string& path) const;

  // Scaled copy of the whole bitmap into rect.
  void Draw(TCanvas& canvas, const TRect& rect) override;
  void Assign(const TPersistent* source) override;

  static constexpr uint32_t ToPixel(TColor rgb) {
    return 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
  }
  static constexpr TColor ToColor(uint32_t pixel) {
    return ((pixel >> 16) & 0xFF) | (pixel & 0xFF00) | ((pixel & 0xFF) << 16);
  }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> pixels_;
  std::unique_ptr<TCanvas> canvas_;
};
