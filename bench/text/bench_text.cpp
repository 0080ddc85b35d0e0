// Text measuring and drawing with real fonts, glyphs cached.
#include <benchmark/benchmark.h>

#include <string>

#include "surface/canvas/Canvas.h"
#include "surface/raster/Bitmap.h"

namespace {
const std::string kRun = "The quick brown fox jumps over a lazy dog";  // 41 bytes

// A negative height asks for the character height without internal leading, as in a Windows
// LOGFONT, so -11 means 11-pixel characters.
void SetFont(TCanvas& c, const char* face, int height) {
  c.Font().SetName(face);
  c.Font().SetHeight(height);
  c.Font().SetColor(clBlack);
}

// TCanvas::TextWidth per character (the engine measures every run this way).
void BM_TextWidth(benchmark::State& state, const char* face) {
  TBitmap bmp(16, 16);
  TCanvas& c = bmp.Canvas();
  SetFont(c, face, -11);
  // Leaves off the final "g" of the 41 bytes, so each call measures exactly 40 characters.
  std::string text = kRun.substr(0, 40);
  benchmark::DoNotOptimize(c.TextWidth(text));  // resolve the font, fill its caches
  for (auto _ : state) benchmark::DoNotOptimize(c.TextWidth(text));
  state.SetItemsProcessed(state.iterations() * int64_t(text.size()));
  // kIsRate divides the character count by the elapsed time and kInvert turns that into time per
  // character: 1,000,000 iterations are 40,000,000 characters, and 0.8 s for them gives 20 ns
  // each.
  state.counters["ns/char"] = benchmark::Counter(
      double(state.iterations()) * double(text.size()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_TextWidth, MsSansSerif, "MS Sans Serif");
BENCHMARK_CAPTURE(BM_TextWidth, Tahoma, "Tahoma");

// A 40-character run drawn the engine's way: bottom-aligned single line into a bitmap.
void BM_DrawRun(benchmark::State& state, const char* face, TBrushStyle brush) {
  TBitmap bmp(400, 40);
  TCanvas& c = bmp.Canvas();
  SetFont(c, face, -11);
  // bsSolid sets nothing here: the opaque case draws with the brush the canvas starts with.
  if (brush == bsClear) c.Brush().SetStyle(bsClear);
  std::string text = kRun.substr(0, 40);
  const uint32_t format = DT_BOTTOM | DT_SINGLELINE | DT_EXPANDTABS | DT_EXTERNALLEADING;
  TRect r{2, 2, 398, 30};
  // An untimed first draw, so that the loop does not pay for loading the font and its glyphs.
  DrawTextExA(c.Handle(), text.data(), int(text.size()), &r, format, nullptr);
  for (auto _ : state) {
    // The call takes a pointer to a rectangle it may change, so each draw gets a fresh copy of r.
    TRect cur = r;
    benchmark::DoNotOptimize(DrawTextExA(c.Handle(), text.data(), int(text.size()), &cur, format, nullptr));
  }
  state.SetItemsProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK_CAPTURE(BM_DrawRun, MsSansSerifTransparent, "MS Sans Serif", bsClear);
BENCHMARK_CAPTURE(BM_DrawRun, TahomaTransparent, "Tahoma", bsClear);
BENCHMARK_CAPTURE(BM_DrawRun, TahomaOpaque, "Tahoma", bsSolid);

// Measuring a run with DT_CALCRECT (the engine's measuring pass).
void BM_CalcRectRun(benchmark::State& state) {
  TBitmap bmp(16, 16);
  TCanvas& c = bmp.Canvas();
  SetFont(c, "Tahoma", -11);
  std::string text = kRun.substr(0, 40);
  const uint32_t format =
      DT_BOTTOM | DT_SINGLELINE | DT_EXPANDTABS | DT_EXTERNALLEADING | DT_END_ELLIPSIS | DT_CALCRECT;
  for (auto _ : state) {
    // DT_CALCRECT draws nothing and writes the measured size back into the rectangle. It is set
    // anew in each iteration, or the next call would measure against the last result instead of
    // 1000 x 20.
    TRect cur{0, 0, 1000, 20};
    benchmark::DoNotOptimize(DrawTextExA(c.Handle(), text.data(), int(text.size()), &cur, format, nullptr));
  }
  state.SetItemsProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_CalcRectRun);
}  // namespace

BENCHMARK_MAIN();
