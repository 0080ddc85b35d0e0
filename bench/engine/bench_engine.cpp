// The markup engine against Pango and cairo on the demo's items and more snippets, in one
// program with the two sides interleaved: the same face at the same pixel size ("DejaVu
// Sans", 11 pixels), the item's background filled on both sides, pictures given to Pango
// as inline shapes of the engine's picture sizes, indentation as tab stops, the same box
// width with word wrapping. Per item and operation the two sides take turns in many
// short rounds; the ratio of a round's times per call is the figure, and its median over
// rounds, then over the items of a class, is what the tables give. Absolute times are
// printed beside them for information: the machine's load moves them, not the ratios.
//
//   measure   the engine's measuring pass (MeasureItem)  /  Pango layout + size
//   paint     fill + the engine's drawing pass (DrawItem) / fill + Pango layout + paint
//   hit test  the engine's positioning at a point, over its own measuring pass
//
// A second table runs the engine in the demo's face ("MS Sans Serif", -11); a third
// measures a list of many items naming 100 face/size pairs against the same list in one
// font. Everything is printed as Markdown.
//
// Exit status: 0; 2 when the two sides do not draw the same face (the comparison would
// not be fair); with --check-goals, 1 when a goal is missed.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "bench/engine/BenchItems.h"
#include "bench/engine/CountedRuns.h"
#include "bench/engine/EngineSide.h"
#include "bench/engine/InterleavedTiming.h"
#include "bench/engine/PangoSide.h"
#include "bench/engine/VariedFontList.h"

namespace {

constexpr FaceChoice kFairFace{"DejaVu Sans", -11};
constexpr FaceChoice kDemoFace{"MS Sans Serif", -11};
constexpr int kFairPixels = 11;
// The goals the tables are read against.
constexpr double kMeasureGoal = 40, kMeasureItemGoal = 20, kPaintGoal = 12, kHitGoal = 1.3,
                 kVariedGoal = 3;

volatile int gSink;  // results of the calls, so that none is left out

struct Options {
  TimingPlan plan{101, 50000.0};
  int variedItems = 100000;
  int variedChunk = 500;
  int variedSeconds = 120;
  bool checkGoals = false;
  int countedCalls = 0;    // --count: the calls of a counted run
  bool demoOnly = false;   // --demo-only: a counted run of the demo's items alone
  bool dumps = true;       // --profile: a counted run without a dump per item
  std::string countsDir;   // --read-counts: where callgrind left its profiles
};

void Usage() {
  std::fprintf(stderr,
               "usage: bench_engine [--rounds N] [--batch-us N] [--varied-items N] "
               "[--varied-seconds N] [--check-goals]\n"
               "       bench_engine --count N [--demo-only]   (under callgrind: N calls per dump)\n"
               "       bench_engine --profile N [--demo-only] (the engine's calls alone, no dumps)\n"
               "       bench_engine --count N --read-counts DIR   (tables from those dumps)\n"
               "  --rounds N          interleaved rounds per item and operation (101)\n"
               "  --batch-us N        aimed microseconds of one side's batch in a round (50)\n"
               "  --varied-items N    items of the varied-font list, 0 to skip it (100000)\n"
               "  --varied-seconds N  stop the varied-font lists after about N seconds (120)\n"
               "  --check-goals       exit status 1 when a goal is missed\n"
               "Counted, each item and operation is called N times and callgrind writes one\n"
               "profile per item and operation; --read-counts prints the tables from their\n"
               "instruction counts, which the machine's load does not change.\n");
}

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto number = [&](int& out, int low) {
      if (i + 1 >= argc) return false;
      char* end = nullptr;
      const long v = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || v < low || v > 100000000) return false;
      out = int(v);
      return true;
    };
    int batchUs = 0;
    if (a == "--rounds") {
      if (!number(o.plan.rounds, 1)) return false;
    } else if (a == "--batch-us") {
      if (!number(batchUs, 1)) return false;
      o.plan.batchNs = batchUs * 1000.0;
    } else if (a == "--varied-items") {
      if (!number(o.variedItems, 0)) return false;
    } else if (a == "--varied-seconds") {
      if (!number(o.variedSeconds, 1)) return false;
    } else if (a == "--count") {
      if (!number(o.countedCalls, 1)) return false;
    } else if (a == "--profile") {
      if (!number(o.countedCalls, 1)) return false;
      o.dumps = false;
    } else if (a == "--demo-only") {
      o.demoOnly = true;
    } else if (a == "--read-counts") {
      if (i + 1 >= argc) return false;
      o.countsDir = argv[++i];
    } else if (a == "--check-goals") {
      o.checkGoals = true;
    } else {
      return false;
    }
  }
  return o.countsDir.empty() || o.countedCalls > 0;
}

