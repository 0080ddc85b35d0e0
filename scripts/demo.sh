#!/usr/bin/env bash
# Builds and starts the demonstration program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --demo
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)"
if [ -x build/release/demo/htmcombo_demo ]; then
  exec build/release/demo/htmcombo_demo
fi
# Until the demo form exists: render a sample item with the markup tool.
out=${TMPDIR:-/tmp}/htmcombo-sample.png
build/release/tools/htmrender/htmrender --width 240 --height 40 --output "$out" \
  'Full <FONT color="clRed">color</FONT> and <B>bold</B>, <I>italic</I>, <U>underline</U>'
echo "wrote $out"
