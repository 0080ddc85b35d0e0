#!/usr/bin/env bash
# Makes the picture decoding fixtures under tests/data/pictures with common encoders
# (ImageMagick, Pillow, icotool, cjpeg). Run once, by hand; its outputs are committed.
# It installs the encoders it needs (as root or through sudo); the build does not need them.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(imagemagick python3-pil icoutils libjpeg-turbo-progs)
missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  as_root=()
  [ "$(id -u)" -ne 0 ] && as_root=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${as_root[@]}" apt-get update -qq
  "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
fi

out=tests/data/pictures/fixtures
rm -rf "$out"
mkdir -p "$out"
/usr/bin/python3 scripts/picture-fixtures.py "$out"
