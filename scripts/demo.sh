#!/usr/bin/env bash
# Builds and starts the demonstration program. With a display it opens the form;
# without one it tours the form on a headless screen and prints the pictures it wrote.
# Arguments are passed on to the program (--help says what they are).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --demo
# The same tree and settings as the release half of scripts/test.sh, so that neither
# command makes the other build everything again.
cmake -S . -B build/release -G Ninja -DHTMCOMBO_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)" --target htmcombo_demo
exec build/release/demo/htmcombo_demo "$@"
