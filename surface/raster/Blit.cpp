#include "surface/raster/Blit.h"

#include <algorithm>
#include <vector>

#include "surface/raster/Bitmap.h"

namespace {
// Straight-alpha "over" on an opaque destination. Red and blue are blended together in
// one word (each product fits in 16 bits); x / 255 is rounded exactly.
inline uint32_t BlendOver(uint32_t s, uint32_t d) {
  const uint32_t a = s >> 24;
  if (a == 255) return s;
  if (a == 0) return d | 0xFF000000u;
  const uint32_t ia = 255 - a;
  uint32_t rb = (s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * ia + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  uint32_t g = ((s >> 8) & 0xFFu) * a + ((d >> 8) & 0xFFu) * ia + 0x80u;
  g = ((g + (g >> 8)) >> 8) & 0xFFu;
  return 0xFF000000u | rb | (g << 8);
}

// Source index of destination step i (0-based from the destination's low edge) when
// `count` destination pixels show `extent` source pixels: the source pixel under the
// centre of the destination pixel.
// Computed wide: huge destination rectangles must not overflow.
inline int SourceIndex(int64_t i, int64_t extent, int64_t count) {
  __extension__ using Wide = __int128;
  return int((Wide(2 * i + 1) * extent) / (Wide(2) * count));
}
}  // namespace

void StretchBlit(HDC dc, const TRect& dest, const PixelSource& src, int sx, int sy, int sw,
                 int sh, BlitMode mode) {
  if (!dc || !dc->target || !src.pixels || src.width <= 0 || src.height <= 0) return;
  TBitmap& target = *dc->target;

  // A negative source extent mirrors as well; fold it into the destination.
  bool mirrorX = dest.Right < dest.Left;
  bool mirrorY = dest.Bottom < dest.Top;
  if (sw < 0) {
    sx += sw;
    sw = -sw;
    mirrorX = !mirrorX;
  }
  if (sh < 0) {
    sy += sh;
    sh = -sh;
    mirrorY = !mirrorY;
  }
  if (sw == 0 || sh == 0) return;
  TRect d{std::min(dest.Left, dest.Right), std::min(dest.Top, dest.Bottom),
          std::max(dest.Left, dest.Right), std::max(dest.Top, dest.Bottom)};
  if (d.IsEmpty()) return;
  const int64_t dw = int64_t(d.Right) - d.Left;
  const int64_t dh = int64_t(d.Bottom) - d.Top;

  // Destination origin in target space.
  const int64_t ox = int64_t(d.Left) + dc->origin.x;
  const int64_t oy = int64_t(d.Top) + dc->origin.y;
  const TRect whole{0, 0, target.Width(), target.Height()};

  std::vector<int> columns;
  dc->ForEachClipped(d, [&](TRect part) {
    part = IntersectRect(part, whole);
    if (part.IsEmpty()) return;
    // Source column per destination column of this part; -1 where the source rectangle
    // lies outside the source pixels.
    columns.resize(size_t(part.Width()));
    for (int tx = part.Left; tx < part.Right; ++tx) {
      int64_t i = tx - ox;
      if (mirrorX) i = dw - 1 - i;
      int c = sx + SourceIndex(i, sw, dw);
      columns[size_t(tx - part.Left)] = (c >= 0 && c < src.width) ? c : -1;
    }
    for (int ty = part.Top; ty < part.Bottom; ++ty) {
      int64_t j = ty - oy;
      if (mirrorY) j = dh - 1 - j;
      int r = sy + SourceIndex(j, sh, dh);
      if (r < 0 || r >= src.height) continue;
      const uint32_t* in = src.pixels + size_t(r) * size_t(src.stride);
      uint32_t* out = target.Scanline(ty) + part.Left;
      const int n = part.Width();
      if (mode == BlitMode::Opaque) {
        for (int k = 0; k < n; ++k) {
          int c = columns[size_t(k)];
          if (c >= 0) out[k] = in[c] | 0xFF000000u;
        }
      } else {
        for (int k = 0; k < n; ++k) {
          int c = columns[size_t(k)];
          if (c >= 0) out[k] = BlendOver(in[c], out[k]);
        }
      }
    }
  });
}
