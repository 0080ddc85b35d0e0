#pragma once
// Icon files: the directory and the choice of one entry, bitmap entries (1, 4, 8, 24 or
// 32 bits per pixel with their AND mask) and PNG entries (handed to the PNG decoder).
//
// The entry shown is the one whose size is closest to 32 x 32, the desktop's standard
// icon size (distance |width - 32| + |height - 32|); among those, the one with the most
// colours (bits per pixel); then the larger; then the first in the directory. Sizes and
// colours are read from each entry's own header, not from the directory, and an entry
// whose header cannot be read or claims more than the picture limit is not a candidate.
//
// A 32-bit entry's alpha is its transparency unless it is 0 in every pixel; then, as for
// the other depths, the AND mask is (a set bit is transparent). An entry whose bytes end
// before its mask has none and is opaque.
#include <cstddef>
#include <cstdint>

#include "surface/raster/PictureDecoder.h"

// True for bytes starting with an icon directory header (reserved 0, type 1, entries).
bool IsIcon(const uint8_t* data, size_t size);

// Decodes the chosen entry; raises EPictureDecodeError.
TDecodedPixels DecodeIcon(const uint8_t* data, size_t size);

// Index in the directory of the entry DecodeIcon shows; raises EPictureDecodeError.
int ChooseIconEntry(const uint8_t* data, size_t size);