// ---- the machine --------------------------------------------------------------------

std::string FirstLineWith(const char* path, const char* key) {
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key, 0) == 0) {
      const size_t colon = line.find(':');
      return colon == std::string::npos ? line : line.substr(colon + 2);
    }
  return "unknown";
}

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five;
  in >> one >> five;
  return one + " / " + five;
}

std::string UtcNow() {
  char buf[64];
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M UTC", &tm);
  return buf;
}

void PrintMachine() {
  std::printf("Machine: %ld logical CPUs, %s; load average %s (1 / 5 min) at the start; %s; "
              "GCC %s; %s.\n\n",
              sysconf(_SC_NPROCESSORS_ONLN), FirstLineWith("/proc/cpuinfo", "model name").c_str(),
              LoadAverage().c_str(), UtcNow().c_str(), __VERSION__, PangoVersion().c_str());
}

// ---- the same face on both sides ----------------------------------------------------

// Both sides must draw DejaVu Sans at 11 pixels: the same file, and a sample line of
// nearly the same size. Not exactly the same: the engine adds whole-pixel advances of
// hinted glyphs, Pango rounds the positions of unhinted, kerned ones (the sample is
// 214.2 px unrounded), and Pango's pixel height takes ascent and descent each rounded up.
bool CheckFaces(EngineSide& engine, PangoSide& pango) {
  const std::string sample = "Multiline text in the listbox can contain";
  const TSize e = engine.TextSize(sample), p = pango.TextSize(sample);
  const std::string source = engine.FaceSource(), loaded = pango.LoadedFont();
  const bool engineDejaVu = source.find("/DejaVuSans.ttf") != std::string::npos;
  const bool pangoDejaVu = loaded.rfind("DejaVu Sans 11px", 0) == 0 &&
                           loaded.find("/DejaVuSans.ttf") != std::string::npos;
  const bool close = std::abs(e.cx - p.cx) * 100 <= 4 * std::max(e.cx, p.cx) &&
                     std::abs(e.cy - p.cy) <= 1;
  const bool same = engineDejaVu && pangoDejaVu && close;
  std::printf("Face check: the engine draws from %s, Pango loaded \"%s\". The line \"%s\" is "
              "%d x %d px in the engine and %d x %d px in Pango: %s.\n\n",
              source.c_str(), loaded.c_str(), sample.c_str(), e.cx, e.cy, p.cx, p.cy,
              same ? "the same face and size (within 4 % and 1 px)" : "NOT THE SAME FACE AND SIZE");
  return same;
}

// ---- per item -----------------------------------------------------------------------

struct ItemResult {
  const BenchItem* item = nullptr;
  ItemClass cls = ItemClass::Text;
  int height = 0;        // the engine's measured height + 4, as MeasureItem gives it
  int pangoHeight = 0;   // Pango's layout height
  PairTiming measure;    // a engine, b Pango
  PairTiming paint;      // a engine, b Pango, the fill counted on both sides
  PairTiming paintBare;  // the same without the fill
  PairTiming hit;        // a the engine's measuring, b its hit test
};

