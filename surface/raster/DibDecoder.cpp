#include "surface/raster/DibDecoder.h"

#include <algorithm>
#include <bit>
#include <string>

namespace {
enum : uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6 };
constexpr uint64_t kRlePixelsPerByte = 16384;

bool UsesBitFields(const TDibInfo& info) {
  return info.compression == kBitFields || info.compression == kAlphaBitFields;
}

bool ValidDepth(const TDibInfo& info) {
  const int b = info.bitCount;
  switch (info.compression) {
    case kRgb: return b == 1 || b == 2 || b == 4 || b == 8 || b == 16 || b == 24 || b == 32;
    case kRle8: return b == 8;
    case kRle4: return b == 4;
    case kBitFields:
    case kAlphaBitFields: return b == 16 || b == 32;
    default: return false;
  }
}

// One channel of a bit-field pixel, scaled to 8 bits.
struct TChannel {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  explicit TChannel(uint32_t m) : mask(m) {
    if (!m) return;
    shift = std::countr_zero(m);
    bits = std::bit_width(m >> shift);
  }
  uint32_t Value(uint32_t pixel) const {
    const uint32_t v = (pixel & mask) >> shift;
    if (bits == 0) return 0;
    if (bits >= 8) return (v >> (bits - 8)) & 0xFF;
    const uint32_t max = (1u << bits) - 1;
    return (std::min(v, max) * 255 + max / 2) / max;
  }
};

// Run-length encoded rows: pairs of (count, index) and escapes for end of line, end of
// picture, a jump and literal runs. Writing stops where the data ends.
void DecodeRle(const TDibInfo& info, const uint8_t* bits, size_t size, TDecodedPixels& out) {
  const bool four = info.compression == kRle4;
  const int w = info.width, h = info.height;
  auto colour = [&](uint32_t index) {
    return index < info.palette.size() ? info.palette[index] : 0xFF000000u;
  };
  int x = 0, row = 0;  // row counts in storage order; x stops at the row's end
  auto put = [&](uint32_t index) {
    if (x >= w) return;
    const int y = info.topDown ? row : h - 1 - row;
    out.pixels[size_t(y) * size_t(w) + size_t(x++)] = colour(index);
  };
  auto nibble = [four](uint8_t b, int i) { return four ? (i & 1 ? b & 15u : uint32_t(b >> 4)) : b; };
  size_t pos = 0;
  while (row < h && size - pos >= 2) {
    const uint8_t count = bits[pos], value = bits[pos + 1];
    pos += 2;
    if (count > 0) {  // a run of `count` pixels; RLE4 alternates the two nibbles
      for (int i = 0; i < count && x < w; ++i) put(nibble(value, i));
    } else if (value == 0) {  // end of line
      x = 0;
      ++row;
    } else if (value == 1) {  // end of picture
      break;
    } else if (value == 2) {  // jump right and down
      if (size - pos < 2) break;
      x = std::min(x + bits[pos], w);
      row += bits[pos + 1];
      pos += 2;
    } else {  // `value` literal pixels, padded to an even number of bytes
      const size_t bytes = four ? (size_t(value) + 1) / 2 : value;
      const size_t avail = std::min(bytes, size - pos);
      for (int i = 0; i < value && x < w; ++i) {
        const size_t at = four ? size_t(i) / 2 : size_t(i);
        if (at >= avail) break;
        put(nibble(bits[pos + at], i));
      }
      pos += std::min(bytes + (bytes & 1), size - pos);
    }
  }
}
}  // namespace

