#pragma once
// Builds icon files in memory for tests: one 32 x 32 image at 24 bits per pixel with
// its AND mask, 3,262 bytes in all.
#include <cstdint>
#include <functional>
#include <vector>

namespace testsupport {

namespace detail {
inline void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
inline void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}
}  // namespace detail

// rgb(x, y) gives the colour of pixel (x, y) as 0xRRGGBB (x, y from the top-left corner);
// transparent(x, y) sets its bit in the AND mask.
inline std::vector<uint8_t> MakeIcon32x24(const std::function<uint32_t(int x, int y)>& rgb,
                                          const std::function<bool(int x, int y)>& transparent) {
  using detail::Put16;
  using detail::Put32;
  constexpr int kSize = 32;
  constexpr uint32_t kXorBytes = kSize * kSize * 3;   // rows of 96 bytes, already aligned
  constexpr uint32_t kAndBytes = kSize * (kSize / 8);  // rows of 4 bytes
  constexpr uint32_t kImageBytes = 40 + kXorBytes + kAndBytes;

  std::vector<uint8_t> out;
  out.reserve(22 + kImageBytes);
  // Icon directory with one entry.
  Put16(out, 0);
  Put16(out, 1);
  Put16(out, 1);
  out.push_back(kSize);
  out.push_back(kSize);
  out.push_back(0);  // colour count
  out.push_back(0);  // reserved
  Put16(out, 1);     // planes
  Put16(out, 24);    // bits per pixel
  Put32(out, kImageBytes);
  Put32(out, 22);  // offset of the image
  // Bitmap header: the height covers the colour rows and the mask rows.
  Put32(out, 40);
  Put32(out, kSize);
  Put32(out, 2 * kSize);
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);  // BI_RGB
  Put32(out, kXorBytes + kAndBytes);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 0);
  // Colour rows, bottom-up, blue-green-red.
  for (int y = kSize - 1; y >= 0; --y)
    for (int x = 0; x < kSize; ++x) {
      uint32_t c = rgb(x, y);
      out.push_back(uint8_t(c));
      out.push_back(uint8_t(c >> 8));
      out.push_back(uint8_t(c >> 16));
    }
  // Mask rows, bottom-up, most significant bit first; a set bit is transparent.
  for (int y = kSize - 1; y >= 0; --y)
    for (int byte = 0; byte < kSize / 8; ++byte) {
      uint8_t bits = 0;
      for (int bit = 0; bit < 8; ++bit)
        if (transparent(byte * 8 + bit, y)) bits |= uint8_t(0x80 >> bit);
      out.push_back(bits);
    }
  return out;
}

}  // namespace testsupport
