#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "surface/gdi/GlyphBlend.h"

namespace {

// The blend written out per channel: round((ink * a + target * (255 - a)) / 255), opaque
// under any coverage, the target untouched under none.
uint32_t Expected(uint32_t dst, uint32_t ink, unsigned a) {
  if (a == 0) return dst;
  uint32_t out = 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const unsigned i = (ink >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
    out |= ((i * a + d * (255 - a) + 127) / 255) << shift;
  }
  return out;
}

constexpr BlendPath kPaths[] = {BlendPath::Portable, BlendPath::Sse2, BlendPath::Avx2};

// Target rows wider than the blended block, with guard pixels on both sides that no
// path may touch.
struct Block {
  static constexpr int kGuard = 3;
  int w, h, stride;
  std::vector<uint32_t> pixels;
  Block(int width, int height) : w(width), h(height), stride(width + 2 * kGuard) {
    pixels.resize(size_t(stride) * size_t(h));
    for (size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = uint32_t(i * 0x9E3779B1u) ^ (i % 3 == 0 ? 0x00000000u : 0x7F000000u);
  }
  uint32_t* Origin() { return pixels.data() + kGuard; }
};

}  // namespace

TEST(GlyphBlend, PortableAndSse2AreAlwaysAvailableAndTheChosenPathIsToo) {
  EXPECT_TRUE(BlendPathAvailable(BlendPath::Portable));
#if defined(__SSE2__)
  EXPECT_TRUE(BlendPathAvailable(BlendPath::Sse2));
#endif
  EXPECT_TRUE(BlendPathAvailable(ChosenBlendPath()));
}

// Every coverage value over varied targets and inks, in blocks of every width up to past
// two vector steps, with coverage buffers that end exactly at the block (no room to read
// past): each available path gives the written-out blend and leaves the guards alone.
TEST(GlyphBlend, EveryPathGivesTheSameBlendForEveryCoverageAndWidth) {
  const uint32_t inks[] = {0xFF000000u, 0xFFFFFFFFu, 0xFF123456u, 0xFFFF0080u};
  for (BlendPath path : kPaths) {
    if (!BlendPathAvailable(path)) continue;
    SCOPED_TRACE(int(path));
    for (uint32_t ink : inks) {
      for (int w = 1; w <= 19; ++w) {
        const int h = 3;
        Block block(w, h);
        const std::vector<uint32_t> before = block.pixels;
        std::vector<uint8_t> cov(size_t(w) * h);
        for (size_t i = 0; i < cov.size(); ++i)
          cov[i] = uint8_t((i * 37 + size_t(w) * 11 + (ink & 0xFF)) % 256);
        // Whole rows of no coverage and of full coverage are among them.
        if (w >= 2)
          for (int x = 0; x < w; ++x) cov[size_t(x)] = 0, cov[size_t(w + x)] = 255;
        BlendGlyphRows(path, block.Origin(), block.stride, cov.data(), w,
                       cov.data() + cov.size(), w, h, ink, false);
        for (int y = 0; y < h; ++y) {
          for (int x = -Block::kGuard; x < w + Block::kGuard; ++x) {
            const size_t at = size_t(y) * size_t(block.stride) + size_t(x + Block::kGuard);
            const uint32_t want =
                x < 0 || x >= w ? before[at] : Expected(before[at], ink, cov[size_t(y * w + x)]);
            ASSERT_EQ(block.pixels[at], want) << "w " << w << " x " << x << " y " << y;
          }
        }
      }
    }
  }
}

// All 256 coverage values against all 256 target levels of one channel, in one block.
TEST(GlyphBlend, EveryCoverageOverEveryTargetLevelMatchesTheRoundedBlend) {
  for (BlendPath path : kPaths) {
    if (!BlendPathAvailable(path)) continue;
    SCOPED_TRACE(int(path));
    const int w = 256, h = 256;
    std::vector<uint32_t> pixels(size_t(w) * h);
    std::vector<uint8_t> cov(pixels.size());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        pixels[size_t(y * w + x)] = 0x00010000u * uint32_t(y) | uint32_t(255 - y) | 0x8000u;
        cov[size_t(y * w + x)] = uint8_t(x);
      }
    const std::vector<uint32_t> before = pixels;
    const uint32_t ink = 0xFFC86432u;
    BlendGlyphRows(path, pixels.data(), w, cov.data(), w, cov.data() + cov.size(), w, h, ink, false);
    for (size_t i = 0; i < pixels.size(); ++i)
      ASSERT_EQ(pixels[i], Expected(before[i], ink, cov[i])) << "at " << i;
  }
}

