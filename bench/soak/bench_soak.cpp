// The demonstration form under a long seeded random stream of input (a million events
// by default): prints the resident memory at a tenth, half and the whole of the run,
// whether every selection stayed valid and every handle came back, and the rate.
//
//   bench_soak [EVENTS] [SEED]
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "tests/support/DemoSoak.h"

int main(int argc, char** argv) {
  long events = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000000;
  uint32_t seed = argc > 2 ? uint32_t(std::strtoul(argv[2], nullptr, 10)) : 20261219u;
  if (events <= 0) {
    std::fprintf(stderr, "usage: bench_soak [EVENTS] [SEED]\n");
    return 2;
  }
  auto start = std::chrono::steady_clock::now();
  long startKB = soak::ResidentKB();
  soak::TResult r = soak::Run(seed, events, [&](long done) {
    if (done == events / 10 || done == events / 2 || done == events)
      std::printf("%8ld events (%3ld %%): resident %ld KB\n", done, done * 100 / events, soak::ResidentKB());
    std::fflush(stdout);
  });
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("start: resident %ld KB\n", startKB);
  std::printf("%ld events in %.1f s (%.1f us per event), %ld links handed on\n", r.events, seconds,
              seconds * 1e6 / double(r.events), r.links);
  std::printf("handles back: %s; faults: %zu\n", r.handlesBack ? "yes" : "NO", r.faults.size());
  for (const std::string& f : r.faults) std::printf("  %s\n", f.c_str());
  return r.faults.empty() && r.handlesBack ? 0 : 1;
}
