#!/usr/bin/env bash
# Command-line manners of htmrender: help, the report, standard input, errors with a
# non-zero status and no picture left behind on failure.
set -u
tool=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

"$tool" --help >"$dir/help" || fail "--help exits non-zero"
grep -q -- "--output" "$dir/help" || fail "--help does not describe --output"

# The demo's spelling, with the test face for exact numbers.
"$tool" --width 240 --height 40 --font TestBox --font-height -10 --output "$dir/a.png" \
  'ab<BR><B>cde</B> &amp;' >"$dir/out" || fail "rendering exits non-zero"
[ -s "$dir/a.png" ] || fail "no picture written"
grep -qx 'PlainText: "ab\\rcde &&"' "$dir/out" || fail "PlainText: $(cat "$dir/out")"
grep -qx 'TotalHeight: 20' "$dir/out" || fail "TotalHeight: $(cat "$dir/out")"
grep -qx 'MaxLineWidth: 50' "$dir/out" || fail "MaxLineWidth: $(cat "$dir/out")"
grep -qx 'AnchorCount: 0' "$dir/out" || fail "AnchorCount: $(cat "$dir/out")"

printf 'x<BR>y\n' | "$tool" --font TestBox --font-height -10 >"$dir/stdin" || fail "stdin exits non-zero"
grep -qx 'PlainText: "x\\ry"' "$dir/stdin" || fail "stdin: $(cat "$dir/stdin")"

"$tool" --font TestBox --font-height -10 --hit 3,3 'abc' >"$dir/hit" || fail "--hit exits non-zero"
grep -qx 'Hit: no' "$dir/hit" || fail "hit: $(cat "$dir/hit")"

"$tool" --image "$dir/none.png" --output "$dir/np.png" 'x' 2>"$dir/err" >/dev/null
[ $? -eq 1 ] || fail "an unreadable --image does not exit 1"
[ -e "$dir/np.png" ] && fail "an unreadable --image wrote a picture"

# Inputs that cannot be read, or are too large, end with status 1 and say why; no
# picture is written, and no input is read past its limit.
printf 'not a picture' >"$dir/text.png"
head -c 5000000 /dev/zero | tr '\0' 'a' >"$dir/big.txt"
while IFS='|' read -r args reason; do
  # shellcheck disable=SC2086
  timeout 60 "$tool" $args --output "$dir/in.png" 2>"$dir/err" >/dev/null </dev/null
  status=$?
  [ $status -eq 1 ] || fail "'$args' exits $status, not 1"
  grep -q -- "$reason" "$dir/err" || fail "'$args' does not say '$reason': $(cat "$dir/err")"
  [ -e "$dir/in.png" ] && fail "'$args' wrote a picture" && rm -f "$dir/in.png"
done <<EOF2
--items $dir|is a folder
--items /dev/zero|more than 4 MiB
--items $dir/big.txt|more than 4 MiB
--items $dir/nothing.txt|No such file or directory
--image $dir/none.png x|No such file or directory
--image $dir/text.png x|no icon, BMP, GIF, JPEG or PNG
--image $dir x|is a folder
--picture P=$dir/text.png x|Could not load image
--picture P=/dev/zero x|more than 64 MiB
EOF2
timeout 60 "$tool" --output "$dir/in.png" <"$dir/big.txt" 2>"$dir/err" >/dev/null
[ $? -eq 1 ] || fail "markup of more than 4 MiB on standard input does not exit 1"
grep -q "more than 4 MiB" "$dir/err" || fail "too much markup: $(cat "$dir/err")"
yes 'x' | head -n 10001 >"$dir/many.txt"
timeout 60 "$tool" --items "$dir/many.txt" 2>"$dir/err" >/dev/null
[ $? -eq 1 ] || fail "an --items file of more than 10000 lines does not exit 1"
grep -q "more than 10000 lines" "$dir/err" || fail "too many items: $(cat "$dir/err")"

# Anchor hits report the target, its number and rectangle; images come from the list.
"$tool" --demo-images --font TestBox --font-height -10 --hit 25,10 \
  'ab<A href="x">link</A><IMG src="idx:0">' >"$dir/ahit" || fail "anchor hit exits non-zero"
grep -qx 'Hit: yes' "$dir/ahit" || fail "anchor hit: $(cat "$dir/ahit")"
grep -qx 'HitAnchor: "x"' "$dir/ahit" || fail "anchor target: $(cat "$dir/ahit")"
grep -qx 'HitAnchorIndex: 1' "$dir/ahit" || fail "anchor number: $(cat "$dir/ahit")"
grep -qx 'HitAnchorRect: 21,0,61,16' "$dir/ahit" || fail "anchor rectangle: $(cat "$dir/ahit")"
grep -qx 'MaxLineWidth: 76' "$dir/ahit" || fail "image width: $(cat "$dir/ahit")"

for bad in "--bogus x" "--width 0 x" "--width abc x" "--height" "--color nocolour x" \
           "--hit 1 x" "--selected=yes x" "a b" "--picture BOX x"; do
  # shellcheck disable=SC2086
  "$tool" $bad --output "$dir/bad.png" 2>"$dir/err" >/dev/null
  status=$?
  [ $status -eq 2 ] || fail "'$bad' exits $status, not 2"
  [ -s "$dir/err" ] || fail "'$bad' gives no message"
  [ -e "$dir/bad.png" ] && fail "'$bad' wrote a picture"
done

"$tool" --output "$dir/missing/x.png" 'x' 2>"$dir/err" >/dev/null
[ $? -eq 1 ] || fail "an unwritable output does not exit 1"
ls "$dir" | grep -q tmp && fail "a temporary file was left behind"

[ $failures -eq 0 ] && echo "htmrender: all checks passed"
exit $failures
