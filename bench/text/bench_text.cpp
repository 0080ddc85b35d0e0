// Text measuring and drawing with real fonts, glyphs cached; making font instances, and
// measuring lists whose items use many fonts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "surface/canvas/Canvas.h"
#include "surface/fonts/FontInstance.h"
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
    TRect cur{0, 0, 1000, 20};
    benchmark::DoNotOptimize(DrawTextExA(c.Handle(), text.data(), int(text.size()), &cur, format, nullptr));
  }
  state.SetItemsProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_CalcRectRun);

// ---- Font instances ---------------------------------------------------------------

// The faces a list of items names, and the pixel heights of 6 to 36 points at 96 dpi.
const char* const kFaces[] = {"MS Sans Serif", "Tahoma",      "DejaVu Sans", "Arial",
                              "Times New Roman", "Courier New", "Symbol",      "Verdana"};
std::vector<int> PointSizesInPixels(int count) {
  std::vector<int> px;
  for (int i = 0; i < count; ++i) {
    const int points = 6 + (30 * i + (count - 1) / 2) / std::max(1, count - 1);
    px.push_back((points * 96 + 36) / 72);
  }
  return px;
}

LOGFONTA Logical(const char* face, int pixels, int serial) {
  LOGFONTA lf;
  std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
  lf.lfHeight = -pixels;
  // A width nothing reads, so that every instance is made anew rather than found.
  lf.lfWidth = serial;
  return lf;
}

// One making, kept out of line so that an instruction count can name it
// (valgrind --tool=callgrind --toggle-collect=MakeInstance*).
[[gnu::noinline]] int MakeInstance(const LOGFONTA& lf, const std::string& text, bool measure) {
  std::shared_ptr<const FontInstance> instance = FontInstanceFor(lf);
  return measure ? instance->Width(text.data(), int(text.size())) : instance->Metrics().height;
}

// Making an instance for a font not seen before, cycling the faces above at every size
// from 6 to 36 points; `measure` adds the first measuring of a short string, which
// learns its advances. The counter median_us is the median over the makings.
void BM_NewInstance(benchmark::State& state, bool measure) {
  const std::vector<int> sizes = PointSizesInPixels(31);
  const std::string text = "Item 42: quick";
  static int serial = 1;  // unique across runs of the benchmark
  // Faces opened and names matched before timing, as in a program that drew anything.
  for (const char* face : kFaces) FontInstanceFor(Logical(face, 11, serial++))->Width(text.data(), 1);
  std::vector<double> micros;
  size_t k = 0;
  for (auto _ : state) {
    const LOGFONTA lf = Logical(kFaces[k % 8], sizes[(k / 8) % sizes.size()], serial++);
    ++k;
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(MakeInstance(lf, text, measure));
    const auto stop = std::chrono::steady_clock::now();
    micros.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
  }
  std::nth_element(micros.begin(), micros.begin() + ptrdiff_t(micros.size() / 2), micros.end());
  state.counters["median_us"] = micros.empty() ? 0 : micros[micros.size() / 2];
}
BENCHMARK_CAPTURE(BM_NewInstance, Make, false);
BENCHMARK_CAPTURE(BM_NewInstance, MakeAndMeasure, true);

// A list of short strings (100,000; 1,000 to see a cache that holds too few fonts, where
// every item makes its font anew) measured item by item, each item in its own font: 5 faces
// x 20 sizes cycled, or one font for all. Arguments: fonts, items. Per item; compare the two.
std::vector<std::string> ListStrings(int count) {
  std::vector<std::string> items;
  items.reserve(size_t(count));
  for (int i = 0; i < count; ++i) items.push_back("Item " + std::to_string(i * 7919 % 100003));
  return items;
}
std::vector<LOGFONTA> ListFonts(int fonts) {
  const std::vector<int> sizes = PointSizesInPixels(20);
  std::vector<LOGFONTA> out;
  for (int i = 0; i < fonts; ++i) out.push_back(Logical(kFaces[i % 5], sizes[size_t(i / 5 % 20)], 0));
  return out;
}

// Through FontInstanceFor and Width, as a layout that keeps no handles does.
void BM_ListDirect(benchmark::State& state) {
  const int kListItems = int(state.range(1));
  const std::vector<std::string> items = ListStrings(kListItems);
  const std::vector<LOGFONTA> fonts = ListFonts(int(state.range(0)));
  for (auto _ : state) {
    int64_t total = 0;
    for (int i = 0; i < kListItems; ++i) {
      const std::string& s = items[size_t(i)];
      total += FontInstanceFor(fonts[size_t(i) % fonts.size()])->Width(s.data(), int(s.size()));
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kListItems);
  state.counters["fonts_held"] = double(FontCacheSize());
}
BENCHMARK(BM_ListDirect)->Args({1, 100000})->Args({100, 100000})->Args({1, 1000})->Args({100, 1000})->Unit(benchmark::kMillisecond);

// Through the canvas: the item's font set by name and height, then TextWidth.
void BM_ListCanvas(benchmark::State& state) {
  const int kListItems = int(state.range(1));
  const std::vector<std::string> items = ListStrings(kListItems);
  const std::vector<LOGFONTA> fonts = ListFonts(int(state.range(0)));
  TBitmap bmp(16, 16);
  TCanvas& c = bmp.Canvas();
  for (auto _ : state) {
    int64_t total = 0;
    for (int i = 0; i < kListItems; ++i) {
      const LOGFONTA& lf = fonts[size_t(i) % fonts.size()];
      c.Font().SetName(lf.lfFaceName);
      c.Font().SetHeight(lf.lfHeight);
      total += c.TextWidth(items[size_t(i)]);
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kListItems);
}
BENCHMARK(BM_ListCanvas)->Args({1, 100000})->Args({100, 100000})->Args({1, 1000})->Args({100, 1000})->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
