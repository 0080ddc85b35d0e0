#!/usr/bin/env bash
# Takes the README's screenshots on a real X server: starts Xvfb, runs the programs
# with SDL's X11 driver, and captures the screen around their windows with
# ImageMagick's import. Installs Xvfb, xdotool and ImageMagick when they are missing.
#
#   scripts/screenshots.sh [OUTDIR]     (default: docs)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs}
mkdir -p "$out"

need=()
for tool in Xvfb:xvfb xdotool:xdotool import:imagemagick; do
  command -v "${tool%%:*}" >/dev/null || need+=("${tool##*:}")
done
if [ ${#need[@]} -gt 0 ]; then
  sudo_=()
  [ "$(id -u)" -ne 0 ] && sudo_=(sudo)
  "${sudo_[@]}" apt-get install -y -qq --no-install-recommends "${need[@]}" </dev/null
fi

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/release -j "$(nproc)" --target comboexample >/dev/null

display=:97
Xvfb $display -screen 0 800x600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display SDL_VIDEODRIVER=x11
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

# shot NAME TITLE EXTRA_HEIGHT PROGRAM ARGS...: runs the program until its window has
# shown for a moment, then captures the window and EXTRA_HEIGHT pixels below it.
shot() {
  local name=$1 title=$2 extra=$3
  shift 3
  "$@" &
  local pid=$! id=""
  for _ in $(seq 100); do
    id=$(xdotool search --name "^$title\$" 2>/dev/null | head -n 1) && [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || { echo "no window '$title' appeared" >&2; kill $pid; return 1; }
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$id")"
  import -window root -crop "$((WIDTH + 8))x$((HEIGHT + extra + 8))+$((X - 4))+$((Y - 4))" +repage "$out/$name.png"
  kill $pid
  wait $pid 2>/dev/null || true
  echo "$out/$name.png"
}

shot example-closed "HTML combo box example" 0 build/release/tools/comboexample/comboexample
shot example-dropped "HTML combo box example" 40 build/release/tools/comboexample/comboexample --drop
