#pragma once
// The first image of a GIF file, decoded by our own code.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "surface/raster/PictureDecoder.h"

// True for bytes starting with the GIF signature.
bool IsGif(const uint8_t* data, size_t size);

// Decodes the first image, at its own size (not the logical screen's); the transparent
// index has alpha 0. Image data that ends early or holds an impossible code leaves the
// pixels not yet decoded transparent, as viewers show a damaged GIF. Raises
// EPictureDecodeError when there is no image or its size is beyond the limit.
TDecodedPixels DecodeGif(const uint8_t* data, size_t size);
