#include "surface/raster/GifDecoder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace {
// Bounds-checked reading of the file's bytes.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Has(size_t n) const { return size_ - pos_ >= n; }
  size_t Left() const { return size_ - pos_; }
  uint8_t U8() { return data_[pos_++]; }
  uint16_t U16() {
    uint16_t v = uint16_t(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
  }
  const uint8_t* Here() const { return data_ + pos_; }
  void Skip(size_t n) { pos_ += n; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

using Palette = std::array<uint32_t, 256>;

// Reads a colour table of `count` entries into opaque pixels; false when cut short.
bool ReadPalette(Reader& in, int count, Palette& palette) {
  if (!in.Has(size_t(count) * 3)) return false;
  palette.fill(0xFF000000u);
  for (int i = 0; i < count; ++i) {
    uint32_t r = in.U8(), g = in.U8(), b = in.U8();
    palette[size_t(i)] = 0xFF000000u | (r << 16) | (g << 8) | b;
  }
  return true;
}

// Skips data sub-blocks up to and including the terminator (or the end of the file).
void SkipSubBlocks(Reader& in) {
  while (in.Has(1)) {
    uint8_t n = in.U8();
    if (n == 0) return;
    in.Skip(std::min<size_t>(n, in.Left()));
  }
}

// The concatenated data of the sub-blocks that follow.
std::vector<uint8_t> ReadSubBlocks(Reader& in) {
  std::vector<uint8_t> data;
  while (in.Has(1)) {
    uint8_t n = in.U8();
    if (n == 0) break;
    size_t take = std::min<size_t>(n, in.Left());
    data.insert(data.end(), in.Here(), in.Here() + take);
    in.Skip(take);
  }
  return data;
}

// Variable-width LZW decoding into `indexes` (already sized); stops at the end code, at
// the end of the data, at an impossible code or when every pixel has its index.
// Returns the number of indexes written.
size_t LzwDecode(const std::vector<uint8_t>& data, int minCodeSize, std::vector<uint8_t>& indexes) {
  constexpr int kMaxCodes = 4096;
  const int clear = 1 << minCodeSize, end = clear + 1;
  std::array<uint16_t, kMaxCodes> prefix{};
  std::array<uint8_t, kMaxCodes> suffix{};
  std::array<uint8_t, kMaxCodes + 1> stack{};
  for (int i = 0; i < clear; ++i) suffix[size_t(i)] = uint8_t(i);

  int codeSize = minCodeSize + 1, next = end + 1, old = -1;
  uint8_t first = 0;
  size_t bytePos = 0, out = 0;
  uint32_t acc = 0;  // bits read ahead, least significant first
  int bits = 0;
  while (out < indexes.size()) {
    while (bits < codeSize && bytePos < data.size()) {
      acc |= uint32_t(data[bytePos++]) << bits;
      bits += 8;
    }
    if (bits < codeSize) break;
    int code = int(acc & ((1u << codeSize) - 1));
    acc >>= codeSize;
    bits -= codeSize;
    if (code == clear) {
      codeSize = minCodeSize + 1;
      next = end + 1;
      old = -1;
      continue;
    }
    if (code == end) break;
    if (old < 0) {
      if (code >= clear) break;  // the first code after a clear must be a literal
      indexes[out++] = uint8_t(code);
      old = code;
      first = uint8_t(code);
      continue;
    }
    const int in = code;
    size_t depth = 0;
    if (code == next && next < kMaxCodes) {
      stack[depth++] = first;  // the code being defined: old's string plus its first index
      code = old;
    } else if (code >= next) {
      break;
    }
    while (code >= clear) {
      stack[depth++] = suffix[size_t(code)];
      code = prefix[size_t(code)];
    }
    first = uint8_t(code);
    stack[depth++] = first;
    while (depth > 0 && out < indexes.size()) indexes[out++] = stack[--depth];
    if (next < kMaxCodes) {
      prefix[size_t(next)] = uint16_t(old);
      suffix[size_t(next)] = first;
      ++next;
      if (next == (1 << codeSize) && codeSize < 12) ++codeSize;
    }
    old = in;
  }
  return out;
}

// The image row that the n-th decoded row of an interlaced image belongs to.
int InterlacedRow(int n, int height) {
  static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    int rows = kStart[pass] < height ? (height - kStart[pass] + kStep[pass] - 1) / kStep[pass] : 0;
    if (n < rows) return kStart[pass] + n * kStep[pass];
    n -= rows;
  }
  return height - 1;
}
}  // namespace

