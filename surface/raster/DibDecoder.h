#pragma once
// Device-independent bitmaps, the pixel part that BMP files and the bitmap entries of
// icons share: the info header (every version from the 12-byte core header to the
// 124-byte fifth), colour masks and palette, and rows at 1, 2, 4, 8, 16, 24 or 32 bits
// per pixel, uncompressed, with bit fields or run-length encoded (RLE8, RLE4).
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "surface/raster/PictureDecoder.h"

enum class TDibUse {
  File,       // a BMP file: the header's height is the picture's
  IconEntry,  // an icon entry: the header's height counts the AND mask's rows too
};

struct TDibInfo {
  uint32_t headerSize = 0;
  int width = 0;
  int height = 0;  // rows of the colour image
  bool topDown = false;
  int bitCount = 0;
  uint32_t compression = 0;
  std::array<uint32_t, 4> masks{};  // red, green, blue, alpha of 16- and 32-bit pixels
  std::vector<uint32_t> palette;    // opaque 0xFFRRGGBB
  uint64_t tableEnd = 0;            // bytes of header, masks and palette, from the header on
};

// Reads the header at dib (size bytes to the end of the data), its masks and palette, and
// checks the claimed size against the limit; raises EPictureDecodeError.
TDibInfo ReadDibInfo(const uint8_t* dib, size_t size, const char* format, TDibUse use);

// Bytes of one stored row of colour pixels (rows are padded to 4 bytes).
uint64_t DibRowBytes(const TDibInfo& info);

struct TDibPixels {
  TDecodedPixels image;
  bool alphaChannel = false;  // 32-bit pixels, or bit fields with an alpha mask
  bool alphaAllZero = true;   // every stored alpha is 0 (only when alphaChannel)
};

// Decodes the colour pixels stored at bits (size bytes to the end of the data). Pixels
// without an alpha channel are opaque; those with one keep the stored alpha, which the
// caller overrides where it is all zero. Pixels that run-length data skips or never
// reaches are transparent, but data of less than a byte per 16384 pixels is refused;
// uncompressed rows must all be there.
TDibPixels DecodeDibPixels(const TDibInfo& info, const uint8_t* bits, size_t size, const char* format);
