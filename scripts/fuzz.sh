#!/usr/bin/env bash
# Builds the fuzz tree (clang with libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer
# and LeakSanitizer, the libraries instrumented too) and fuzzes every target at once for
# MINUTES minutes, using every core, then prints the executions and findings per target.
#
#   scripts/fuzz.sh MINUTES [--merge]
#
# Each target starts from its corpus fuzz/corpus/<target>/, copied to
# build/fuzz/work/<target>/ where it grows; what a target finds (crash-*, leak-*,
# timeout-*, oom-*, slow-unit-*) lands in build/fuzz/findings/<target>/ and the run goes
# on. The markup target runs twice: with libFuzzer's default input length and with
# -max_len=65536, so that faults that need long markup show; it gets the larger share of
# the processes, being the slowest. --merge folds the grown
# corpora back into fuzz/corpus/ (minimised with -merge=1, every input of ../shared/repro
# kept whatever it covers). FUZZ_JOBS sets the number of fuzzing processes (default: the
# cores), BUILD_JOBS that of the build.
set -euo pipefail
cd "$(dirname "$0")/.."

minutes=${1:-}
merge=no
[ "${2:-}" = "--merge" ] && merge=yes
if ! [[ "$minutes" =~ ^[0-9]+$ ]] || [ "$minutes" -lt 1 ]; then
  echo "usage: scripts/fuzz.sh MINUTES [--merge]" >&2
  exit 2
fi

scripts/install-deps.sh
tree=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DHTMCOMBO_FUZZ=ON -DHTMCOMBO_SANITIZE=ON -DHTMCOMBO_TESTS=OFF -DHTMCOMBO_BENCH=OFF \
  -DCMAKE_C_FLAGS=-fsanitize=fuzzer-no-link -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
cmake --build "$tree" -j "${BUILD_JOBS:-$(nproc)}"

# name:binary:dictionary:share of the processes:extra flags
runs=(
  "render_html:fuzz/engine/fuzz_render_html:fuzz/engine/render_html.dict:4:"
  "render_html-long:fuzz/engine/fuzz_render_html:fuzz/engine/render_html.dict:3:-max_len=65536"
  "picture_bytes:fuzz/pictures/fuzz_picture_bytes:fuzz/pictures/picture_bytes.dict:1:"
  "picture_decode:fuzz/pictures/fuzz_picture_decode:fuzz/pictures/picture_bytes.dict:1:"
  "picture_image:fuzz/pictures/fuzz_picture_image:fuzz/pictures/picture_image.dict:1:"
  "form_data:fuzz/pictures/fuzz_form_data:fuzz/pictures/form_data.dict:1:"
  "form:fuzz/forms/fuzz_form:fuzz/forms/form.dict:1:"
  "form_text:fuzz/streaming/fuzz_form_text:fuzz/streaming/form_text.dict:1:"
)
jobs=${FUZZ_JOBS:-$(nproc)}
shares=0
for run in "${runs[@]}"; do
  IFS=: read -r _ _ _ share _ <<<"$run"
  shares=$((shares + share))
done
unit=$(( jobs / shares ))
[ "$unit" -lt 1 ] && unit=1

export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
pids=()
for run in "${runs[@]}"; do
  IFS=: read -r name binary dict share extra <<<"$run"
  target=${name%-long}
  work=$tree/work/$name findings=$tree/findings/$name
  mkdir -p "$work" "$findings"
  cp -n fuzz/corpus/"$target"/* "$work"/ 2>/dev/null || true
  # shellcheck disable=SC2086
  "$tree/$binary" -fork=$(( share * unit )) -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_total_time=$(( minutes * 60 )) -timeout=20 -rss_limit_mb=2048 -dict="$dict" \
    -artifact_prefix="$findings/" $extra "$work" >"$tree/work/$name.log" 2>&1 &
  pids+=($!)
done
echo "fuzzing ${#runs[@]} runs with $(( shares * unit )) processes for $minutes minutes"
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done

printf '%-18s %14s %10s  %s\n' target executions findings "(oom/timeout/crash)"
for run in "${runs[@]}"; do
  name=${run%%:*}
  line=$(grep -E '^#[0-9]+:' "$tree/work/$name.log" | tail -1 || true)
  execs=$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$line")
  kinds=$(sed -E 's/.*oom\/timeout\/crash: ([0-9]+\/[0-9]+\/[0-9]+).*/\1/' <<<"$line")
  found=$(find "$tree/findings/$name" -type f | wc -l)
  printf '%-18s %14s %10s  %s\n' "$name" "${execs:-?}" "$found" "${kinds:-?}"
done

if [ "$merge" = yes ]; then
  for run in "${runs[@]}"; do
    IFS=: read -r name binary _ <<<"$run"
    [ "$name" = "${name%-long}" ] || continue
    fresh=$tree/merged/$name
    rm -rf "$fresh" && mkdir -p "$fresh"
    works=("$tree/work/$name")
    [ -d "$tree/work/$name-long" ] && works+=("$tree/work/$name-long")
    "$tree/$binary" -merge=1 -timeout=20 -rss_limit_mb=2048 "$fresh" "${works[@]}" \
      >"$tree/work/$name.merge.log" 2>&1 || true
    # Inputs named after the reader and the fault they showed stay, whatever they cover.
    find fuzz/corpus/"$name" -type f \( -name 'render_html-*' -o -name 'picture_*-*' \) -exec cp {} "$fresh"/ \;
    rm -rf fuzz/corpus/"$name" && cp -r "$fresh" fuzz/corpus/"$name"
    echo "$name: $(find fuzz/corpus/"$name" -type f | wc -l) inputs after merging"
  done
fi
exit $status
