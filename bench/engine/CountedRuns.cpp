// Counted runs. Each profile is named by the client request that wrote it,
// "item <n> <operation>", and its summary line gives the instructions of its calls (the
// totals line after the costs adds the inclusive costs of calls in again). Only the main
// thread's profiles count: Pango's font-loading threads write their own (with
// --separate-threads=yes), which they only fill while the fonts are first loaded.
#include "bench/engine/CountedRuns.h"

#include <dirent.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "bench/engine/BenchItems.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define BENCH_HAVE_CALLGRIND 1
#endif

namespace {

volatile int gCountedSink;

enum Operation { EngineMeasure, PangoMeasure, EnginePaint, PangoPaint, EnginePaintBare,
                 PangoPaintBare, EngineHit, kOperations };
const char* const kOperationNames[kOperations] = {
    "engine-measure", "pango-measure", "engine-paint", "pango-paint",
    "engine-paint-bare", "pango-paint-bare", "engine-hit"};

void Counted(int item, Operation op, int calls, bool dumps, auto call) {
  call();  // warm-up: pictures decoded, glyphs rendered, caches filled
#ifdef BENCH_HAVE_CALLGRIND
  if (dumps) CALLGRIND_ZERO_STATS;
#endif
  for (int i = 0; i < calls; ++i) call();
#ifdef BENCH_HAVE_CALLGRIND
  if (dumps) {
    char label[64];
    std::snprintf(label, sizeof label, "item %d %s", item, kOperationNames[op]);
    CALLGRIND_DUMP_STATS_AT(label);
  }
#else
  (void)item;
  (void)op;
  (void)dumps;
#endif
}

}  // namespace

void RunCounted(EngineSide& engine, PangoSide& pango, const std::vector<int>& pangoItems,
                int calls, int itemCount, bool dumps) {
  const std::vector<BenchItem>& items = BenchItems();
  const int height = kPaintMaxHeight;  // every item drawn whole in the warm-up
  for (size_t i = 0; i < items.size() && int(i) < itemCount; ++i) engine.WarmUp(items[i].markup, height);
  for (size_t i = 0; i < items.size() && int(i) < itemCount; ++i) {
    const String markup = items[i].markup;
    const int id = pangoItems[i], n = int(i);
    const int h = std::min(engine.Measure(markup) + 4, kPaintMaxHeight);
    Counted(n, EngineMeasure, calls, dumps, [&] { gCountedSink = engine.Measure(markup); });
    if (dumps) Counted(n, PangoMeasure, calls, dumps, [&] { gCountedSink = pango.Measure(id); });
    Counted(n, EnginePaint, calls, dumps, [&] { engine.Paint(markup, h, true); });
    if (dumps) Counted(n, PangoPaint, calls, dumps, [&] { pango.Paint(id, h, true); });
    Counted(n, EnginePaintBare, calls, dumps, [&] { engine.Paint(markup, h, false); });
    if (dumps) Counted(n, PangoPaintBare, calls, dumps, [&] { pango.Paint(id, h, false); });
    Counted(n, EngineHit, calls, dumps, [&] { gCountedSink = engine.HitTest(markup, h, kHitPoint); });
  }
}

std::vector<CountedRatios> ReadCounts(const std::string& dir, int calls) {
  // instructions[item][operation], from every profile in the folder.
  std::map<int, std::map<std::string, double>> instructions;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      if (e->d_name[0] == '.') continue;
      std::ifstream in(dir + "/" + e->d_name);
      std::string line, label;
      double total = -1;
      bool mainThread = true;
      while (std::getline(in, line)) {
        const std::string trigger = "desc: Trigger: Client Request: ";
        if (line.rfind(trigger, 0) == 0) label = line.substr(trigger.size());
        if (line.rfind("thread: ", 0) == 0) mainThread = line == "thread: 1";
        if (line.rfind("summary: ", 0) == 0) {
          total = std::stod(line.substr(9));
          break;  // the header ends here
        }
      }
      if (!mainThread) continue;
      std::istringstream words(label);
      std::string itemWord, op;
      int item = -1;
      if (words >> itemWord >> item >> op && itemWord == "item" && total >= 0)
        instructions[item][op] = total / calls;
    }
    closedir(d);
  }
  std::vector<CountedRatios> out;
  if (instructions.empty()) return out;
  auto pair = [](double a, double b) {
    PairTiming t;
    t.aNs = a, t.bNs = b;
    t.ratio = t.ratioLow = t.ratioHigh = a > 0 ? b / a : 0;
    return t;
  };
  for (size_t i = 0; i < BenchItems().size(); ++i) {
    std::map<std::string, double>& ops = instructions[int(i)];
    CountedRatios r;
    r.complete = ops.size() == size_t(kOperations);
    r.measure = pair(ops["engine-measure"], ops["pango-measure"]);
    r.paint = pair(ops["engine-paint"], ops["pango-paint"]);
    r.paintBare = pair(ops["engine-paint-bare"], ops["pango-paint-bare"]);
    r.hit = pair(ops["engine-measure"], ops["engine-hit"]);
    out.push_back(r);
  }
  return out;
}