std::vector<ItemResult> RunItems(EngineSide& engine, PangoSide& pango,
                                 const std::vector<int>& pangoItems, const Options& o) {
  const std::vector<BenchItem>& items = BenchItems();
  std::vector<ItemResult> results;
  for (size_t i = 0; i < items.size(); ++i) {
    const String markup = items[i].markup;
    const int id = pangoItems[i];
    ItemResult r;
    r.item = &items[i];
    r.cls = ClassOf(items[i]);
    r.height = std::clamp(engine.Measure(markup) + 4, 1, kPaintMaxHeight);
    r.pangoHeight = pango.Measure(id);
    const int h = r.height;
    auto engineMeasure = [&] { gSink = engine.Measure(markup); };
    auto pangoMeasure = [&] { gSink = pango.Measure(id); };
    r.measure = TimePair(engineMeasure, pangoMeasure, o.plan);
    r.paint = TimePair([&] { engine.Paint(markup, h, true); }, [&] { pango.Paint(id, h, true); },
                       o.plan);
    r.paintBare = TimePair([&] { engine.Paint(markup, h, false); },
                           [&] { pango.Paint(id, h, false); }, o.plan);
    r.hit = TimePair(engineMeasure, [&] { gSink = engine.HitTest(markup, h, kHitPoint); }, o.plan);
    results.push_back(r);
  }
  return results;
}

// ---- summaries ----------------------------------------------------------------------

struct Summary {
  int count = 0;
  double measure = 0, measureLow = 0, measureHigh = 0, measureWorst = 0;
  const BenchItem* measureWorstItem = nullptr;
  double paint = 0, paintLow = 0, paintHigh = 0, paintWorst = 0;
  const BenchItem* paintWorstItem = nullptr;
  double paintBare = 0;
  double hit = 0, hitWorst = 0;
  const BenchItem* hitWorstItem = nullptr;
  double engineMeasureNs = 0, pangoMeasureNs = 0, enginePaintNs = 0, pangoPaintNs = 0,
         engineHitNs = 0;
};

// Over the items of one class, or over all of them with `all`.
Summary Summarise(const std::vector<ItemResult>& results, ItemClass cls, bool all) {
  Summary s;
  std::vector<double> m, mLow, mHigh, p, pLow, pHigh, bare, hit, em, pm, ep, pp, eh;
  s.measureWorst = s.paintWorst = 1e300;
  for (const ItemResult& r : results) {
    if (!all && r.cls != cls) continue;
    ++s.count;
    m.push_back(r.measure.ratio);
    mLow.push_back(r.measure.ratioLow);
    mHigh.push_back(r.measure.ratioHigh);
    p.push_back(r.paint.ratio);
    pLow.push_back(r.paint.ratioLow);
    pHigh.push_back(r.paint.ratioHigh);
    bare.push_back(r.paintBare.ratio);
    hit.push_back(r.hit.ratio);
    em.push_back(r.measure.aNs);
    pm.push_back(r.measure.bNs);
    ep.push_back(r.paint.aNs);
    pp.push_back(r.paint.bNs);
    eh.push_back(r.hit.bNs);
    if (r.measure.ratio < s.measureWorst) s.measureWorst = r.measure.ratio, s.measureWorstItem = r.item;
    if (r.paint.ratio < s.paintWorst) s.paintWorst = r.paint.ratio, s.paintWorstItem = r.item;
    if (r.hit.ratio > s.hitWorst) s.hitWorst = r.hit.ratio, s.hitWorstItem = r.item;
  }
  s.measure = Median(m), s.measureLow = Median(mLow), s.measureHigh = Median(mHigh);
  s.paint = Median(p), s.paintLow = Median(pLow), s.paintHigh = Median(pHigh);
  s.paintBare = Median(bare);
  s.hit = Median(hit);
  s.engineMeasureNs = Median(em), s.pangoMeasureNs = Median(pm);
  s.enginePaintNs = Median(ep), s.pangoPaintNs = Median(pp), s.engineHitNs = Median(eh);
  return s;
}

