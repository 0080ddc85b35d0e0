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

// `calls` calls of every operation on every item (the first ones unmeasured, to warm
// the caches up). Outside callgrind the calls run without a profile, which lets
// a sampling profiler watch them.
void RunCounted(EngineSide& engine, PangoSide& pango, const std::vector<int>& pangoItems,
                int calls);

// The profiles callgrind wrote into `dir` for RunCounted, one entry per item (in item
// order); empty when none is found.
std::vector<CountedRatios> ReadCounts(const std::string& dir, int calls);
