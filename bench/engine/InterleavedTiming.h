#pragma once
// Interleaved timing of two operations: many short rounds, each timing a batch of calls
// of one side and then a batch of the other, the order swapped every round, so that a
// change of the machine's load falls on both sides alike. A round gives one ratio; the
// median over rounds is what a busy machine does not move much, and the quartiles show
// how much it moved.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

struct TimingPlan {
  int rounds = 41;           // rounds per pair of operations
  double batchNs = 40000.0;  // aimed length of one side's batch
};

struct PairTiming {
  double aNs = 0, bNs = 0;  // medians of the time per call
  double ratio = 0;         // median over rounds of (b's time per call / a's)
  double ratioLow = 0, ratioHigh = 0;  // first and third quartile of those ratios
};

// The value at fraction q (0..1) of the sorted values, interpolated; 0 when empty.
inline double Quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const double at = q * double(values.size() - 1);
  const size_t below = size_t(at);
  const size_t above = std::min(below + 1, values.size() - 1);
  return values[below] + (values[above] - values[below]) * (at - double(below));
}
inline double Median(std::vector<double> values) { return Quantile(std::move(values), 0.5); }

template <class Op>
double NanosecondsFor(Op& op, int64_t calls) {
  const auto start = std::chrono::steady_clock::now();
  for (int64_t i = 0; i < calls; ++i) op();
  const auto end = std::chrono::steady_clock::now();
  return double(std::chrono::duration_cast<std::chrono::nanoseconds>(end - start).count());
}

// How many calls of `op` take about `batchNs` (the calls made to find out warm it up).
template <class Op>
int64_t CallsPerBatch(Op& op, double batchNs) {
  int64_t calls = 1;
  for (;;) {
    const double ns = NanosecondsFor(op, calls);
    if (ns >= batchNs / 4 || calls >= (int64_t(1) << 30))
      return std::max<int64_t>(1, int64_t(double(calls) * batchNs / std::max(ns, 1.0)));
    calls *= 4;
  }
}

template <class A, class B>
PairTiming TimePair(A&& a, B&& b, const TimingPlan& plan) {
  const int64_t callsA = CallsPerBatch(a, plan.batchNs);
  const int64_t callsB = CallsPerBatch(b, plan.batchNs);
  std::vector<double> perCallA, perCallB, ratios;
  for (int round = 0; round < plan.rounds; ++round) {
    double nsA, nsB;
    if (round % 2 == 0) {
      nsA = NanosecondsFor(a, callsA);
      nsB = NanosecondsFor(b, callsB);
    } else {
      nsB = NanosecondsFor(b, callsB);
      nsA = NanosecondsFor(a, callsA);
    }
    perCallA.push_back(nsA / double(callsA));
    perCallB.push_back(nsB / double(callsB));
    ratios.push_back(perCallB.back() / std::max(perCallA.back(), 1e-3));
  }
  PairTiming t;
  t.aNs = Median(perCallA);
  t.bNs = Median(perCallB);
  t.ratio = Median(ratios);
  t.ratioLow = Quantile(ratios, 0.25);
  t.ratioHigh = Quantile(ratios, 0.75);
  return t;
}
