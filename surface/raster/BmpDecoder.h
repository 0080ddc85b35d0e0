#pragma once
// BMP files: the file header, then a device-independent bitmap (see DibDecoder.h). A
// 32-bit bitmap's fourth byte is its alpha unless it is 0 in every pixel, as it is in
// files whose writers leave that byte unused.
#include <cstddef>
#include <cstdint>

#include "surface/raster/PictureDecoder.h"

// True for bytes starting with "BM" and long enough for the file and info headers' sizes.
bool IsBmp(const uint8_t* data, size_t size);

// Decodes the whole file; raises EPictureDecodeError.
TDecodedPixels DecodeBmp(const uint8_t* data, size_t size);
