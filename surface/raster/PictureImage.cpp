#include "surface/raster/PictureImage.h"

#include <algorithm>
#include <climits>
#include <new>

#include "surface/canvas/Canvas.h"
#include "surface/raster/Blit.h"
#include "surface/raster/BmpDecoder.h"
#include "surface/raster/GifDecoder.h"
#include "surface/raster/IconDecoder.h"
#include "surface/raster/JpegDecoder.h"
#include "surface/raster/PngDecoder.h"

namespace {
// The decoder for the format the bytes begin with; each checks its header's claimed
// size before it asks for pixel memory or hands the bytes to a library.
TDecodedPixels DecodeAnyFormat(const uint8_t* data, size_t size) {
  if (IsGif(data, size)) return DecodeGif(data, size);
  if (IsIcon(data, size)) return DecodeIcon(data, size);
  if (IsBmp(data, size)) return DecodeBmp(data, size);
  if (IsJpeg(data, size)) return DecodeJpeg(data, size);
  if (IsPng(data, size)) return DecodePng(data, size);
  throw EPictureDecodeError("the bytes are no icon, BMP, GIF, JPEG or PNG file");
}
}  // namespace

std::unique_ptr<TPictureImage> TPictureImage::Decode(const uint8_t* data, size_t size,
                                                     std::string* whyNot) {
  std::string reason;
  try {
    if (!data || size == 0) throw EPictureDecodeError("there are no bytes");
    if (size > size_t(INT_MAX)) throw EPictureDecodeError("the file is larger than 2 GB");
    TDecodedPixels decoded = DecodeAnyFormat(data, size);
    return std::make_unique<TPictureImage>(decoded.width, decoded.height, std::move(decoded.pixels));
  } catch (const EPictureDecodeError& e) {
    reason = e.what();
  } catch (const std::bad_alloc&) {
    reason = "there is not enough memory for its pixels";
  }
  if (whyNot) *whyNot = reason;
  return nullptr;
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