// Solid glyphs (coverage 0 or 255 only) store the ink or leave the target, on a block
// whose coverage rows are farther apart than its width (a glyph clipped on the right).
TEST(GlyphBlend, SolidCoverageStoresTheInkOrLeavesTheTarget) {
  for (BlendPath path : kPaths) {
    if (!BlendPathAvailable(path)) continue;
    SCOPED_TRACE(int(path));
    for (int w = 1; w <= 17; ++w) {
      const int h = 2, covStride = w + 5;
      Block block(w, h);
      const std::vector<uint32_t> before = block.pixels;
      std::vector<uint8_t> cov(size_t(covStride) * h);
      for (size_t i = 0; i < cov.size(); ++i) cov[i] = (i * 7) % 3 ? 255 : 0;
      const uint32_t ink = 0xFF3366CCu;
      BlendGlyphRows(path, block.Origin(), block.stride, cov.data(), covStride,
                     cov.data() + cov.size(), w, h, ink, true);
      for (int y = 0; y < h; ++y)
        for (int x = -Block::kGuard; x < w + Block::kGuard; ++x) {
          const size_t at = size_t(y) * size_t(block.stride) + size_t(x + Block::kGuard);
          const bool inked = x >= 0 && x < w && cov[size_t(y * covStride + x)] == 255;
          ASSERT_EQ(block.pixels[at], inked ? ink : before[at]) << "w " << w << " x " << x;
        }
    }
  }
}

// Kept runs are copied over a background only where every pixel under them holds it: on
// every path and width, a single other pixel anywhere in the block (alpha included)
// keeps the block as it was, and a copy writes exactly the block.
TEST(GlyphBlend, ReplacingABackgroundNeedsEveryPixelToHoldIt) {
  constexpr uint32_t kBackground = 0xFF336699u;
  for (BlendPath path : kPaths) {
    for (int w = 1; w <= 21; ++w) {
      const int h = 3;
      std::vector<uint32_t> from(size_t(w) * h);
      for (size_t i = 0; i < from.size(); ++i) from[i] = 0xFF000000u | uint32_t(i * 0x10203u);
      auto uniform = [&] {
        Block b(w, h);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) b.Origin()[y * b.stride + x] = kBackground;
        return b;
      };
      for (int at = -1; at < w * h; ++at) {
        Block b = uniform();
        if (at >= 0) b.Origin()[(at / w) * b.stride + at % w] = kBackground ^ 0x01000000u;
        const std::vector<uint32_t> before = b.pixels;
        const bool all = at < 0;
        EXPECT_EQ(PixelsAllAre(path, b.Origin(), b.stride, w, h, kBackground), all)
            << int(path) << " w " << w << " at " << at;
        const bool replaced = ReplaceBackground(path, b.Origin(), b.stride, from.data(), w, h, kBackground);
        ASSERT_EQ(replaced, all) << int(path) << " w " << w << " at " << at;
        for (int y = 0; y < h; ++y)
          for (int x = -Block::kGuard; x < w + Block::kGuard; ++x) {
            const size_t i = size_t(y * b.stride + Block::kGuard + x);
            const bool inside = x >= 0 && x < w;
            const uint32_t want = replaced && inside ? from[size_t(y * w + x)] : before[i];
            ASSERT_EQ(b.pixels[i], want) << int(path) << " w " << w << " at " << at << " (" << x
                                         << ", " << y << ")";
          }
      }
    }
  }
}