bool IsGif(const uint8_t* data, size_t size) {
  return data && size >= 6 && std::memcmp(data, "GIF8", 4) == 0 &&
         (data[4] == '7' || data[4] == '9') && data[5] == 'a';
}

TDecodedPixels DecodeGif(const uint8_t* data, size_t size) {
  if (!IsGif(data, size)) RefusePicture("GIF", "the signature is missing");
  Reader in(data, size);
  in.Skip(6);
  if (!in.Has(7)) RefusePicture("GIF", "the file ends inside the logical screen descriptor");
  in.U16();  // logical screen width and height: the image keeps its own size
  in.U16();
  const uint8_t screenFlags = in.U8();
  in.Skip(2);  // background index, aspect ratio
  Palette global;
  global.fill(0xFF000000u);
  if ((screenFlags & 0x80) && !ReadPalette(in, 2 << (screenFlags & 7), global))
    RefusePicture("GIF", "the file ends inside the global colour table");

  int transparent = -1;
  while (in.Has(1)) {
    const uint8_t block = in.U8();
    if (block == 0x21) {  // extension
      if (!in.Has(1)) break;
      const uint8_t label = in.U8();
      if (label == 0xF9 && in.Has(5) && in.Here()[0] >= 4) {
        const uint8_t* gce = in.Here();
        transparent = (gce[1] & 1) ? gce[4] : -1;
      }
      SkipSubBlocks(in);
    } else if (block == 0x2C) {  // image descriptor
      if (!in.Has(9)) RefusePicture("GIF", "the file ends inside the image descriptor");
      in.U16();  // left and top within the logical screen
      in.U16();
      const int w = in.U16(), h = in.U16();
      const uint8_t flags = in.U8();
      CheckPictureSize("GIF", uint64_t(w), uint64_t(h));
      Palette palette = global;
      if ((flags & 0x80) && !ReadPalette(in, 2 << (flags & 7), palette))
        RefusePicture("GIF", "the file ends inside the local colour table");
      if (!in.Has(1)) RefusePicture("GIF", "the file ends before the image data");
      const int minCodeSize = in.U8();
      if (minCodeSize < 1 || minCodeSize > 8)  // indexes are bytes
        RefusePicture("GIF", "an LZW code size of " + std::to_string(minCodeSize) + " is not possible");
      const std::vector<uint8_t> lzw = ReadSubBlocks(in);
      // A code has at least 2 bits and stands for at most 4096 indexes.
      if ((uint64_t(lzw.size()) + 1) * 4 * 4096 < uint64_t(w) * uint64_t(h))
        RefusePicture("GIF", "the image data is far too short for the " + std::to_string(w) + " x " +
                                 std::to_string(h) + " pixels the descriptor claims");

      std::vector<uint8_t> indexes(size_t(w) * size_t(h));
      const size_t decoded = LzwDecode(lzw, minCodeSize, indexes);
      TDecodedPixels out = AllocatePixels(w, h);
      if (transparent >= 0) palette[size_t(transparent)] &= 0x00FFFFFFu;
      const bool interlaced = flags & 0x40;
      for (int row = 0; size_t(row) * size_t(w) < decoded; ++row) {
        const int y = interlaced ? InterlacedRow(row, h) : row;
        const size_t from = size_t(row) * size_t(w);
        const size_t n = std::min(size_t(w), decoded - from);
        uint32_t* dest = out.pixels.data() + size_t(y) * size_t(w);
        for (size_t i = 0; i < n; ++i) dest[i] = palette[indexes[from + i]];
      }
      return out;
    } else if (block == 0x3B) {  // trailer before any image
      break;
    } else {
      RefusePicture("GIF", "block type " + std::to_string(block) + " is unknown");
    }
  }
  RefusePicture("GIF", "the file holds no image");
}
