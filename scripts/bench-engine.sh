#!/usr/bin/env bash
# Builds a clean release tree in build/bench and runs the engine benchmark against Pango,
# printing its Markdown tables (also kept in build/bench/engine-bench.md).
#   scripts/bench-engine.sh [--no-clean] [bench_engine options, e.g. --rounds 201]
# --no-clean reuses the tree of an earlier run. BENCH_JOBS sets the build's parallel
# jobs (all processors by default).
set -euo pipefail
cd "$(dirname "$0")/.."
clean=1
if [ "${1:-}" = "--no-clean" ]; then
  clean=0
  shift
fi
scripts/install-deps.sh
dir=build/bench
[ $clean = 1 ] && rm -rf "$dir"
# No -Werror: at -O3 GCC 12 warns about library code it inlines (-Wrestrict false alarms).
# The build's output is shown only when it fails, so that the tables stand alone.
quietly() {
  local out
  if ! out=$("$@" 2>&1); then
    printf '%s\n' "$out" >&2
    echo "failed: $*" >&2
    exit 1
  fi
}
quietly cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHTMCOMBO_BENCH=ON \
  -DHTMCOMBO_TESTS=OFF
quietly cmake --build "$dir" -j "${BENCH_JOBS:-$(nproc)}" --target bench_engine
"$dir/bench/engine/bench_engine" "$@" | tee "$dir/engine-bench.md"
