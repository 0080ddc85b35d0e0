#include "surface/raster/Bitmap.h"

#include <SDL.h>
#include <SDL_image.h>

#include "surface/canvas/Canvas.h"
#include "surface/raster/Blit.h"

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int width, int height) { SetSize(width, height); }

TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int width, int height) {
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
  pixels_[size_t(y) * size_t(width_) + size_t(x)] = ToPixel(ColorToRGB(color));
}

void TBitmap::Fill(TColor color) { std::fill(pixels_.begin(), pixels_.end(), ToPixel(ColorToRGB(color))); }

bool TBitmap::SaveToPNG(const std::string& path) const {
  if (Empty()) return false;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(pixels_.data()), width_, height_, 32, width_ * 4,
      SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return false;
  bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
  SDL_FreeSurface(surface);
  return ok;
}

void TBitmap::Draw(TCanvas& canvas, const TRect& rect) {
  if (Empty()) return;
  PixelSource src{pixels_.data(), width_, height_, width_};
  StretchBlit(canvas.Handle(), rect, src, 0, 0, width_, height_, BlitMode::Opaque);
}

void TBitmap::Assign(const TPersistent* source) {
  auto* other = dynamic_cast<const TBitmap*>(source);
  if (!other || other == this) return;
  width_ = other->width_;
  height_ = other->height_;
  pixels_ = other->pixels_;
  if (canvas_) static_cast<TBitmapCanvas&>(*canvas_).Reset();
  Changed();
}
