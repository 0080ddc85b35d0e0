/*
 * Keeps a pixel array, its two sizes and a canvas made on demand in step. SetSize and Assign
 * replace sizes and pixels together, then reset an existing canvas and call Changed last. SetPixel
 * and Fill write alpha 255, while Assign copies the stored alpha as it is.
 */
#include "surface/raster/Bitmap.h"

#include <png.h>

#include <bit>

#include "surface/canvas/Canvas.h"
#include "surface/raster/Blit.h"

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int width, int height) { SetSize(width, height); }

TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int width, int height) {
  // Negative sizes become 0 before the casts to size_t, which would turn them into huge counts:
  // (-5, 10) gives an empty 0 x 10 bitmap.
  width = std::max(width, 0);
  height = std::max(height, 0);
  width_ = width;
  height_ = height;
  pixels_.assign(size_t(width) * size_t(height), ToPixel(clWhite));
  // A device context bound to the old size would clip wrongly.
  if (canvas_) static_cast<TBitmapCanvas&>(*canvas_).Reset();
  Changed();
}

TCanvas& TBitmap::Canvas() {
  if (!canvas_) canvas_ = std::make_unique<TBitmapCanvas>(*this);
  return *canvas_;
}

TColor TBitmap::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return clNone;
  return ToColor(pixels_[size_t(y) * size_t(width_) + size_t(x)]);
}

void TBitmap::SetPixel(int x, int y, TColor color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  // ColorToRGB comes first because ToPixel only reorders bytes: red 0x0000FF becomes 0xFFFF0000.
  pixels_[size_t(y) * size_t(width_) + size_t(x)] = ToPixel(ColorToRGB(color));
}

void TBitmap::Fill(TColor color) { std::fill(pixels_.begin(), pixels_.end(), ToPixel(ColorToRGB(color))); }

bool TBitmap::SaveToPNG(const std::string& path) const {
  if (Empty()) return false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width_);
  image.height = png_uint_32(height_);
  // 0xAARRGGBB pixels are the bytes B, G, R, A on a little-endian machine.
  image.format = std::endian::native == std::endian::little ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
  return png_image_write_to_file(&image, path.c_str(), 0, pixels_.data(), png_int_32(width_) * 4,
                                 nullptr) != 0;
}

void TBitmap::Draw(TCanvas& canvas, const TRect& rect) {
  if (Empty()) return;
  PixelSource src{pixels_.data(), width_, height_, width_};
  // Opaque mode ignores stored alpha; a reversed rect mirrors the picture.
  StretchBlit(canvas.Handle(), rect, src, 0, 0, width_, height_, BlitMode::Opaque);
}

void TBitmap::Assign(const TPersistent* source) {
  auto* other = dynamic_cast<const TBitmap*>(source);
  // A null or non-bitmap source leaves this bitmap unchanged, without a Changed call.
  if (!other || other == this) return;
  width_ = other->width_;
  height_ = other->height_;
  pixels_ = other->pixels_;
  if (canvas_) static_cast<TBitmapCanvas&>(*canvas_).Reset();
  Changed();
}
