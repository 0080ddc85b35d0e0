#include "surface/raster/PictureImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "surface/canvas/Canvas.h"
#include "surface/raster/Blit.h"
#include "surface/raster/GifDecoder.h"

namespace {
struct RWopsCloser {
  void operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }
};
struct SurfaceFreer {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using RWopsPtr = std::unique_ptr<SDL_RWops, RWopsCloser>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFreer>;

// A few header bytes can claim gigapixels (a GIF of 41 bytes saying 33641 x 17922);
// converting such a picture would exhaust memory, and no control could show it.
constexpr int64_t kMaxPixels = int64_t(8192) * 8192;

uint32_t LE32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t LE16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t BE32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// Whether the sizes a BMP or PNG header claims can be decoded. SDL_image reads every
// claimed row of an uncompressed BMP before it notices that the file ends (seconds for
// a 78-byte file claiming 4 x 23 million pixels); such a file is damaged, so it is
// refused at once, as are pictures beyond kMaxPixels.
bool PlausibleSize(const uint8_t* d, size_t size) {
  if (size >= 26 && d[0] == 'B' && d[1] == 'M') {
    const uint32_t infoSize = LE32(d + 14);
    int64_t w, h;
    uint32_t bits, compression = 0;
    if (infoSize == 12) {
      w = LE16(d + 18);
      h = LE16(d + 20);
      bits = LE16(d + 24);
    } else {
      if (size < 34) return false;
      w = int32_t(LE32(d + 18));
      h = int32_t(LE32(d + 22));
      bits = LE16(d + 28);
      compression = LE32(d + 30);
    }
    w = w < 0 ? -w : w;
    h = h < 0 ? -h : h;
    if (w * h > kMaxPixels) return false;
    if (compression == 0 || compression == 3) {  // uncompressed rows (BI_RGB, BI_BITFIELDS)
      const int64_t stride = (w * bits + 31) / 32 * 4;
      if (int64_t(LE32(d + 10)) + stride * h > int64_t(size)) return false;
    }
    return true;
  }
  if (size >= 24 && d[0] == 0x89 && d[1] == 'P' && d[2] == 'N' && d[3] == 'G')
    return int64_t(BE32(d + 16)) * BE32(d + 20) <= kMaxPixels;
  return true;
}

// The formats besides GIF that a picture file may have; anything else is not a picture.
const char* PictureType(SDL_RWops* rw) {
  if (IMG_isICO(rw)) return "ICO";
  if (IMG_isBMP(rw)) return "BMP";
  if (IMG_isJPG(rw)) return "JPG";
  if (IMG_isPNG(rw)) return "PNG";
  return nullptr;
}
}  // namespace

std::unique_ptr<TPictureImage> TPictureImage::Decode(const uint8_t* data, size_t size) {
  if (!data || size == 0 || size > size_t(INT_MAX)) return nullptr;
  if (IsGif(data, size)) {
    GifImage gif;
    try {
      if (!DecodeGifFirstImage(data, size, kMaxPixels, gif)) return nullptr;
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
    return std::make_unique<TPictureImage>(gif.width, gif.height, std::move(gif.pixels));
  }
  if (!PlausibleSize(data, size)) return nullptr;
  RWopsPtr rw(SDL_RWFromConstMem(data, int(size)));
  if (!rw) return nullptr;
  const char* type = PictureType(rw.get());
  if (!type) return nullptr;
  SurfacePtr decoded(IMG_LoadTyped_RW(rw.get(), 0, type));
  if (!decoded || decoded->w <= 0 || decoded->h <= 0) return nullptr;
  if (int64_t(decoded->w) * decoded->h > kMaxPixels) return nullptr;
  // Converting also turns a colour key into alpha.
  SurfacePtr argb(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  if (!argb) return nullptr;

  const int w = argb->w, h = argb->h;
  std::vector<uint32_t> pixels;
  try {
    pixels.resize(size_t(w) * size_t(h));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  if (SDL_LockSurface(argb.get()) != 0) return nullptr;
  for (int y = 0; y < h; ++y)
    std::memcpy(pixels.data() + size_t(y) * size_t(w),
                static_cast<const uint8_t*>(argb->pixels) + size_t(y) * size_t(argb->pitch),
                size_t(w) * 4);
  SDL_UnlockSurface(argb.get());
  return std::make_unique<TPictureImage>(w, h, std::move(pixels));
}

TPictureImage::TPictureImage(int width, int height, std::vector<uint32_t> argb)
    : width_(width), height_(height), pixels_(std::move(argb)) {
  if (width_ < 0 || height_ < 0 || pixels_.size() != size_t(width_) * size_t(height_)) {
    width_ = height_ = 0;
    pixels_.clear();
  }
  himetricWidth_ = MulDiv(width_, 2540, ScreenPixelsPerInch);
  himetricHeight_ = MulDiv(height_, 2540, ScreenPixelsPerInch);
  opaque_ = std::all_of(pixels_.begin(), pixels_.end(),
                        [](uint32_t p) { return (p >> 24) == 0xFF; });
}

namespace {
// MulDiv(a, b, c), knowing that the answer is 0 when a is 0 and b when a is c (c not 0).
int ScaleEdge(int a, int b, int c) { return a == 0 ? 0 : a == c ? b : MulDiv(a, b, c); }
}  // namespace

void TPictureImage::Render(HDC dc, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc,
                           int cySrc) const {
  const int hmW = HimetricWidth(), hmH = HimetricHeight();
  if (!dc || width_ == 0 || height_ == 0 || hmW == 0 || hmH == 0) return;
  // Source edges in pixels; HIMETRIC y grows upwards from the bottom edge, pixel rows
  // grow downwards from the top.
  const int x0 = ScaleEdge(xSrc, width_, hmW);
  const int x1 = ScaleEdge(xSrc + cxSrc, width_, hmW);
  const int y0 = height_ - ScaleEdge(ySrc, height_, hmH);
  const int y1 = height_ - ScaleEdge(ySrc + cySrc, height_, hmH);
  // (x, y) shows source edge (x0, y0), (x + cx, y + cy) shows (x1, y1); StretchBlit
  // mirrors wherever an extent is negative.
  PixelSource src{pixels_.data(), width_, height_, width_, opaque_};
  StretchBlit(dc, TRect{x, y, x + cx, y + cy}, src, x0, y0, x1 - x0, y1 - y0, BlitMode::Alpha);
}

void TPictureImage::Draw(HDC dc, const TRect& rect) const {
  Render(dc, rect.Left, rect.Bottom, rect.Width(), -rect.Height(), 0, 0, HimetricWidth(),
         HimetricHeight());
}
