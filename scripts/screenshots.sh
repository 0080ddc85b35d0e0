#!/usr/bin/env bash
# Takes the README's screenshots on a real X server: starts Xvfb, runs the programs
# with SDL's X11 driver, and captures the screen around their windows with
# ImageMagick's import. Installs Xvfb, xdotool and ImageMagick when they are missing.
#
#   scripts/screenshots.sh [OUTDIR]     (default: docs/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshots}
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
cmake --build build/release -j "$(nproc)" --target comboexample htmcombo_demo >/dev/null

# A display number of its own: Xvfb picks a free one and writes it to the pipe.
displayfile=$(mktemp)
Xvfb -displayfd 4 -screen 0 800x600x24 -nolisten tcp 4>"$displayfile" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -f "$displayfile"' EXIT
for _ in $(seq 50); do [ -s "$displayfile" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n 1 "$displayfile")" SDL_VIDEODRIVER=x11
for _ in $(seq 50); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done

# start TITLE PROGRAM ARGS...: starts the program and waits until its window shows;
# sets pid and the window's X, Y, WIDTH and HEIGHT (no window manager: the client area).
start() {
  local title=$1
  shift
  local id="" try
  # A second try when the program could not reach the new server at its first.
  for try in 1 2; do
    "$@" &
    pid=$!
    for _ in $(seq 100); do
      id=$(xdotool search --name "^$title\$" 2>/dev/null | head -n 1) && [ -n "$id" ] && break
      kill -0 $pid 2>/dev/null || break
      sleep 0.1
    done
    [ -n "$id" ] && break
    kill $pid 2>/dev/null || true
    sleep 1
  done
  [ -n "$id" ] || { echo "no window '$title' appeared" >&2; return 1; }
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$id")"
}
stop() {
  kill $pid
  wait $pid 2>/dev/null || true
}
# capture NAME LEFT TOP RIGHT BOTTOM: the screen around the window, grown by the margins.
capture() {
  import -window root -crop "$((WIDTH + $2 + $4))x$((HEIGHT + $3 + $5))+$((X - $2))+$((Y - $3))" +repage "$out/$1.png"
  echo "$out/$1.png"
}
# click X Y: a click at a point of the window, then time to paint.
click() {
  xdotool mousemove $((X + $1)) $((Y + $2)) click 1
  sleep 0.7
}

start "HTML combo box example" build/release/tools/comboexample/comboexample
capture example-closed 4 4 4 4
click 100 34
capture example-dropped 4 4 4 40
stop

# The demonstration form: at start, then each list dropped in turn (the lists of the
# first combo box are wider than the form; all may reach below it).
start "HTMLCombobox demo" build/release/demo/htmcombo_demo
capture demo-start 4 4 4 4
n=1
for top in 16 112 200 280 344; do
  click 100 $((top + 8))
  capture "demo-list$n" 4 4 40 210
  xdotool key Escape
  sleep 0.3
  n=$((n + 1))
done
stop
