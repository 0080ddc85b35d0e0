#pragma once
// Instruction counts of the benchmark's operations, which the machine's load does not
// change. Run under callgrind, RunCounted makes a fixed number of calls of each operation
// on each item and has callgrind write one profile per (item, operation); ReadCounts
// reads those profiles back into the per-item ratios the tables print, with instructions
// per call in the place of nanoseconds.
#include <string>
#include <vector>

#include "bench/engine/EngineSide.h"
#include "bench/engine/InterleavedTiming.h"
#include "bench/engine/PangoSide.h"

struct CountedRatios {
  PairTiming measure, paint, paintBare, hit;  // a and b in instructions per call
  bool complete = false;                      // every operation of the item was counted
};

// `calls` calls of every operation on each of the first `itemCount` items (after one
// unmeasured call, to warm the caches up), with a profile dumped per item and operation
// when `dumps` is set. Without dumps only the engine's operations run, for a profiler
// that watches the whole run; the fonts and pictures made on the first calls weigh
// little there when `calls` is large.
void RunCounted(EngineSide& engine, PangoSide& pango, const std::vector<int>& pangoItems,
                int calls, int itemCount, bool dumps);

// The profiles callgrind wrote into `dir` for RunCounted, one entry per item (in item
// order); empty when none is found.
std::vector<CountedRatios> ReadCounts(const std::string& dir, int calls);
