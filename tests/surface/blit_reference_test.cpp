// StretchBlit against a per-pixel statement of what it draws: every destination pixel
// inside the clip takes the source pixel under its centre, over many random sizes,
// mirrors, source rectangles partly outside the pixels, origins and clip regions.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "surface/gdi/GdiObjects.h"
#include "surface/raster/Bitmap.h"
#include "surface/raster/Blit.h"

namespace {

// Puts s over d by straight alpha, channel by channel, and makes the result opaque. The early
// returns give the colours the formula would give for those alphas. For s 0x80FF0000 over black,
// red becomes (255 * 128 + 127) / 255 = 128.
uint32_t ReferenceBlend(uint32_t s, uint32_t d) {
  const uint32_t a = s >> 24;
  if (a == 255) return s;
  if (a == 0) return d | 0xFF000000u;
  auto channel = [&](int shift) {
    const uint32_t v = ((s >> shift) & 0xFF) * a + ((d >> shift) & 0xFF) * (255 - a);
    return ((v + 127) / 255) << shift;  // v / 255 rounded to nearest
  };
  return 0xFF000000u | channel(16) | channel(8) | channel(0);
}

// The source index under the centre of destination pixel i of count, showing extent.
int64_t Under(int64_t i, int64_t extent, int64_t count) {
  // With 32-bit rectangles 2 * i + 1 can take 33 bits, so its product with extent may not fit in
  // 64.
  __extension__ using Wide = __int128;
  // The centre is (i + 0.5) * extent / count, doubled to stay in integers. A centre exactly
  // between two source pixels takes the higher one: i 1, extent 2, count 3 gives 3 * 2 / 6 = 1.
  return int64_t((Wide(2 * i + 1) * extent) / (Wide(2) * count));
}

// What the blit must leave in target: computed pixel by pixel.
void ReferenceBlit(TBitmap& target, TPoint origin, const std::vector<TRect>& clip,
                   const TRect& dest, const PixelSource& src, int sx, int sy, int sw, int sh,
                   BlitMode mode) {
  bool mirrorX = dest.Right < dest.Left, mirrorY = dest.Bottom < dest.Top;
  // A negative extent means the rectangle reaches left from sx: 5 with -3 becomes 2 with 3. The
  // sum must come before the sign change, and a mirrored destination with a mirrored source
  // cancels out.
  if (sw < 0) sx += sw, sw = -sw, mirrorX = !mirrorX;
  if (sh < 0) sy += sh, sh = -sh, mirrorY = !mirrorY;
  if (sw == 0 || sh == 0) return;
  const int left = std::min(dest.Left, dest.Right), right = std::max(dest.Left, dest.Right);
  const int top = std::min(dest.Top, dest.Bottom), bottom = std::max(dest.Top, dest.Bottom);
  if (left == right || top == bottom) return;
  // Walking the target and not the destination keeps the work small when dest is billions of
  // pixels wide.
  for (int ty = 0; ty < target.Height(); ++ty)
    for (int tx = 0; tx < target.Width(); ++tx) {
      const int lx = tx - origin.x, ly = ty - origin.y;  // logical
      if (lx < left || lx >= right || ly < top || ly >= bottom) continue;
      // An empty list stands for no clipping, so a caller who means "nothing visible" must pass a
      // rectangle without pixels.
      bool inClip = clip.empty();
      for (const TRect& c : clip)
        inClip = inClip || (tx >= c.Left && tx < c.Right && ty >= c.Top && ty < c.Bottom);
      if (!inClip) continue;
      // The span is taken in 64 bits because right - left may exceed an int, as a height of
      // 3000000000 does.
      const int64_t width = int64_t(right) - left, height = int64_t(bottom) - top;
      int64_t i = int64_t(lx) - left, j = int64_t(ly) - top;
      // The destination index is flipped before the mapping, not the source index after it, which
      // matters on ties: two pixels a, b shown mirrored in three give b b a, not b a a.
      if (mirrorX) i = width - 1 - i;
      if (mirrorY) j = height - 1 - j;
      const int64_t c = sx + Under(i, sw, width), r = sy + Under(j, sh, height);
      // Where the source rectangle leaves the pixels, the target keeps its old value.
      if (c < 0 || c >= src.width || r < 0 || r >= src.height) continue;
      const uint32_t s = src.pixels[r * src.stride + c];
      uint32_t& out = target.Scanline(ty)[tx];
      out = mode == BlitMode::Opaque ? s | 0xFF000000u : ReferenceBlend(s, out);
    }
}

TEST(StretchBlitReference, EveryPixelIsTheSourcePixelUnderItsCentre) {
  // The fixed seed repeats the same cases on each run, so the round number in a failure message
  // leads back to its case.
  std::mt19937 rng(20240611);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int round = 0; round < 3000; ++round) {
    const int sWidth = uniform(1, 12), sHeight = uniform(1, 12), stride = sWidth + uniform(0, 3);
    // The padding at the end of each row gets random pixels too, so a blit that ignores the stride
    // shows up as wrong colours.
    std::vector<uint32_t> pixels(size_t(stride) * size_t(sHeight));
    const bool allOpaque = uniform(0, 2) == 0;
    for (uint32_t& p : pixels) {
      // Alpha is 0, 255 or random with equal chance, so the two special cases of blending come up
      // often.
      const uint32_t alpha = allOpaque ? 255u : uint32_t(std::vector<int>{0, 255, uniform(0, 255)}[size_t(uniform(0, 2))]);
      p = alpha << 24 | uint32_t(uniform(0, 0xFFFFFF));
    }
    const PixelSource src{pixels.data(), sWidth, sHeight, stride, allOpaque};
    const int tw = uniform(1, 20), th = uniform(1, 20);
    TBitmap expected(tw, th), actual(tw, th);
    // Both bitmaps start from the same random pixels, so a pixel written outside the destination
    // or the clip is noticed as well.
    for (int y = 0; y < th; ++y)
      for (int x = 0; x < tw; ++x)
        expected.Scanline(y)[x] = actual.Scanline(y)[x] = 0xFF000000u | uint32_t(uniform(0, 0xFFFFFF));

    const TPoint origin{uniform(-3, 3), uniform(-3, 3)};
    // Often at the source's own size, the path most pictures take.
    const int sx = uniform(-3, 3), sy = uniform(-3, 3);
    // One time in four the extent is random and may be negative, zero or larger than the source.
    int sw = uniform(0, 3) == 0 ? uniform(-14, 14) : sWidth;
    int sh = uniform(0, 3) == 0 ? uniform(-14, 14) : sHeight;
    const int left = uniform(-6, 20), top = uniform(-6, 20);
    int dw = uniform(0, 2) == 0 ? uniform(-25, 25) : std::abs(sw);
    int dh = uniform(0, 2) == 0 ? uniform(-25, 25) : std::abs(sh);
    if (uniform(0, 4) == 0) dh = -dh;  // drawn from the bottom edge
    const TRect dest{left, top, left + dw, top + dh};
    const BlitMode mode = uniform(0, 1) ? BlitMode::Alpha : BlitMode::Opaque;

    std::vector<TRect> clip;
    auto* dc = new DeviceContext(&actual, origin, TRect{0, 0, tw, th});
    if (uniform(0, 2) == 0) {
      const int cl = uniform(0, tw - 1), ct = uniform(0, th - 1);
      // The clip calls take logical coordinates, hence the subtracted origin. Starting the far
      // edge at cl + 1 keeps the rectangle at least one pixel wide.
      IntersectClipRect(dc, cl - origin.x, ct - origin.y, uniform(cl + 1, tw) - origin.x,
                        uniform(ct + 1, th) - origin.y);
      // The region is read back from the DC in target pixels, so only the blit's respect for it is
      // compared, not how the region was built.
      clip = dc->ClipRects();
    }
    if (uniform(0, 2) == 0) {  // a hole: several rectangles to draw through
      const int el = uniform(0, tw - 1), et = uniform(0, th - 1);
      ExcludeClipRect(dc, el - origin.x, et - origin.y, uniform(el + 1, tw) - origin.x,
                      uniform(et + 1, th) - origin.y);
      clip = dc->ClipRects();
      if (clip.empty()) clip.push_back(TRect{});  // nothing at all may be drawn
    }
    // Both sides get the same unnormalised rectangles, so each has to work out mirroring for
    // itself.
    StretchBlit(dc, dest, src, sx, sy, sw, sh, mode);
    DeleteDC(dc);
    ReferenceBlit(expected, origin, clip, dest, src, sx, sy, sw, sh, mode);

    for (int y = 0; y < th; ++y)
      for (int x = 0; x < tw; ++x)
        ASSERT_EQ(actual.Scanline(y)[x], expected.Scanline(y)[x])
            << "round " << round << " pixel " << x << "," << y << " dest " << dest.Left << ","
            << dest.Top << "," << dest.Right << "," << dest.Bottom << " source " << sx << ","
            << sy << "," << sw << "," << sh;
  }
}

