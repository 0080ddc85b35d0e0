// Picture files from outside through the real decoders (icon, BMP, GIF, JPEG, PNG),
// then drawn scaled into a small bitmap. A result must be whole and within the size
// limit; a refusal must say why.
#include <cstddef>
#include <cstdint>
#include <string>

#include "surface/canvas/Canvas.h"
#include "surface/raster/Bitmap.h"
#include "surface/raster/PictureDecoder.h"
#include "surface/raster/PictureImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string why;
  auto picture = TPictureImage::Decode(data, size, &why);
  if (!picture) {
    if (why.empty()) __builtin_trap();
    return 0;
  }
  const int w = picture->Width(), h = picture->Height();
  if (w <= 0 || h <= 0 || !WithinPictureLimit(uint64_t(w), uint64_t(h)) ||
      picture->Pixels().size() != size_t(w) * size_t(h))
    __builtin_trap();
  static TBitmap target(24, 16);
  HDC dc = CreateBitmapDC(&target);
  picture->Draw(dc, TRect{-3, 2, 20, 15});
  DeleteDC(dc);
  return 0;
}
