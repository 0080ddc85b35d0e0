// The varied-font list. Its rows are short, so that the large sizes wrap little and the
// two lists differ mainly in the fonts they name.
#include "bench/engine/VariedFontList.h"

#include <chrono>
#include <cstdio>

#include "bench/engine/InterleavedTiming.h"

// The order matters: a row's face is picked by its pair number modulo the face count, and pair 0,
// the font of the one-font list, takes the first name here.
const char* const kVariedFaces[kVariedFaceCount] = {"DejaVu Sans", "DejaVu Serif",
                                                    "DejaVu Sans Mono", "Liberation Sans",
                                                    "Liberation Serif"};

// Twenty sizes spread evenly from 6 to 36 points, all distinct (the step exceeds 1).
int VariedSize(int index) { return 6 + (30 * index + 9) / (kVariedSizeCount - 1); }

std::vector<String> VariedFontItems(int count, bool oneFont) {
  std::vector<String> items;
  items.reserve(size_t(count));
  const int pairs = kVariedFaceCount * kVariedSizeCount;
  for (int n = 0; n < count; ++n) {
    // The face changes with every row and the size after every fifth: row 7 gets pair 7, which is
    // face 2 (DejaVu Sans Mono) at size index 1 (8 points). Row 100 starts again at pair 0.
    const int pair = oneFont ? 0 : n % pairs;
    char buf[160];
    std::snprintf(buf, sizeof buf, "<FONT face=\"%s\" size=\"%d\">Row %d</FONT>",
                  kVariedFaces[pair % kVariedFaceCount], VariedSize(pair / kVariedFaceCount), n);
    items.emplace_back(buf);
  }
  return items;
}

namespace {

// Returns the nanoseconds spent on items from `from` up to but not including `to`, and adds their
// heights to the caller's running sum.
double MeasureRange(EngineSide& engine, const std::vector<String>& items, size_t from, size_t to,
                    int& heights) {
  const auto start = std::chrono::steady_clock::now();
  for (size_t i = from; i < to; ++i) heights += engine.Measure(items[i]);
  const auto end = std::chrono::steady_clock::now();
  return double(std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count());
}

}  // namespace

VariedFontResult MeasureVariedFontList(EngineSide& engine, int items, int chunk, double seconds) {
  const std::vector<String> varied = VariedFontItems(items, false);
  const std::vector<String> oneFont = VariedFontItems(items, true);
  VariedFontResult r;
  r.items = items;
  int heights = 0;  // kept so that the measuring is not optimised away
  double variedNs = 0, oneFontNs = 0;
  std::vector<double> ratios;
  const auto start = std::chrono::steady_clock::now();
  // `chunk` must be positive for `from` to advance; `c` only supplies the parity that swaps the
  // order.
  for (size_t from = 0, c = 0; from < size_t(items); from += size_t(chunk), ++c) {
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    // Checked only between chunks, so both totals cover the same items.
    if (spent.count() > seconds) break;
    const size_t to = std::min(size_t(items), from + size_t(chunk));
    r.measured = int(to);
    double v, o;
    // Taking turns at going first keeps a warm-up or a drift in machine speed from counting
    // against one list only.
    if (c % 2 == 0) {
      v = MeasureRange(engine, varied, from, to, heights);
      o = MeasureRange(engine, oneFont, from, to, heights);
    } else {
      o = MeasureRange(engine, oneFont, from, to, heights);
      v = MeasureRange(engine, varied, from, to, heights);
    }
    variedNs += v;
    oneFontNs += o;
    ratios.push_back(v / std::max(o, 1.0));
  }
  if (heights == 0) std::printf("(the lists measured no height)\n");
  // With no items measured, the divisor 1 gives 0 instead of a division by zero.
  r.variedNsPerItem = variedNs / std::max(r.measured, 1);
  r.oneFontNsPerItem = oneFontNs / std::max(r.measured, 1);
  // One disturbed chunk moves this ratio but hardly the median: varied times 20, 20, 80 against
  // 10, 10, 10 give 4 here and a median of 2.
  r.ratio = variedNs / std::max(oneFontNs, 1.0);
  r.chunkRatio = Median(ratios);
  r.chunkRatioLow = Quantile(ratios, 0.25);
  r.chunkRatioHigh = Quantile(ratios, 0.75);
  return r;
}
