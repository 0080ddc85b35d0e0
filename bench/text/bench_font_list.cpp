// A list measured by the markup engine, item by item as the combo box measures its
// items, where each item names its own font: 5 faces x 20 sizes from 6 to 36 points
// cycled, against the same items all in one font. Arguments: fonts, items; the time
// per item of the two compare (a font cache that holds too few fonts makes every item
// build its font anew: the short list shows that without taking minutes).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "htmcombo/engine/HtmlEngine.h"
#include "surface/raster/Bitmap.h"

namespace {
const char* const kFaces[] = {"MS Sans Serif", "Tahoma", "Arial", "Times New Roman", "Courier New"};

std::vector<String> Items(int fonts, int count) {
  std::vector<String> items;
  items.reserve(size_t(count));
  for (int i = 0; i < count; ++i) {
    const int pair = fonts > 1 ? i % fonts : 0;
    const int points = 6 + (30 * (pair / 5) + 9) / 19;
    items.push_back("<FONT face=\"" + String(kFaces[pair % 5]) + "\" size=\"" + std::to_string(points) +
                    "\">Item " + std::to_string(i * 7919 % 100003) + "</FONT>");
  }
  return items;
}

void BM_MeasureList(benchmark::State& state) {
  const std::vector<String> items = Items(int(state.range(0)), int(state.range(1)));
  TBitmap bitmap(240, 40);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Font().SetName("MS Sans Serif");
  canvas.Font().SetHeight(-11);
  const TFont font = canvas.Font();
  const TRect bounds{0, 0, 240, 1 << 20};
  for (auto _ : state) {
    int64_t total = 0;
    for (const String& markup : items) {
      canvas.Font().Assign(font);
      String hitAnchor, plainText, focusedAnchor;
      int maxLineWidth = 0, totalHeight = 0, anchorCount = 0, hitAnchorIndex = 0;
      TRect hitAnchorRect{};
      RenderHTML(canvas, markup, bounds, nullptr, 120, 50, -1, -1, 0, false, true, false, false,
                 true, false, true, 1.0, clBlue, clNone, clNone, clGray, hitAnchor, plainText,
                 focusedAnchor, maxLineWidth, totalHeight, anchorCount, hitAnchorIndex,
                 hitAnchorRect, nullptr, nullptr);
      total += maxLineWidth;
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * state.range(1));
}
BENCHMARK(BM_MeasureList)
    ->Args({1, 100000})
    ->Args({100, 100000})
    ->Args({1, 1000})
    ->Args({100, 1000})
    ->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