const ItemClass kClasses[] = {ItemClass::Text, ItemClass::Pictures, ItemClass::ShellIcons};

template <class Row>
void ForEachClassAndAll(const std::vector<ItemResult>& results, Row row) {
  for (ItemClass c : kClasses) row(ClassName(c), Summarise(results, c, false));
  row("all items", Summarise(results, ItemClass::Text, true));
}

void PrintRatioTable(const std::vector<ItemResult>& results, const char* caption) {
  std::printf("%s\n\n", caption);
  std::printf("| items | n | measure: × Pango | worst item | paint incl. fill: × Pango | worst item "
              "| paint without fill | hit test / measure (median, worst) |\n");
  std::printf("|---|---|---|---|---|---|---|---|\n");
  ForEachClassAndAll(results, [](const char* name, const Summary& s) {
    std::printf("| %s | %d | %.1f× (%.1f–%.1f) | %.1f× | %.1f× (%.1f–%.1f) | %.1f× | %.1f× | "
                "%.2f, %.2f |\n",
                name, s.count, s.measure, s.measureLow, s.measureHigh, s.measureWorst, s.paint,
                s.paintLow, s.paintHigh, s.paintWorst, s.paintBare, s.hit, s.hitWorst);
  });
  std::printf("\n");
}

// The per-call figures in `unit` (µs from nanoseconds, or thousands of instructions).
void PrintPerCallTable(const std::vector<ItemResult>& results, const char* title,
                       const char* unit) {
  std::printf("%s\n\n", title);
  std::printf("| items | engine measure %s | Pango layout %s | engine paint %s | Pango layout + "
              "paint %s | engine hit test %s |\n",
              unit, unit, unit, unit, unit);
  std::printf("|---|---|---|---|---|---|\n");
  ForEachClassAndAll(results, [](const char* name, const Summary& s) {
    std::printf("| %s | %.2f | %.2f | %.2f | %.2f | %.2f |\n", name, s.engineMeasureNs / 1000,
                s.pangoMeasureNs / 1000, s.enginePaintNs / 1000, s.pangoPaintNs / 1000,
                s.engineHitNs / 1000);
  });
  std::printf("\n");
}

void PrintWorstItems(std::vector<ItemResult> results) {
  std::printf("The items furthest from the goals:\n\n");
  std::printf("| item | class | measure × | paint × | hit / measure |\n|---|---|---|---|---|\n");
  auto row = [](const ItemResult& r) {
    std::printf("| %s | %s | %.1f× | %.1f× | %.2f |\n", r.item->label, ClassName(r.cls),
                r.measure.ratio, r.paint.ratio, r.hit.ratio);
  };
  std::vector<const BenchItem*> shown;
  auto show = [&](auto better, size_t count) {
    std::sort(results.begin(), results.end(), better);
    for (size_t i = 0, n = 0; i < results.size() && n < count; ++i) {
      if (std::find(shown.begin(), shown.end(), results[i].item) != shown.end()) continue;
      shown.push_back(results[i].item);
      row(results[i]);
      ++n;
    }
  };
  show([](const ItemResult& a, const ItemResult& b) { return a.measure.ratio < b.measure.ratio; }, 4);
  show([](const ItemResult& a, const ItemResult& b) { return a.paint.ratio < b.paint.ratio; }, 3);
  show([](const ItemResult& a, const ItemResult& b) { return a.hit.ratio > b.hit.ratio; }, 3);
  std::printf("\n");
}

