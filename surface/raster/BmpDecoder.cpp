/*
 * Checks the file header, has the DIB functions read the info header and pixels, then makes
 * all-zero alpha opaque.
 */
#include "surface/raster/BmpDecoder.h"

#include <string>

#include "surface/raster/DibDecoder.h"

namespace {
constexpr size_t kFileHeaderBytes = 14;  // "BM", file size, two reserved words, pixel offset
}  // namespace

bool IsBmp(const uint8_t* data, size_t size) {
  return data && size >= kFileHeaderBytes + 4 && data[0] == 'B' && data[1] == 'M';
}

TDecodedPixels DecodeBmp(const uint8_t* data, size_t size) {
  if (!IsBmp(data, size)) RefusePicture("BMP", "the file header is missing");
  const TDibInfo info = ReadDibInfo(data + kFileHeaderBytes, size - kFileHeaderBytes, "BMP", TDibUse::File);
  const uint32_t pixelsAt = ReadLE32(data + 10);
  // With a 40-byte info header the smallest offset is 54; staying below size leaves at least one
  // byte to decode.
  if (pixelsAt < kFileHeaderBytes + info.headerSize || pixelsAt >= size)
    RefusePicture("BMP", "the pixel data offset " + std::to_string(pixelsAt) + " lies outside the file");
  TDibPixels dib = DecodeDibPixels(info, data + pixelsAt, size - pixelsAt, "BMP");
  // Run-length pictures report no alpha channel, so their skipped pixels stay transparent.
  if (dib.alphaChannel && dib.alphaAllZero)
    for (uint32_t& p : dib.image.pixels) p |= 0xFF000000u;
  return std::move(dib.image);
}
