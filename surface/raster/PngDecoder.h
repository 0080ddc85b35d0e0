#pragma once
// PNG files (also the PNG entries of icons), decoded by libpng row by row with its
// transformations: every colour type and bit depth, transparency chunks and
// interlacing, to 8 bits per channel with alpha. (libpng's simplified API, the
// png_image functions, gives wrong pixels for interlaced 16-bit files in libpng 1.6.39.)
// libpng's errors and warnings are never printed; an error becomes the reason of the
// refusal.
#include <cstddef>
#include <cstdint>

#include "surface/raster/PictureDecoder.h"

// What the header chunk (IHDR) says.
struct TPngHeader {
  uint32_t width = 0;
  uint32_t height = 0;
  int bitDepth = 0;
  int colourType = 0;
  int bitsPerPixel = 0;  // bit depth times channels
};

// True for bytes starting with the PNG signature.
bool IsPng(const uint8_t* data, size_t size);

// Reads the header chunk and checks the claimed size; raises EPictureDecodeError.
TPngHeader ReadPngHeader(const uint8_t* data, size_t size);

// Decodes the whole file; raises EPictureDecodeError.
TDecodedPixels DecodePng(const uint8_t* data, size_t size);
