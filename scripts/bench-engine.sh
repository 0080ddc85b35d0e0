#!/usr/bin/env bash
# Builds a clean release tree in build/bench and runs the engine benchmark against Pango,
# printing its Markdown tables (also kept in build/bench/engine-bench.md).
#   scripts/bench-engine.sh [--no-clean] [--instructions] [bench_engine options]
# --no-clean reuses the tree of an earlier run. --instructions runs the operations under
# callgrind instead and prints the same ratios in instructions, which the machine's load
# does not change (a few minutes; kept in build/bench/engine-instructions.md). Options
# after these go to bench_engine (e.g. --rounds 201; see bench_engine --help).
# BENCH_JOBS sets the build's parallel jobs (all processors by default).
set -euo pipefail
cd "$(dirname "$0")/.."
clean=1
instructions=0
while [ $# -gt 0 ]; do
  case "$1" in
    --no-clean) clean=0 ;;
    --instructions) instructions=1 ;;
    *) break ;;
  esac
  shift
done
scripts/install-deps.sh
dir=build/bench
[ $clean = 1 ] && rm -rf "$dir"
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
bench="$dir/bench/engine/bench_engine"
if [ $instructions = 0 ]; then
  "$bench" "$@" | tee "$dir/engine-bench.md"
  exit
fi
counts="$dir/engine-counts"
calls=10
rm -rf "$counts"
mkdir -p "$counts"
valgrind --tool=callgrind --separate-threads=yes --dump-instr=no \
  --callgrind-out-file="$counts/callgrind.out" "$bench" --count $calls >"$counts/run.log" 2>&1 ||
  { cat "$counts/run.log" >&2; exit 1; }
"$bench" --count $calls --read-counts "$counts" | tee "$dir/engine-instructions.md"
