// Glyph blending by each path the processor has: glyph-sized blocks of anti-aliased
// coverage (the demo's text averages 6 x 7 pixels a glyph) and wider ones.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "surface/gdi/GlyphBlend.h"

namespace {

void BM_BlendGlyph(benchmark::State& state, BlendPath path) {
  if (!BlendPathAvailable(path)) {
    state.SkipWithError("path not available on this processor");
    return;
  }
  const int w = int(state.range(0)), h = int(state.range(1));
  const int stride = 256;
  std::vector<uint32_t> target(size_t(stride) * size_t(h), 0xFFFFFFFFu);
  std::vector<uint8_t> cov(size_t(w) * size_t(h));
  for (size_t i = 0; i < cov.size(); ++i) cov[i] = uint8_t((i * 71) % 256);
  for (auto _ : state) {
    BlendGlyphRows(path, target.data(), stride, cov.data(), w, cov.data() + cov.size(), w, h,
                   0xFF000000u, false);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(w) * h);  // pixels
}

void Sizes(benchmark::internal::Benchmark* b) { b->Args({6, 7})->Args({4, 7})->Args({12, 14})->Args({40, 30}); }

BENCHMARK_CAPTURE(BM_BlendGlyph, Portable, BlendPath::Portable)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_BlendGlyph, Sse2, BlendPath::Sse2)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_BlendGlyph, Avx2, BlendPath::Avx2)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
