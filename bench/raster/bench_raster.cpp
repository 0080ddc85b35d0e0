// Pixel blits and shape fills: the raster work behind every painted item.
#include <benchmark/benchmark.h>

#include <vector>

#include "surface/gdi/Shapes.h"
#include "surface/raster/Bitmap.h"
#include "surface/raster/Blit.h"

namespace {

std::vector<uint32_t> Source(int w, int h, uint32_t alpha) {
  std::vector<uint32_t> px(size_t(w) * size_t(h));
  for (size_t i = 0; i < px.size(); ++i) px[i] = (alpha << 24) | uint32_t(i * 2654435761u) >> 8;
  return px;
}

// A 16 x 16 icon scaled into state.range(0) square pixels, opaque or blended.
void BM_StretchBlit(benchmark::State& state, BlitMode mode) {
  const int size = int(state.range(0));
  auto px = Source(16, 16, mode == BlitMode::Alpha ? 0x80 : 0xFF);
  TBitmap target(size, size);
  HDC dc = CreateBitmapDC(&target);
  PixelSource src{px.data(), 16, 16, 16};
  for (auto _ : state) {
    StretchBlit(dc, TRect{0, 0, size, size}, src, 0, 0, 16, 16, mode);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * size * size);
  DeleteDC(dc);
}
BENCHMARK_CAPTURE(BM_StretchBlit, opaque, BlitMode::Opaque)->Arg(24)->Arg(256);
BENCHMARK_CAPTURE(BM_StretchBlit, alpha, BlitMode::Alpha)->Arg(24)->Arg(256);

// The item background: one rectangle of a combo box row.
void BM_FillRect(benchmark::State& state) {
  TBitmap target(300, 20);
  HDC dc = CreateBitmapDC(&target);
  HBRUSH brush = CreateSolidBrush(clHighlight);
  TRect r{0, 0, 300, 20};
  for (auto _ : state) {
    FillRect(dc, &r, brush);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 300 * 20);
  DeleteObject(brush);
  DeleteDC(dc);
}
BENCHMARK(BM_FillRect);

}  // namespace

BENCHMARK_MAIN();
