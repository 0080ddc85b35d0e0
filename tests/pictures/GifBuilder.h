#pragma once
// Builds small GIF files in memory for tests: a header with a 4-colour global
// table, then frames of one solid colour each, every frame optionally led by a
// graphic control extension, then the trailer. Each frame's start (the position
// of its extension, or of its descriptor when it has none) is recorded.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace gifbuild {

struct TFrameSpec {
  uint16_t left = 0, top = 0, width = 1, height = 1;
  uint8_t colour = 0;  // index into the global table
  bool withControlExtension = true;
};

struct TGif {
  std::vector<uint8_t> bytes;
  std::vector<size_t> frameStarts;
};

inline void Put16(std::vector<uint8_t>& out, unsigned v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

// Palette: 0 red, 1 green, 2 blue, 3 white.
inline TGif MakeGif(uint16_t screenWidth, uint16_t screenHeight, const std::vector<TFrameSpec>& frames) {
  TGif gif;
  auto& g = gif.bytes;
  for (char c : {'G', 'I', 'F', '8', '9', 'a'}) g.push_back(uint8_t(c));
  Put16(g, screenWidth);
  Put16(g, screenHeight);
  g.push_back(0x81);  // global table of 4 entries
  g.push_back(0);     // background
  g.push_back(0);     // aspect
  for (uint8_t c : {0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}) g.push_back(c);
  for (const TFrameSpec& f : frames) {
    gif.frameStarts.push_back(g.size());
    if (f.withControlExtension)
      for (uint8_t c : {0x21, 0xF9, 0x04, 0x00, 0x0A, 0x00, 0x00, 0x00}) g.push_back(c);
    g.push_back(0x2C);
    Put16(g, f.left);
    Put16(g, f.top);
    Put16(g, f.width);
    Put16(g, f.height);
    g.push_back(0x00);
    // LZW with 3-bit codes (clear 4, end 5): a clear code before every two pixels
    // keeps the code width from growing, so no dictionary is needed.
    std::vector<unsigned> codes;
    size_t pixels = size_t(f.width) * f.height;
    for (size_t i = 0; i < pixels; ++i) {
      if (i % 2 == 0) codes.push_back(4);
      codes.push_back(f.colour);
    }
    codes.push_back(5);
    std::vector<uint8_t> data;
    unsigned acc = 0, bits = 0;
    for (unsigned code : codes) {
      acc |= code << bits;
      bits += 3;
      while (bits >= 8) {
        data.push_back(uint8_t(acc));
        acc >>= 8;
        bits -= 8;
      }
    }
    if (bits) data.push_back(uint8_t(acc));
    g.push_back(2);  // minimum code size
    for (size_t at = 0; at < data.size(); at += 255) {
      size_t n = std::min<size_t>(255, data.size() - at);
      g.push_back(uint8_t(n));
      g.insert(g.end(), data.begin() + long(at), data.begin() + long(at + n));
    }
    g.push_back(0);
  }
  g.push_back(0x3B);
  return gif;
}

}  // namespace gifbuild