TDibInfo ReadDibInfo(const uint8_t* dib, size_t size, const char* format, TDibUse use) {
  if (size < 4) RefusePicture(format, "the file ends inside the bitmap header");
  TDibInfo info;
  info.headerSize = ReadLE32(dib);
  const bool core = info.headerSize == 12;  // 16-bit sizes, 3-byte palette entries
  const bool os2 = info.headerSize == 16 || info.headerSize == 64;
  if (!core && !os2 && info.headerSize != 40 && info.headerSize != 52 && info.headerSize != 56 &&
      info.headerSize != 108 && info.headerSize != 124)
    RefusePicture(format, "a bitmap header of " + std::to_string(info.headerSize) + " bytes is unknown");
  if (size < info.headerSize) RefusePicture(format, "the file ends inside the bitmap header");
  int64_t width, height;
  if (core) {
    width = ReadLE16(dib + 4);
    height = ReadLE16(dib + 6);
    info.bitCount = ReadLE16(dib + 10);
  } else {
    width = int32_t(ReadLE32(dib + 4));
    height = int32_t(ReadLE32(dib + 8));
    info.bitCount = ReadLE16(dib + 14);
    info.compression = info.headerSize >= 20 ? ReadLE32(dib + 16) : kRgb;
    if (os2 && info.compression > kRle4)  // OS/2's codes 3 and 4 are Huffman and RLE24
      RefusePicture(format, "OS/2 bitmap compression " + std::to_string(info.compression) + " is not supported");
  }
  info.topDown = height < 0;
  height = height < 0 ? -height : height;
  if (use == TDibUse::IconEntry) height /= 2;
  if (width <= 0 || height <= 0)
    RefusePicture(format, "the bitmap header claims a size of " + std::to_string(width) + " x " +
                              std::to_string(height));
  CheckPictureSize(format, uint64_t(width), uint64_t(height));
  info.width = int(width);
  info.height = int(height);
  if (!ValidDepth(info))
    RefusePicture(format, std::to_string(info.bitCount) + " bits per pixel with compression " +
                              std::to_string(info.compression) + " is not supported");

  // Colour masks: after a 40-byte header, else inside the header (alpha from 56 bytes on).
  uint64_t at = info.headerSize;
  if (UsesBitFields(info)) {
    if (info.headerSize == 40) {
      const int count = info.compression == kAlphaBitFields ? 4 : 3;
      if (size - at < uint64_t(count) * 4) RefusePicture(format, "the file ends inside the colour masks");
      for (int i = 0; i < count; ++i) info.masks[size_t(i)] = ReadLE32(dib + 40 + 4 * i);
      at += uint64_t(count) * 4;
    } else {
      for (int i = 0; i < 3; ++i) info.masks[size_t(i)] = ReadLE32(dib + 40 + 4 * i);
      if (info.headerSize >= 56) info.masks[3] = ReadLE32(dib + 52);
    }
  } else if (info.bitCount == 16) {
    info.masks = {0x7C00, 0x03E0, 0x001F, 0};
  } else if (info.bitCount == 32) {
    info.masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000u};
  }

  // The palette: as many entries as the header says are used, at most one per index.
  const uint32_t entryBytes = core ? 3 : 4;
  const uint64_t used = info.headerSize >= 36 ? ReadLE32(dib + 32) : 0;
  const uint64_t indexes = info.bitCount <= 8 ? uint64_t(1) << info.bitCount : 0;
  const uint64_t stored = used ? used : indexes;
  const uint64_t read = std::min(stored, indexes);
  if ((size - at) / entryBytes < read) RefusePicture(format, "the file ends inside the palette");
  info.palette.resize(size_t(read));
  for (size_t i = 0; i < info.palette.size(); ++i) {
    const uint8_t* e = dib + at + i * entryBytes;
    info.palette[i] = 0xFF000000u | uint32_t(e[2]) << 16 | uint32_t(e[1]) << 8 | e[0];
  }
  info.tableEnd = at + stored * entryBytes;
  return info;
}

uint64_t DibRowBytes(const TDibInfo& info) {
  return (uint64_t(info.width) * uint64_t(info.bitCount) + 31) / 32 * 4;
}

TDibPixels DecodeDibPixels(const TDibInfo& info, const uint8_t* bits, size_t size, const char* format) {
  TDibPixels out;
  const int w = info.width, h = info.height;
  if (info.compression == kRle8 || info.compression == kRle4) {
    // Run-length data may skip pixels, so it need not cover the picture; but encoders
    // write codes for every row, and data of less than a byte per 16384 pixels (a jump
    // covers 255 x 255 in 4 bytes) would make a picture of almost nothing but skipped
    // pixels: such a file is taken as damaged rather than given gigabytes of memory.
    if ((uint64_t(size) + 1) * kRlePixelsPerByte < uint64_t(w) * uint64_t(h))
      RefusePicture(format, "the run-length data is far too short for the " + std::to_string(w) + " x " +
                                std::to_string(h) + " pixels the header claims");
    out.image = AllocatePixels(w, h);
    DecodeRle(info, bits, size, out.image);
    return out;
  }
  // Every row must be there; the last may lack its padding.
  const uint64_t stride = DibRowBytes(info);
  const uint64_t lastRow = (uint64_t(w) * uint64_t(info.bitCount) + 7) / 8;
  if (size < stride * uint64_t(h - 1) + lastRow)
    RefusePicture(format, "the pixel rows end before the picture does");

  out.image = AllocatePixels(w, h);
  const int depth = info.bitCount;
  const TChannel red(info.masks[0]), green(info.masks[1]), blue(info.masks[2]), alpha(info.masks[3]);
  out.alphaChannel = depth >= 16 && info.masks[3] != 0;
  uint32_t alphaSeen = 0;
  auto colour = [&](uint32_t index) {
    return index < info.palette.size() ? info.palette[index] : 0xFF000000u;
  };
  for (int r = 0; r < h; ++r) {
    const uint8_t* src = bits + uint64_t(r) * stride;
    const int y = info.topDown ? r : h - 1 - r;
    uint32_t* dest = out.image.pixels.data() + size_t(y) * size_t(w);
    for (int x = 0; x < w; ++x) {
      uint32_t p;
      if (depth <= 8) {
        const int perByte = 8 / depth;
        const uint8_t b = src[x / perByte];
        const int shift = 8 - depth * (x % perByte + 1);
        p = colour((b >> shift) & ((1u << depth) - 1));
      } else if (depth == 24) {
        const uint8_t* s = src + size_t(x) * 3;
        p = 0xFF000000u | uint32_t(s[2]) << 16 | uint32_t(s[1]) << 8 | s[0];
      } else {
        const uint32_t v = depth == 16 ? ReadLE16(src + size_t(x) * 2) : ReadLE32(src + size_t(x) * 4);
        const uint32_t a = out.alphaChannel ? alpha.Value(v) : 0xFF;
        alphaSeen |= a;
        p = a << 24 | red.Value(v) << 16 | green.Value(v) << 8 | blue.Value(v);
      }
      dest[x] = p;
    }
  }
  out.alphaAllZero = alphaSeen == 0;
  return out;
}
