#include "PictureContainer/GifFrames.h"

#include <cstring>

namespace {
// Unsigned 16-bit little-endian value at offset; a byte past the end reads as 0.
uint16_t ReadWordAt(const uint8_t* data, size_t size, size_t offset) {
  unsigned lo = offset < size ? data[offset] : 0;
  unsigned hi = offset + 1 < size ? data[offset + 1] : 0;
  return uint16_t(lo | (hi << 8));
}

// The next position at or after `from` that carries a frame marker; size when none.
size_t NextMarker(const uint8_t* data, size_t size, size_t from) {
  while (from < size) {
    const void* hit = std::memchr(data + from, 0x21, size - from);
    if (!hit) return size;
    size_t p = size_t(static_cast<const uint8_t*>(hit) - data);
    if (IsGifFrameMarker(data, size, p)) return p;
    from = p + 1;
  }
  return size;
}
}  // namespace

bool HasGIFSignature(const uint8_t* data, size_t size) {
  return size >= 5 && std::memcmp(data, "GIF8", 4) == 0;
}

bool IsGifFrameMarker(const uint8_t* data, size_t size, size_t p) {
  return p < size && data[p] == 0x21 && p + 9 < size && data[p + 1] == 0xF9 &&
         data[p + 2] == 0x04 && data[p + 8] == 0x2C;
}

int CountGifFrameMarkers(const uint8_t* data, size_t size) {
  int count = 0;
  for (size_t p = NextMarker(data, size, 0); p < size; p = NextMarker(data, size, p + 1)) ++count;
  return count;
}

TGifFrameSelection GifFrameSelection(const uint8_t* data, size_t size, int frame) {
  TGifFrameSelection result;
  result.screenWidth = ReadWordAt(data, size, 6);
  result.screenHeight = ReadWordAt(data, size, 8);
  result.bytes.reserve(size);

  // Byte by byte this is: at each marker, when frame = n take the offsets, then
  // n := n + 1 and dropping := (frame >= n); keep each byte while not dropping.
  // Here whole runs between markers are copied or skipped at once.
  int n = 1;
  bool dropping = false;
  size_t runStart = 0;
  for (size_t p = NextMarker(data, size, 0); p < size; p = NextMarker(data, size, p + 1)) {
    if (!dropping) result.bytes.insert(result.bytes.end(), data + runStart, data + p);
    runStart = p;
    if (frame == n) {
      result.frameLeft = ReadWordAt(data, size, p + 9);
      result.frameTop = ReadWordAt(data, size, p + 11);
    }
    n += 1;
    dropping = frame >= n;
  }
  if (!dropping) result.bytes.insert(result.bytes.end(), data + runStart, data + size);
  return result;
}