// Far outside any product of 32-bit values: the visible pixels still come from the
// source pixel under their centres.
TEST(StretchBlitReference, HugeDestinationsPickTheRightColumnsAndRows) {
  // Each pixel has its own value, 3 * row + column + 1, so a wrong column or row cannot pass
  // unnoticed.
  uint32_t pixels[3 * 3];
  for (int i = 0; i < 9; ++i) pixels[i] = 0xFF000000u | uint32_t(i + 1);
  const PixelSource src{pixels, 3, 3, 3};
  TBitmap actual(8, 8), expected(8, 8);
  const TRect dest{-1000000000, -1500000000, 1000000000, 1500000000};
  // Target column 0 is logical 999999996, so only columns 0 to 3 lie inside dest. There i is about
  // 1999999996 of 2000000000, source column 2, and the rows fall in the middle, source row 1: the
  // value is 0xFF000006.
  const TPoint origin{-999999996, 4};
  auto* dc = new DeviceContext(&actual, origin, TRect{0, 0, 8, 8});
  StretchBlit(dc, dest, src, 0, 0, 3, 3, BlitMode::Opaque);
  DeleteDC(dc);
  ReferenceBlit(expected, origin, {}, dest, src, 0, 0, 3, 3, BlitMode::Opaque);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(actual.Scanline(y)[x], expected.Scanline(y)[x]) << x << "," << y;
}

}  // namespace
