#!/usr/bin/env bash
# Draws the flat combo frame in each of its states, with Ctl3D on and off side by side,
# into docs/flat-frame-states.png and, enlarged four times, docs/flat-frame-states-400.png.
# Renders on the headless display: needs no X server.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)" --target combodemo
build/release/tools/combodemo/combodemo --frame-sheet docs/flat-frame-states.png \
  --zoom 4 docs/flat-frame-states-400.png
echo "wrote docs/flat-frame-states.png and docs/flat-frame-states-400.png"
