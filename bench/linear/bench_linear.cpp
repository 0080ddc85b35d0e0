// The markup engine's time against the length of the markup, for five shapes of markup
// that each repeat one small piece: many short words, many line breaks, many unknown
// tags, many "&amp;" and many "&nbsp;". Each is laid out from 10 K to 1 M characters in
// the demo's font in a box 240 pixels wide, the way the combo box calls the engine:
// measuring every line (MeasureOnly), painting (every line, into a bitmap that shows the
// first ones) and hit-testing a point; StripHTML too.
//
// After the runs a table gives, per shape and call, the time at 1 M characters and the
// exponent k of the least-squares fit time ~ length^k over all lengths. The program
// fails (exit status 1) when an exponent is above 1.1 or a call on 1 M characters takes
// a second or more.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "htmcombo/engine/HtmlEngine.h"
#include "surface/raster/Bitmap.h"

namespace {

struct Shape {
  const char* name;
  const char* piece;
};
const Shape kShapes[] = {
    {"words", "ab "}, {"breaks", "a<BR>"}, {"unknown-tags", "<XY>"}, {"amp", "&amp;"}, {"nbsp", "&nbsp;"},
};
enum class Call { Measure, Paint, HitTest, Strip };
const char* const kCallNames[] = {"measure", "paint", "hit-test", "strip"};
const int kLengths[] = {10000, 31623, 100000, 316228, 1000000};

// The piece repeated up to `length` characters (whole pieces only).
String Markup(const Shape& shape, int length) {
  const String piece = shape.piece;
  String s;
  s.reserve(size_t(length));
  while (s.size() + piece.size() <= size_t(length)) s += piece;
  return s;
}

void Run(benchmark::State& state, const Shape& shape, Call call, int length) {
  const String markup = Markup(shape, length);
  TBitmap bitmap(240, 200);
  TCanvas& canvas = bitmap.Canvas();
  canvas.Font().SetName("MS Sans Serif");
  canvas.Font().SetHeight(-11);
  const TFont font = canvas.Font();
  // Tall enough for every line: each is laid out, drawn where the bitmap shows it.
  const TRect bounds{0, 0, 240, 1 << 30};
  for (auto _ : state) {
    if (call == Call::Strip) {
      benchmark::DoNotOptimize(StripHTML(markup));
      continue;
    }
    canvas.Font().Assign(font);
    canvas.Brush().SetColor(clWindow);
    String hitAnchor, plainText, focusedAnchor;
    int maxLineWidth = 0, totalHeight = 0, anchorCount = 0, hitAnchorIndex = 0;
    TRect hitAnchorRect{};
    RenderHTML(canvas, markup, bounds, nullptr, 120, 50, -1, -1, 0, call == Call::HitTest,
               call == Call::Measure, false, false, true, false, true, 1.0, clBlue, clNone,
               clNone, clGray, hitAnchor, plainText, focusedAnchor, maxLineWidth, totalHeight,
               anchorCount, hitAnchorIndex, hitAnchorRect, nullptr, nullptr);
    benchmark::DoNotOptimize(totalHeight);
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(markup.size()));
}

std::string Name(const Shape& shape, Call call, int length) {
  return std::string(shape.name) + "/" + kCallNames[int(call)] + "/" + std::to_string(length);
}

// Keeps the median milliseconds per call of every benchmark, in CPU time: on a shared
// machine the wall clock also counts the time the thread waited for a core.
class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        seconds[run.run_name.function_name] = run.GetAdjustedCPUTime() / 1e3;
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
  for (const Shape& shape : kShapes)
    for (Call call : {Call::Measure, Call::Paint, Call::HitTest, Call::Strip})
      for (int length : kLengths)
        benchmark::RegisterBenchmark(Name(shape, call, length).c_str(), Run, shape, call, length)
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(3)
            ->ReportAggregatesOnly(true);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  constexpr double kMaxExponent = 1.1, kMaxSeconds = 1.0;
  bool met = true;
  int fitted = 0;
  std::printf("\n%-14s %-9s %12s %12s %9s\n", "shape", "call", "10 K ms", "1 M ms", "exponent");
  for (const Shape& shape : kShapes)
    for (Call call : {Call::Measure, Call::Paint, Call::HitTest, Call::Strip}) {
      // Least squares of log(time) over log(length).
      std::vector<std::pair<double, double>> points;
      for (int length : kLengths) {
        auto it = reporter.seconds.find(Name(shape, call, length));
        if (it != reporter.seconds.end() && it->second > 0)
          points.push_back({std::log(double(length)), std::log(it->second)});
      }
      if (points.size() < 2) continue;
      double mx = 0, my = 0;
      for (auto [x, y] : points) mx += x, my += y;
      mx /= double(points.size());
      my /= double(points.size());
      double sxy = 0, sxx = 0;
      for (auto [x, y] : points) sxy += (x - mx) * (y - my), sxx += (x - mx) * (x - mx);
      const double exponent = sxy / sxx;
      const auto first = reporter.seconds.find(Name(shape, call, kLengths[0]));
      const auto last = reporter.seconds.find(Name(shape, call, kLengths[4]));
      const double firstMs = first == reporter.seconds.end() ? NAN : first->second * 1e3;
      const double lastMs = last == reporter.seconds.end() ? NAN : last->second * 1e3;
      std::printf("%-14s %-9s %12.3f %12.3f %9.3f\n", shape.name, kCallNames[int(call)], firstMs,
                  lastMs, exponent);
      ++fitted;
      if (exponent > kMaxExponent || !(lastMs < kMaxSeconds * 1e3 || std::isnan(lastMs))) met = false;
    }
  if (fitted == 0) return 0;
  std::printf("\ntargets: exponent at most %.1f, 1 M characters in under %.0f s\n", kMaxExponent,
              kMaxSeconds);
  if (!met) std::printf("SPEED TARGET MISSED\n");
  std::fflush(stdout);
  return met ? 0 : 1;
}
