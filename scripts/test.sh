#!/usr/bin/env bash
# Builds everything and runs every test: once in the normal build, once under
# AddressSanitizer and UndefinedBehaviorSanitizer. Needs no display. Both the normal
# build (static libraries) and a build of shared libraries (libraries, tools and the
# demo only) are installed into temporary prefixes and used from programs of other
# projects, and made into a Debian package; the sanitizer build skips that.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
unset DISPLAY WAYLAND_DISPLAY

for variant in release shared asan; do
  dir=build/$variant
  flags=(-DHTMCOMBO_WERROR=ON)
  [ $variant = asan ] && flags+=(-DHTMCOMBO_SANITIZE=ON -DHTMCOMBO_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
  [ $variant = release ] && flags+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
  [ $variant = shared ] && flags+=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_SHARED_LIBS=ON)
  cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
  cmake --build "$dir" -j "$jobs"
  echo "== tests ($variant) =="
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" </dev/null
done
