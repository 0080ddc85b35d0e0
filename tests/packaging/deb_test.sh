#!/usr/bin/env bash
# Makes the Debian package of a build tree (cpack -G DEB), checks its name, version and
# dependencies, unpacks it into a throwaway root (dpkg -x) and builds the consumer
# example against that root, with CMake and with pkg-config, and runs both and the
# packaged programs.
#
#   deb_test.sh BUILD_DIR SOURCE_DIR VERSION
set -u
build=$1 source=$2 version=$3
here=$(dirname "$0")
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
note() { echo "$*"; }
# shellcheck source=consumers.sh
. "$here/consumers.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/htmcombo-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
if ! "$HTM_CPACK" -G DEB --config "$build/CPackConfig.cmake" -B "$work/cpack" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  echo "FAIL: cpack -G DEB" >&2
  exit 1
fi
deb=$(find "$work/cpack" -maxdepth 1 -name "htmcombo_${version}_*.deb" | head -n 1)
[ -n "$deb" ] || { echo "FAIL: no htmcombo_${version}_*.deb made" >&2; exit 1; }
note "made $(basename "$deb")"

[ "$(dpkg-deb -f "$deb" Package)" = htmcombo ] || fail "the package is not named htmcombo"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
note "Depends: $depends"
# The libraries the programs load at run time, found by dpkg-shlibdeps.
for package in libc6 libstdc++6 libsdl2-2.0-0 libfreetype6 libfontconfig1; do
  [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] || fail "Depends lacks $package"
done
# A program linking the static libraries links their dependencies: their development
# packages come with it.
root=$work/root
dpkg -x "$deb" "$root" || { echo "FAIL: dpkg -x" >&2; exit 1; }
libdir=$(installed_libdir "$root/usr")
if ! compgen -G "$libdir/libhtmcombo.so*" >/dev/null; then
  for package in libsdl2-dev libfreetype-dev libfontconfig-dev libicu-dev; do
    [[ ", $depends," == *", $package,"* ]] || fail "Depends lacks $package, which the static libraries need"
  done
fi

for file in usr/include/htmcombo/htmcombo/htmcombo.h usr/include/htmcombo/htmcombo/Version.h \
    usr/bin/htmrender usr/bin/formconv usr/bin/comboexample usr/bin/htmcombo_demo; do
  [ -e "$root/$file" ] || fail "the package holds no /$file"
done
for program in htmrender formconv comboexample htmcombo_demo; do
  said=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/$program" --version 2>&1)
  [ "$said" = "$program $version" ] || fail "the packaged $program --version says '$said'"
done

if cmake_build consumer "$source/examples/consumer" "$root/usr" "$work"; then
  run_headless "consumer (CMake, unpacked package)" "$work/consumer/consumer"
fi
if pkgconfig_build "$work/consumer-pc" "$root/usr" "$source/examples/consumer/main.cpp"; then
  run_headless "consumer (pkg-config, unpacked package)" "$work/consumer-pc"
fi

[ $failures -eq 0 ] && note "the Debian package works"
exit $((failures > 0))
