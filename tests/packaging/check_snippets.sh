#!/usr/bin/env bash
# The code a guide shows is the code the tests build. A line
#
#   <!-- docs/examples/guide.cpp#items -->
#
# right before a fenced block in the guide names a file (from the repository root)
# and a part of it: the lines between the one ending in "[items]" and the one ending
# in "[/items]". The block must be that part, line for line.
#
#   check_snippets.sh GUIDE.md SOURCE_DIR
set -u
guide=$1 source=$2
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

count=0
while IFS=: read -r line marker; do
  spec=${marker#<!-- }
  spec=${spec% -->}
  file=${spec%%#*}
  part=${spec#*#}
  count=$((count + 1))
  awk -v start="$line" 'NR == start + 1 { if ($0 !~ /^```/) exit 1; inside = 1; next }
                        inside && /^```/ { exit }
                        inside { print }' "$guide" >"$work/quoted" ||
    { fail "$guide:$line: no fenced block after the marker"; continue; }
  if [ ! -f "$source/$file" ]; then
    fail "$guide:$line: no file $file"
    continue
  fi
  awk -v first="[$part]" -v last="[/$part]" '
    function ends(s, t) { return length(s) >= length(t) && substr(s, length(s) - length(t) + 1) == t }
    ends($0, last) { done = 1; exit }
    found { print }
    ends($0, first) { found = 1 }
    END { if (!done) exit 1 }' "$source/$file" >"$work/part" ||
    { fail "$guide:$line: $file has no part [$part] ... [/$part]"; continue; }
  if ! diff -u "$work/part" "$work/quoted" >"$work/diff"; then
    cat "$work/diff" >&2
    fail "$guide:$line: the block differs from $file [$part] (- file, + guide)"
  fi
done < <(grep -n '^<!-- [^ ]*#[^ ]* -->$' "$guide")

[ $count -gt 0 ] || fail "$guide quotes no part of any file"
[ $failures -eq 0 ] && echo "$count quoted parts match their files"
exit $((failures > 0))
