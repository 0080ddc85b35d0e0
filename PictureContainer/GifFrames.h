#pragma once
// GIF frames found by their marker: a graphic control extension (0x21 0xF9,
// block size 4, four data bytes, terminator) directly followed by an image
// descriptor (0x2C). Every byte position is tested, also inside image data.
#include <cstddef>
#include <cstdint>
#include <vector>

// True when the first four of at least five bytes are "GIF8".
bool HasGIFSignature(const uint8_t* data, size_t size);

// True when a frame starts at position p (from 0).
bool IsGifFrameMarker(const uint8_t* data, size_t size, size_t p);

// Number of positions that carry a frame marker.
int CountGifFrameMarkers(const uint8_t* data, size_t size);

// The bytes the decoder is given to show frame `frame` (from 1) first, and the
// offsets of that frame's image descriptor inside the logical screen.
struct TGifFrameSelection {
  std::vector<uint8_t> bytes;
  uint16_t screenWidth = 0;
  uint16_t screenHeight = 0;
  uint16_t frameLeft = 0;
  uint16_t frameTop = 0;
};

// Drops every byte from frame 1's marker up to (not including) frame `frame`'s
// marker; the header before frame 1 and everything from frame `frame` on stay.
// With frame at 1 or below nothing is dropped. Values whose bytes lie past the
// end of data read as 0.
TGifFrameSelection GifFrameSelection(const uint8_t* data, size_t size, int frame);
