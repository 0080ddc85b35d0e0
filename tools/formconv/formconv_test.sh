#!/usr/bin/env bash
# Command-line manners of formconv: help and version, both directions and back to
# the same bytes, standard input and output, errors with their line or offset and a
# non-zero status, and no output left behind on failure.
set -u
tool=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

"$tool" --help >"$dir/help" || fail "--help exits non-zero"
grep -q -- "--to-binary" "$dir/help" || fail "--help does not describe --to-binary"
"$tool" --version >"$dir/version" || fail "--version exits non-zero"
grep -Eqx 'formconv [0-9]+\.[0-9]+\.[0-9]+' "$dir/version" || fail "--version prints '$(cat "$dir/version")'"

cat >"$dir/form.txt" <<'FORM'
object Form1: TForm1
  Left = 756
  Caption = 'It''s a demo'#169
  Font.Style = [fsBold]
  Items.Strings = (
    'one'
    'two')
  Data = {
    0001FF}
  object Label1: TLabel
    Width = Int16(5)
  end
end
FORM

# Text to binary and back, the direction found from the input.
"$tool" "$dir/form.txt" "$dir/form.bin" || fail "text to binary exits non-zero"
[ "$(head -c 4 "$dir/form.bin")" = "TPF0" ] || fail "binary output does not open with TPF0"
"$tool" "$dir/form.bin" "$dir/back.txt" || fail "binary to text exits non-zero"
cmp -s "$dir/form.txt" "$dir/back.txt" || fail "text does not come back as written: $(diff "$dir/form.txt" "$dir/back.txt")"
"$tool" --to-binary "$dir/back.txt" "$dir/back.bin" || fail "--to-binary exits non-zero"
cmp -s "$dir/form.bin" "$dir/back.bin" || fail "binary does not come back byte for byte"

# Standard input and output.
"$tool" --to-text - - <"$dir/form.bin" >"$dir/stdout.txt" || fail "stdin to stdout exits non-zero"
cmp -s "$dir/form.txt" "$dir/stdout.txt" || fail "stdin to stdout differs"

# A text with an error: status 1, the line in the message, no output, an earlier output kept.
printf 'object Form1: TForm1\n  Left = 1\n  Top 2\nend\n' >"$dir/bad.txt"
echo keep >"$dir/kept.bin"
"$tool" "$dir/bad.txt" "$dir/kept.bin" 2>"$dir/err" >/dev/null
[ $? -eq 1 ] || fail "a bad text does not exit 1"
grep -q "bad.txt: Line 3, column 7: expected '=' after the property Top" "$dir/err" || fail "bad text message: $(cat "$dir/err")"
[ "$(cat "$dir/kept.bin")" = keep ] || fail "a failed conversion touched the earlier output"
"$tool" "$dir/bad.txt" "$dir/none.bin" 2>/dev/null >/dev/null
[ -e "$dir/none.bin" ] && fail "a failed conversion wrote an output"

# Damaged binary data: status 1 and the offset.
head -c 20 "$dir/form.bin" >"$dir/cut.bin"
"$tool" "$dir/cut.bin" "$dir/cut.txt" 2>"$dir/err" >/dev/null
[ $? -eq 1 ] || fail "cut binary data does not exit 1"
grep -q "Offset 20: the data ends inside" "$dir/err" || fail "cut binary message: $(cat "$dir/err")"
[ -e "$dir/cut.txt" ] && fail "cut binary data wrote an output"

# A direction that does not fit the input.
"$tool" --to-text "$dir/form.txt" "$dir/wrong" 2>"$dir/err" >/dev/null
[ $? -eq 1 ] || fail "--to-text on a text does not exit 1"
grep -q "Offset 0: the signature TPF0 is missing" "$dir/err" || fail "--to-text on text: $(cat "$dir/err")"
"$tool" --to-binary "$dir/form.bin" "$dir/wrong" 2>"$dir/err" >/dev/null
[ $? -eq 1 ] || fail "--to-binary on binary data does not exit 1"
[ -e "$dir/wrong" ] && fail "a wrong direction wrote an output"

"$tool" "$dir/missing.txt" "$dir/out" 2>"$dir/err" >/dev/null
[ $? -eq 1 ] || fail "a missing input does not exit 1"
"$tool" "$dir/form.txt" "$dir/no/such/dir/out.bin" 2>"$dir/err" >/dev/null
[ $? -eq 1 ] || fail "an unwritable output does not exit 1"
ls "$dir" | grep -q tmp && fail "a temporary file was left behind"

for bad in "" "$dir/form.txt" "$dir/form.txt $dir/o1 $dir/o2" "--bogus $dir/form.txt $dir/o1" \
           "--to-text --to-binary $dir/form.txt $dir/o1"; do
  # shellcheck disable=SC2086
  "$tool" $bad 2>"$dir/err" >/dev/null
  status=$?
  [ $status -eq 2 ] || fail "'$bad' exits $status, not 2"
  [ -s "$dir/err" ] || fail "'$bad' gives no message"
  [ -e "$dir/o1" ] && fail "'$bad' wrote an output"
done

[ $failures -eq 0 ] && echo "formconv: all checks passed"
exit $failures
