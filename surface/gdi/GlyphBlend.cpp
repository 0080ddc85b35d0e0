// Glyph blending paths; see GlyphBlend.h for what they all compute.
#include "surface/gdi/GlyphBlend.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define HTM_BLEND_AVX2 1
#endif

namespace {

// One pixel. The three channels are spread over 16-bit lanes of one 64-bit word (blue
// in bits 0-15, red in 16-31, green in 32-47) so that one multiplication weighs all of
// them; no lane can carry into the next (255 * 255 + 127 + 255 < 65536).
uint64_t Spread(uint32_t p) { return (p & 0xFF00FFu) | (uint64_t(p & 0xFF00u) << 24); }

uint32_t Over(uint32_t dst, uint64_t lanes, unsigned a) {
  uint64_t v = Spread(dst) * (255 - a) + lanes * a + 0x007F007F007Full;
  // Per lane, x / 255 for x < 65536 is (x + 1 + (x >> 8)) >> 8.
  v = ((v + 0x0001000100010001ull + ((v >> 8) & 0x00FF00FF00FFull)) >> 8) & 0x00FF00FF00FFull;
  return 0xFF000000u | uint32_t(v & 0xFF00FFu) | uint32_t((v >> 24) & 0xFF00u);
}

void PortableRows(uint32_t* row, ptrdiff_t stride, const uint8_t* cov, ptrdiff_t covStride, int w,
                  int h, uint32_t pixel, bool solid) {
  const uint64_t lanes = Spread(pixel);
  for (; h > 0; --h, row += stride, cov += covStride) {
    for (int i = 0; i < w; ++i) {
      const unsigned a = cov[i];
      if (a == 0) continue;
      row[i] = a == 255 || solid ? pixel : Over(row[i], lanes, a);
    }
  }
}

#if defined(__SSE2__)
struct Sse2 {
  template <bool kSolid>
  static void Block(uint32_t* row, ptrdiff_t stride, const uint8_t* cov, ptrdiff_t covStride,
                    int w, int h, uint32_t pixel) {
    const __m128i ink = _mm_set1_epi32(int(pixel));
    if (w >= 4) {
      // Four pixels at a time; the last group of a row ends at the row's end and overlaps
      // the one before it, its overlapping pixels under no coverage (left as just drawn).
      const int last = w - 4;
      const int overlap = last % 4 == 0 ? 0 : 4 - last % 4;
      const uint32_t lastMask = ~0u << (8 * overlap);
      for (; h > 0; --h, row += stride, cov += covStride) {
        for (int i = 0; i < last; i += 4) Group<kSolid>(row + i, Coverage4(cov + i), ink);
        Group<kSolid>(row + last, Coverage4(cov + last) & lastMask, ink);
      }
      return;
    }
    // Narrow glyphs: one group of w pixels per row.
    for (; h > 0; --h, row += stride, cov += covStride) {
      uint32_t a = 0;
      for (int i = 0; i < w; ++i) a |= uint32_t(cov[i]) << (8 * i);
      if (!kSolid && a == 0) continue;
      __m128i d = w == 3 ? _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<__m128i*>(row)),
                                              _mm_cvtsi32_si128(int(row[2])))
                  : w == 2 ? _mm_loadl_epi64(reinterpret_cast<__m128i*>(row))
                           : _mm_cvtsi32_si128(int(row[0]));
      d = Quad<kSolid>(d, a, ink);
      if (w == 1) {
        row[0] = uint32_t(_mm_cvtsi128_si32(d));
      } else {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(row), d);
        if (w == 3) row[2] = uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(d, 8)));
      }
    }
  }

  static uint32_t Coverage4(const uint8_t* cov) {
    uint32_t a4;
    std::memcpy(&a4, cov, 4);
    return a4;
  }

  // Four pixels from p under the coverage bytes of a4 (the first in the low byte).
  template <bool kSolid>
  static void Group(uint32_t* p, uint32_t a4, __m128i ink) {
    if (!kSolid && a4 == 0) return;
    __m128i* q = reinterpret_cast<__m128i*>(p);
    _mm_storeu_si128(q, Quad<kSolid>(_mm_loadu_si128(q), a4, ink));
  }

  // Four target pixels under the coverage bytes of a4 (the first in the low byte).
  template <bool kSolid>
  static __m128i Quad(__m128i dst, uint32_t a4, __m128i ink) {
    __m128i a = _mm_cvtsi32_si128(int(a4));
    a = _mm_unpacklo_epi8(a, a);
    a = _mm_unpacklo_epi16(a, a);  // each coverage byte four times
    if (kSolid) return _mm_or_si128(_mm_and_si128(a, ink), _mm_andnot_si128(a, dst));
    // Each channel in a 16-bit lane, the same arithmetic as Over: x / 255 for the sums
    // met here (at most 255 * 255 + 127) is the high half of x * 0x8081 shifted by 7.
    // The alpha lanes come out as the target's where a = 0 and are made opaque elsewhere.
    const __m128i zero = _mm_setzero_si128();
    const __m128i ink16 = _mm_unpacklo_epi8(ink, zero);
    const __m128i full = _mm_set1_epi16(255);
    auto blend = [&](__m128i d, __m128i av) {
      __m128i x = _mm_add_epi16(_mm_mullo_epi16(ink16, av),
                                _mm_mullo_epi16(d, _mm_sub_epi16(full, av)));
      x = _mm_add_epi16(x, _mm_set1_epi16(127));
      return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(short(0x8081))), 7);
    };
    __m128i out = _mm_packus_epi16(blend(_mm_unpacklo_epi8(dst, zero), _mm_unpacklo_epi8(a, zero)),
                                   blend(_mm_unpackhi_epi8(dst, zero), _mm_unpackhi_epi8(a, zero)));
    const __m128i empty = _mm_cmpeq_epi32(a, zero);
    return _mm_or_si128(out, _mm_andnot_si128(empty, _mm_set1_epi32(int(0xFF000000u))));
  }
};
#endif