void PrintEveryItem(const std::vector<ItemResult>& results) {
  std::printf("<details><summary>Every item</summary>\n\n");
  std::printf("| item | class | height: engine, Pango | engine measure ns | Pango ns | measure × | engine paint ns "
              "| Pango ns | paint × | without fill × | hit / measure |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (const ItemResult& r : results)
    std::printf("| %s | %s | %d, %d | %.0f | %.0f | %.1f× | %.0f | %.0f | %.1f× | %.1f× | %.2f |\n",
                r.item->label, ClassName(r.cls), r.height - 4, r.pangoHeight, r.measure.aNs, r.measure.bNs,
                r.measure.ratio, r.paint.aNs, r.paint.bNs, r.paint.ratio, r.paintBare.ratio,
                r.hit.ratio);
  std::printf("\n</details>\n\n");
}

void PrintDemoFaceTable(const std::vector<ItemResult>& results) {
  std::printf("The engine alone in the demo's face (\"MS Sans Serif\", -11: the 13-pixel bitmap "
              "strike); the Pango columns compare with Pango in DejaVu Sans 11 px and are for "
              "information only, the faces differing:\n\n");
  std::printf("| items | n | engine measure µs | engine paint µs | hit test / measure (median, "
              "worst) | measure × Pango | paint × Pango |\n");
  std::printf("|---|---|---|---|---|---|---|\n");
  ForEachClassAndAll(results, [](const char* name, const Summary& s) {
    std::printf("| %s | %d | %.2f | %.2f | %.2f, %.2f | %.1f× | %.1f× |\n", name, s.count,
                s.engineMeasureNs / 1000, s.enginePaintNs / 1000, s.hit, s.hitWorst, s.measure,
                s.paint);
  });
  std::printf("\n");
}

void PrintVaried(const VariedFontResult& v) {
  std::printf("A list of %d items naming %d face/size pairs in turn (%d faces, %d sizes from 6 to "
              "36 pt) against the same list in one font, measured in alternating chunks:\n\n",
              v.items, v.pairs, kVariedFaceCount, kVariedSizeCount);
  if (v.measured < v.items)
    std::printf("The time ran out after %d items of each list; the figures are over those.\n\n",
                v.measured);
  std::printf("| list | µs per item | ratio of the totals | per chunk: median (quartiles) |\n");
  std::printf("|---|---|---|---|\n");
  std::printf("| one font | %.2f | | |\n", v.oneFontNsPerItem / 1000);
  std::printf("| %d face/size pairs | %.2f | %.2f× | %.2f× (%.2f–%.2f) |\n\n", v.pairs,
              v.variedNsPerItem / 1000, v.ratio, v.chunkRatio, v.chunkRatioLow, v.chunkRatioHigh);
}

// The goals and whether this run reached them; true when all were.
bool PrintGoals(const std::vector<ItemResult>& results, const VariedFontResult* varied) {
  const Summary all = Summarise(results, ItemClass::Text, true);
  bool met = true;
  auto goal = [&](const char* what, const std::string& figure, bool reached) {
    std::printf("| %s | %s | %s |\n", what, figure.c_str(), reached ? "yes" : "no");
    met = met && reached;
  };
  auto fmt = [](const char* f, double v, const char* label = "") {
    char buf[160];
    std::snprintf(buf, sizeof buf, f, v, label);
    return std::string(buf);
  };
  std::printf("| goal | this run | reached |\n|---|---|---|\n");
  goal("measure ≥ 40× Pango (median over items)", fmt("%.1f×", all.measure),
       all.measure >= kMeasureGoal);
  goal("every item measured ≥ 20× Pango", fmt("worst %.1f× (%s)", all.measureWorst,
                                               all.measureWorstItem->label),
       all.measureWorst >= kMeasureItemGoal);
  goal("paint incl. fill ≥ 12× Pango (median over items)", fmt("%.1f×", all.paint),
       all.paint >= kPaintGoal);
  goal("hit test ≤ 1.3× measure (every item)", fmt("worst %.2f (%s)", all.hitWorst,
                                                   all.hitWorstItem->label),
       all.hitWorst <= kHitGoal);
  if (varied)
    goal("100 face/size pairs ≤ 3× one font", fmt("%.2f×", varied->ratio),
         varied->ratio <= kVariedGoal);
  std::printf("\n");
  return met;
}

// The tables of a counted run, from callgrind's profiles.
int PrintCounted(const Options& o) {
  const std::vector<CountedRatios> counts = ReadCounts(o.countsDir, o.countedCalls);
  std::vector<ItemResult> results;
  for (size_t i = 0; i < counts.size(); ++i) {
    if (!counts[i].complete) continue;
    ItemResult r;
    r.item = &BenchItems()[i];
    r.cls = ClassOf(*r.item);
    r.measure = counts[i].measure;
    r.paint = counts[i].paint;
    r.paintBare = counts[i].paintBare;
    r.hit = counts[i].hit;
    results.push_back(r);
  }
  if (results.size() != BenchItems().size()) {
    std::fprintf(stderr, "bench_engine: %zu of %zu items have all their counts in %s\n",
                 results.size(), BenchItems().size(), o.countsDir.c_str());
    return 1;
  }
  std::printf("### Instructions (callgrind, %d calls per item and operation)\n\n",
              o.countedCalls);
  PrintRatioTable(results,
                  "Ratios of instructions per call, median over items (counts do not vary, so "
                  "the brackets hold the ratio itself). Time in the kernel is not counted: the "
                  "shell icons' file look-ups cost more than the count shows.");
  PrintPerCallTable(results, "Instructions per call, median over items:", "k instr.");
  PrintWorstItems(results);
  std::printf("Goals, in instructions:\n\n");
  PrintGoals(results, nullptr);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) {
    Usage();
    return 64;
  }
  if (!o.countsDir.empty()) return PrintCounted(o);
  EngineSide engine(kFairFace);
  PangoSide pango(kFairFace.name, kFairPixels);

  // Pango's items, with the engine's picture sizes.
  std::vector<int> pangoItems;
  for (const BenchItem& item : BenchItems()) {
    std::vector<ShapePicture> pictures;
    for (const ImageTag& tag : ImageTags(item.markup))
      pictures.push_back({engine.PictureSize(std::string(tag.source)), tag.middle});
    pangoItems.push_back(pango.Add(item, std::move(pictures)));
  }

  if (o.countedCalls > 0) {
    RunCounted(engine, pango, pangoItems, o.countedCalls,
               o.demoOnly ? kDemoItemCount : int(BenchItems().size()), o.dumps);
    return 0;
  }

  std::printf("## Engine speed against Pango\n\n");
  PrintMachine();
  std::printf("%zu items (%d of the demo), %d rounds per item and operation, batches of about "
              "%.0f µs per side.\n\n",
              BenchItems().size(), kDemoItemCount, o.plan.rounds, o.plan.batchNs / 1000);
  const bool sameFace = CheckFaces(engine, pango);
  std::fflush(stdout);

  const std::vector<ItemResult> fair = RunItems(engine, pango, pangoItems, o);
  PrintRatioTable(fair,
                  "Ratios (median over items of each item's median over rounds; in brackets the "
                  "medians of the items' first and third quartiles over rounds):");
  PrintPerCallTable(fair,
                    "Times per call, median over items (information only; the load moves them), "
                    "engine in DejaVu Sans 11 px:",
                    "µs");
  PrintWorstItems(fair);
  std::fflush(stdout);

  EngineSide demoEngine(kDemoFace);
  const std::vector<ItemResult> demo = RunItems(demoEngine, pango, pangoItems, o);
  PrintDemoFaceTable(demo);
  std::fflush(stdout);

  VariedFontResult varied;
  if (o.variedItems > 0) {
    varied = MeasureVariedFontList(engine, o.variedItems, o.variedChunk, o.variedSeconds);
    PrintVaried(varied);
  }
  std::printf("Goals:\n\n");
  const bool met = PrintGoals(fair, o.variedItems > 0 ? &varied : nullptr);
  PrintEveryItem(fair);
  std::fflush(stdout);
  if (!sameFace) return 2;
  return o.checkGoals && !met ? 1 : 0;
}
