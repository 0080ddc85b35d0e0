#include "surface/raster/Blit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "surface/raster/Bitmap.h"

namespace {
__extension__ using Wide = __int128;

// Straight-alpha "over" on an opaque destination. Red and blue are blended together in
// one word (each product fits in 16 bits); x / 255 is rounded exactly. Without branches
// it gives the source itself at alpha 255 and the destination at alpha 0, and the
// compiler can vectorise a row of it.
inline uint32_t BlendOver(uint32_t s, uint32_t d) {
  const uint32_t a = s >> 24;
  const uint32_t ia = 255 - a;
  uint32_t rb = (s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * ia + 0x00800080u;
  rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  uint32_t g = ((s >> 8) & 0xFFu) * a + ((d >> 8) & 0xFFu) * ia + 0x80u;
  g = ((g + (g >> 8)) >> 8) & 0xFFu;
  return 0xFF000000u | rb | (g << 8);
}

void CopyRun(uint32_t* out, const uint32_t* in, int n) {
  for (int k = 0; k < n; ++k) out[k] = in[k] | 0xFF000000u;
}

#if defined(__SSE2__)
// BlendOver on two pixels whose channels are widened to 16 bits each: every sum stays
// below 65536, so the 16-bit lanes compute exactly what the 32-bit words do.
inline __m128i BlendWide(__m128i s, __m128i d) {
  const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
  const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
  __m128i t = _mm_add_epi16(_mm_mullo_epi16(s, alpha), _mm_mullo_epi16(d, inverse));
  t = _mm_add_epi16(t, _mm_set1_epi16(0x80));
  return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}
#endif

void BlendRun(uint32_t* out, const uint32_t* in, int n) {
  int k = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i opaque = _mm_set1_epi32(int(0xFF000000u));
  for (; k + 4 <= n; k += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + k));
    const __m128i low = BlendWide(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i high = BlendWide(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k),
                     _mm_or_si128(_mm_packus_epi16(low, high), opaque));
  }
#endif
  for (; k < n; ++k) out[k] = BlendOver(in[k], out[k]);
}

// Source index of destination step i (0-based from the destination's low edge) when
// `count` destination pixels show `extent` source pixels: the source pixel under the
// centre of the destination pixel, floor((2i + 1) * extent / (2 * count)). One wide
// division finds the first index; each step after that adds 2 * extent to the
// numerator, carried through quotient and remainder, so that huge destination
// rectangles neither overflow nor cost a division per pixel.
class SourceIndexStepper {
 public:
  SourceIndexStepper(int64_t i, int64_t extent, int64_t count)
      : denominator_(2 * count),
        stepQuotient_((2 * extent) / denominator_),
        stepRemainder_((2 * extent) % denominator_) {
    const Wide numerator = Wide(2 * i + 1) * extent;
    quotient_ = int64_t(numerator / denominator_);
    remainder_ = int64_t(numerator % denominator_);
  }
  int64_t Index() const { return quotient_; }
  void Forward() {
    quotient_ += stepQuotient_;
    remainder_ += stepRemainder_;
    if (remainder_ >= denominator_) {
      ++quotient_;
      remainder_ -= denominator_;
    }
  }
  void Backward() {
    quotient_ -= stepQuotient_;
    remainder_ -= stepRemainder_;
    if (remainder_ < 0) {
      --quotient_;
      remainder_ += denominator_;
    }
  }

 private:
  int64_t denominator_;
  int64_t stepQuotient_;
  int64_t stepRemainder_;
  int64_t quotient_ = 0;
  int64_t remainder_ = 0;
};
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
  const TRect d = OrderedRect(dest.Left, dest.Top, dest.Right, dest.Bottom);
  if (d.IsEmpty()) return;
  const int64_t dw = int64_t(d.Right) - d.Left;
  const int64_t dh = int64_t(d.Bottom) - d.Top;

  // Destination origin in target space.
  const int64_t ox = int64_t(d.Left) + dc->origin.x;
  const int64_t oy = int64_t(d.Top) + dc->origin.y;
  const bool opaque = mode == BlitMode::Opaque || src.opaque;
  // At its own width and the right way round, a row of the destination shows one
  // unbroken run of source pixels.
  const bool unscaledRows = !mirrorX && int64_t(sw) == dw;

  std::vector<int> columns;
  dc->ForEachDrawable(d, [&](const TRect& part) {
    const int n = part.Width();
    // Destination columns [first, last) of this part show source columns
    // begin, begin + 1, ... (unscaled rows); otherwise the source column of each
    // destination column, -1 where the source rectangle lies outside the source pixels.
    int first = 0, last = n;
    int64_t begin = 0;
    if (unscaledRows) {
      begin = sx + (part.Left - ox);
      first = int(std::clamp<int64_t>(-begin, 0, n));
      last = int(std::clamp<int64_t>(src.width - begin, first, n));
      if (first == last) return;
    } else {
      columns.resize(size_t(n));
      const int64_t i0 = part.Left - ox;
      SourceIndexStepper column(mirrorX ? dw - 1 - i0 : i0, sw, dw);
      for (int k = 0; k < n; ++k) {
        const int64_t c = sx + column.Index();
        columns[size_t(k)] = (c >= 0 && c < src.width) ? int(c) : -1;
        if (mirrorX)
          column.Backward();
        else
          column.Forward();
      }
    }
    const int64_t j0 = part.Top - oy;
    SourceIndexStepper row(mirrorY ? dh - 1 - j0 : j0, sh, dh);
    for (int ty = part.Top; ty < part.Bottom; ++ty) {
      const int64_t r = sy + row.Index();
      if (mirrorY)
        row.Backward();
      else
        row.Forward();
      if (r < 0 || r >= src.height) continue;
      const uint32_t* in = src.pixels + size_t(r) * size_t(src.stride);
      uint32_t* out = target.Scanline(ty) + part.Left;
      if (unscaledRows) {
        if (src.opaque)  // alpha 255 already: a plain copy
          std::memcpy(out + first, in + (begin + first), size_t(last - first) * sizeof(uint32_t));
        else if (opaque)
          CopyRun(out + first, in + (begin + first), last - first);
        else
          BlendRun(out + first, in + (begin + first), last - first);
      } else if (opaque) {
        for (int k = 0; k < n; ++k) {
          const int c = columns[size_t(k)];
          if (c >= 0) out[k] = in[c] | 0xFF000000u;
        }
      } else {
        for (int k = 0; k < n; ++k) {
          const int c = columns[size_t(k)];
          if (c >= 0) out[k] = BlendOver(in[c], out[k]);
        }
      }
    }
  });
}