#ifdef HTM_BLEND_AVX2
#define HTM_AVX2 __attribute__((target("avx2")))

// Eight target pixels under the coverage bytes of a8 (the first in the low byte): the
// arithmetic of the four-pixel step, on twice the lanes.
template <bool kSolid>
HTM_AVX2 __m256i Octet(__m256i dst, uint64_t a8, __m256i ink) {
  // Each coverage byte four times: bytes 0-3 in the low half, 4-7 in the high half.
  const __m256i spread = _mm256_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3,
                                          4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7);
  const __m256i a = _mm256_shuffle_epi8(_mm256_set1_epi64x(int64_t(a8)), spread);
  if (kSolid) return _mm256_blendv_epi8(dst, ink, a);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i ink16 = _mm256_unpacklo_epi8(ink, zero);
  const __m256i full = _mm256_set1_epi16(255);
  auto blend = [&](__m256i d, __m256i av) HTM_AVX2 {
    __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(ink16, av),
                                 _mm256_mullo_epi16(d, _mm256_sub_epi16(full, av)));
    x = _mm256_add_epi16(x, _mm256_set1_epi16(127));
    return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(short(0x8081))), 7);
  };
  // Unpacking and packing work within each 128-bit half, so the order comes back.
  const __m256i out =
      _mm256_packus_epi16(blend(_mm256_unpacklo_epi8(dst, zero), _mm256_unpacklo_epi8(a, zero)),
                          blend(_mm256_unpackhi_epi8(dst, zero), _mm256_unpackhi_epi8(a, zero)));
  const __m256i empty = _mm256_cmpeq_epi32(a, zero);
  return _mm256_or_si256(out, _mm256_andnot_si256(empty, _mm256_set1_epi32(int(0xFF000000u))));
}

// Eight coverage bytes from cov, of which those in `keep` count (the rest read as 0);
// bytes at covEnd and beyond are not read.
inline uint64_t Coverage8(const uint8_t* cov, const uint8_t* covEnd, uint64_t keep) {
  uint64_t a8 = 0;
  if (covEnd - cov >= 8) {
    std::memcpy(&a8, cov, 8);
  } else {
    for (int i = 0; covEnd - cov > i; ++i) a8 |= uint64_t(cov[i]) << (8 * i);
  }
  return a8 & keep;
}

