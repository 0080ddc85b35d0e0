#pragma once
// JPEG files, decoded by libjpeg-turbo: baseline and progressive, grey, colour, and
// CMYK or YCCK converted to RGB (inverted as Adobe writes it when the Adobe marker is
// there). The library's errors and warnings are never printed; an error becomes the
// reason of the refusal, and a file that ends early shows what was decoded.
#include <cstddef>
#include <cstdint>

#include "surface/raster/PictureDecoder.h"

// True for bytes starting with a JPEG start-of-image marker.
bool IsJpeg(const uint8_t* data, size_t size);

// Decodes the whole file; raises EPictureDecodeError.
TDecodedPixels DecodeJpeg(const uint8_t* data, size_t size);
