#pragma once
// The stored form of an image list's pictures (its "Bitmap" in form data): two
// Windows bitmap files one after the other, each a 14-byte file header, a 40-byte
// info header and rows stored bottom-up, each padded to a multiple of 4 bytes:
//
//   1. the colours: the images side by side, Count * Width x Height pixels at
//      24 bits per pixel (blue, green, red), no colour table;
//   2. the mask: the same size at 1 bit per pixel, most significant bit first,
//      with the colour table black, white; a set (white) bit is transparent.
//
// Either file opens in any picture viewer. A pixel is stored as transparent when its
// alpha is below 128, so partial transparency is not kept; every pixel keeps its
// colour, transparent ones too, and reading what was written gives back the same
// pixels and, written again, the same bytes.
#include "surface/core/Streams.h"
#include "surface/raster/ImageList.h"

// Writes the list's images at the stream's position (a list without images: two
// bitmaps 0 pixels wide).
void WriteImageListBitmap(const TImageList& list, TStream& out);

// Replaces the list's images with those of the stored bitmaps read from the stream's
// position to its end. EReadError, leaving the list as it was, when the bytes are not
// two such bitmaps of the list's height and a multiple of its width.
void ReadImageListBitmap(TImageList& list, TStream& in);