// Rows of 5 to 7 pixels: one masked step each.
template <bool kSolid>
HTM_AVX2 void Avx2NarrowRows(uint32_t* row, ptrdiff_t stride, const uint8_t* cov,
                             ptrdiff_t covStride, const uint8_t* covEnd, int w, int h,
                             __m256i ink) {
  const __m256i inside = _mm256_cmpgt_epi32(_mm256_set1_epi32(w),
                                            _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  const uint64_t keep = (uint64_t(1) << (8 * w)) - 1;
  for (; h > 0; --h, row += stride, cov += covStride) {
    const uint64_t a8 = Coverage8(cov, covEnd, keep);
    if (!kSolid && a8 == 0) continue;
    int* p = reinterpret_cast<int*>(row);
    _mm256_maskstore_epi32(p, inside, Octet<kSolid>(_mm256_maskload_epi32(p, inside), a8, ink));
  }
}

// Rows of 8 pixels or more: eight at a time; the last step of a row ends at the row's
// end and overlaps the one before it, its overlapping pixels under no coverage (left as
// just drawn), as the four-pixel path does.
template <bool kSolid>
HTM_AVX2 void Avx2Rows(uint32_t* row, ptrdiff_t stride, const uint8_t* cov, ptrdiff_t covStride,
                       const uint8_t* covEnd, int w, int h, uint32_t pixel) {
  const __m256i ink = _mm256_set1_epi32(int(pixel));
  if (w < 8) {
    Avx2NarrowRows<kSolid>(row, stride, cov, covStride, covEnd, w, h, ink);
    return;
  }
  const int last = w - 8;
  const int overlap = last % 8 == 0 ? 0 : 8 - last % 8;
  const uint64_t lastKeep = ~uint64_t(0) << (8 * overlap);
  for (; h > 0; --h, row += stride, cov += covStride) {
    for (int i = 0; i < last; i += 8) {
      const uint64_t a8 = Coverage8(cov + i, covEnd, ~uint64_t(0));
      if (!kSolid && a8 == 0) continue;
      __m256i* p = reinterpret_cast<__m256i*>(row + i);
      _mm256_storeu_si256(p, Octet<kSolid>(_mm256_loadu_si256(p), a8, ink));
    }
    const uint64_t a8 = Coverage8(cov + last, covEnd, lastKeep);
    if (!kSolid && a8 == 0) continue;
    __m256i* p = reinterpret_cast<__m256i*>(row + last);
    _mm256_storeu_si256(p, Octet<kSolid>(_mm256_loadu_si256(p), a8, ink));
  }
}

// Whether rows of at least eight pixels all hold pixel; the last eight of a row end at
// its end, overlapping.
HTM_AVX2 bool Avx2PixelsAllAre(const uint32_t* row, ptrdiff_t stride, int w, int h, uint32_t pixel) {
  const __m256i want = _mm256_set1_epi32(int(pixel));
  const auto differ = [&](const uint32_t* p) HTM_AVX2 {
    return _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)), want);
  };
  for (; h > 0; --h, row += stride) {
    __m256i diff = differ(row + w - 8);
    for (int i = 0; i < w - 8; i += 8) diff = _mm256_or_si256(diff, differ(row + i));
    if (!_mm256_testz_si256(diff, diff)) return false;
  }
  return true;
}

// Copies rows of at least eight pixels, the last eight of a row again ending at its end.
HTM_AVX2 void Avx2CopyRows(uint32_t* row, ptrdiff_t stride, const uint32_t* from, int w, int h) {
  for (; h > 0; --h, row += stride, from += w) {
    for (int i = 0; i < w - 8; i += 8)
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i),
                          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + i)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + w - 8),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + w - 8)));
  }
}

bool CpuHasAvx2() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2");
}
#endif

}  // namespace

bool BlendPathAvailable(BlendPath path) {
  switch (path) {
    case BlendPath::Portable: return true;
    case BlendPath::Sse2:
#if defined(__SSE2__)
      return true;
#else
      return false;
#endif
    case BlendPath::Avx2:
#ifdef HTM_BLEND_AVX2
    {
      static const bool has = CpuHasAvx2();
      return has;
    }
#else
      return false;
#endif
  }
  return false;
}

