#!/usr/bin/env bash
# Command-line manners of combodemo: a headless run ends by itself, with and without
# saving frames; a bad value or a missing folder is refused with a message and status 2;
# without a display the program says so and ends with status 1. Every run is bounded by
# a time-out, so a program that does not end fails the test instead of hanging it.
set -u
tool=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
run() { timeout 60 "$tool" "$@"; }

run --help >"$dir/help" || fail "--help exits non-zero"
grep -q -- "--save-frames" "$dir/help" || fail "--help does not describe --save-frames"

mkdir "$dir/frames"
run --headless --save-frames "$dir/frames" 2>"$dir/err"
status=$?
[ $status -eq 0 ] || fail "a headless run with --save-frames exits $status: $(cat "$dir/err")"
[ -s "$dir/frames/window-1.png" ] || fail "no frame written"

run --headless --drop 2>"$dir/err"
status=$?
[ $status -eq 0 ] || fail "a headless run exits $status: $(cat "$dir/err")"

run --headless --quit-after 2000 --save-frames "$dir/frames" 2>"$dir/err"
[ $? -eq 0 ] || fail "--quit-after with --save-frames: $(cat "$dir/err")"

for bad in "--quit-after abc" "--quit-after -1" "--quit-after 12x" "--quit-after" \
           "--save-frames $dir/missing" "--save-frames $dir/frames/window-1.png" "--bogus"; do
  # shellcheck disable=SC2086
  run --headless $bad 2>"$dir/err" >/dev/null
  status=$?
  [ $status -eq 2 ] || fail "'$bad' exits $status, not 2"
  [ -s "$dir/err" ] || fail "'$bad' gives no message"
done

env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 "$tool" 2>"$dir/err" >/dev/null
status=$?
[ $status -eq 1 ] || fail "without a display the program exits $status, not 1"
grep -q "display" "$dir/err" || fail "without a display no message says so: $(cat "$dir/err")"

[ $failures -eq 0 ] && echo "combodemo: all checks passed"
exit $failures