BlendPath ChosenBlendPath() {
  static const BlendPath chosen = BlendPathAvailable(BlendPath::Avx2)   ? BlendPath::Avx2
                                  : BlendPathAvailable(BlendPath::Sse2) ? BlendPath::Sse2
                                                                        : BlendPath::Portable;
  return chosen;
}

void BlendGlyphRows(BlendPath path, uint32_t* row, ptrdiff_t stride, const uint8_t* cov,
                    ptrdiff_t covStride, const uint8_t* covEnd, int w, int h, uint32_t ink,
                    bool solid) {
  if (w <= 0 || h <= 0) return;
  if (!BlendPathAvailable(path)) path = BlendPath::Portable;
  switch (path) {
    case BlendPath::Avx2:
#ifdef HTM_BLEND_AVX2
      // Up to four pixels a row, the four-pixel path does it in one step without masks.
      if (w <= 4) {
        if (solid)
          Sse2::Block<true>(row, stride, cov, covStride, w, h, ink);
        else
          Sse2::Block<false>(row, stride, cov, covStride, w, h, ink);
        return;
      }
      if (solid)
        Avx2Rows<true>(row, stride, cov, covStride, covEnd, w, h, ink);
      else
        Avx2Rows<false>(row, stride, cov, covStride, covEnd, w, h, ink);
      return;
#endif
      break;
    case BlendPath::Sse2:
#if defined(__SSE2__)
      if (solid)
        Sse2::Block<true>(row, stride, cov, covStride, w, h, ink);
      else
        Sse2::Block<false>(row, stride, cov, covStride, w, h, ink);
      return;
#endif
      break;
    case BlendPath::Portable: break;
  }
  PortableRows(row, stride, cov, covStride, w, h, ink, solid);
}

namespace {

bool PortablePixelsAllAre(const uint32_t* row, ptrdiff_t stride, int w, int h, uint32_t pixel) {
  for (; h > 0; --h, row += stride) {
    uint32_t diff = 0;
    for (int i = 0; i < w; ++i) diff |= row[i] ^ pixel;
    if (diff) return false;
  }
  return true;
}

#if defined(__SSE2__)
// Rows of at least four pixels, four at a time, the last four ending at the row's end.
bool Sse2PixelsAllAre(const uint32_t* row, ptrdiff_t stride, int w, int h, uint32_t pixel) {
  const __m128i want = _mm_set1_epi32(int(pixel));
  const auto differ = [&](const uint32_t* p) {
    return _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), want);
  };
  for (; h > 0; --h, row += stride) {
    __m128i diff = differ(row + w - 4);
    for (int i = 0; i < w - 4; i += 4) diff = _mm_or_si128(diff, differ(row + i));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(diff, _mm_setzero_si128())) != 0xFFFF) return false;
  }
  return true;
}
#endif

}  // namespace

bool PixelsAllAre(BlendPath path, const uint32_t* row, ptrdiff_t stride, int w, int h,
                  uint32_t pixel) {
  if (w <= 0 || h <= 0) return true;
  if (!BlendPathAvailable(path)) path = BlendPath::Portable;
#ifdef HTM_BLEND_AVX2
  if (path == BlendPath::Avx2 && w >= 8) return Avx2PixelsAllAre(row, stride, w, h, pixel);
#endif
#if defined(__SSE2__)
  if (path != BlendPath::Portable && w >= 4) return Sse2PixelsAllAre(row, stride, w, h, pixel);
#endif
  return PortablePixelsAllAre(row, stride, w, h, pixel);
}

bool ReplaceBackground(BlendPath path, uint32_t* row, ptrdiff_t stride, const uint32_t* from,
                       int w, int h, uint32_t background) {
  if (!PixelsAllAre(path, row, stride, w, h, background)) return false;
  if (w <= 0 || h <= 0) return true;
  if (!BlendPathAvailable(path)) path = BlendPath::Portable;
#ifdef HTM_BLEND_AVX2
  if (path == BlendPath::Avx2 && w >= 8) {
    Avx2CopyRows(row, stride, from, w, h);
    return true;
  }
#endif
  for (; h > 0; --h, row += stride, from += w) std::memcpy(row, from, size_t(w) * sizeof *row);
  return true;
}
