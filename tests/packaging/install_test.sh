#!/usr/bin/env bash
# Installs a build tree into a temporary prefix and uses it as another project does:
# the installed files and nothing else; every public header compiling on its own
# against the installed ones; every installed program's --version; the consumer
# example built with CMake (find_package) and with pkg-config and a plain compiler
# line, and the guide's program, all run on a headless screen. For shared libraries
# also their SONAMEs, that the consumer loads them from the prefix (ldd), and what
# they export (nm -D): counted, and none of the internals.
#
#   install_test.sh BUILD_DIR SOURCE_DIR VERSION
set -u
build=$1 source=$2 version=$3
here=$(dirname "$0")
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
note() { echo "$*"; }
# shellcheck source=consumers.sh
. "$here/consumers.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/htmcombo-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
if ! "$HTM_CMAKE" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  echo "FAIL: cmake --install $build" >&2
  exit 1
fi
libdir=$(installed_libdir "$prefix")
[ -n "$libdir" ] || { echo "FAIL: no htmcombo.pc installed" >&2; exit 1; }
if compgen -G "$libdir/libhtmcombo.so*" >/dev/null; then shared=1; else shared=0; fi
note "installed into $prefix ($([ $shared = 1 ] && echo shared || echo static) libraries)"

# ---- the files --------------------------------------------------------------------------
libraries=(htmcombo htmcombo_engine htmcombo_pictures htmcombo_ui htmcombo_surface)
for lib in "${libraries[@]}"; do
  if [ $shared = 1 ]; then
    [ -f "$libdir/lib$lib.so.$version" ] || fail "no lib$lib.so.$version"
    [ -L "$libdir/lib$lib.so" ] || fail "no development link lib$lib.so"
    soname=$(readelf -d "$libdir/lib$lib.so.$version" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')
    [ "$soname" = "lib$lib.so.${version%.*}" ] || fail "lib$lib's SONAME is '$soname'"
  else
    [ -f "$libdir/lib$lib.a" ] || fail "no lib$lib.a"
  fi
done
for file in cmake/htmcombo/htmcomboConfig.cmake cmake/htmcombo/htmcomboConfigVersion.cmake \
    cmake/htmcombo/Resources.cmake cmake/htmcombo/FormResource.cmake pkgconfig/htmcombo.pc; do
  [ -f "$libdir/$file" ] || fail "no $file in $libdir"
done
for doc in README.md using-htmcombo.md examples/consumer/main.cpp examples/consumer/CMakeLists.txt; do
  [ -f "$prefix/share/doc/htmcombo/$doc" ] || fail "no share/doc/htmcombo/$doc"
done

# The installed headers are exactly the public ones, and each compiles alone.
includedir=$prefix/include/htmcombo
(cd "$includedir" && find . -type f | sed 's|^\./||' | sort) >"$work/headers.installed"
sort "$build/public-headers.txt" >"$work/headers.public"
if ! diff "$work/headers.public" "$work/headers.installed" >"$work/headers.diff"; then
  cat "$work/headers.diff" >&2
  fail "the installed headers are not the public ones (< public, > installed)"
fi
note "public headers: $(wc -l <"$work/headers.public")"
export CXX includedir
xargs -P 4 -I{} sh -c 'echo "#include \"{}\"" | "$CXX" -std=c++20 -Wall -Wextra -Werror \
    -fsyntax-only -I"$includedir" -x c++ - 2>&1 || echo "HEADER-FAILED {}"' <"$work/headers.public" >"$work/headers.log"
if grep -q HEADER-FAILED "$work/headers.log"; then
  cat "$work/headers.log" >&2
  fail "public headers that do not compile alone: $(grep HEADER-FAILED "$work/headers.log" | cut -d' ' -f2 | tr '\n' ' ')"
fi

# Every installed program tells the project's version.
for program in htmrender formconv comboexample htmcombo_demo; do
  if [ ! -x "$prefix/bin/$program" ]; then
    fail "no program bin/$program"
    continue
  fi
  said=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/$program" --version 2>&1)
  [ "$said" = "$program $version" ] || fail "$program --version says '$said'"
done

# ---- programs built against the prefix --------------------------------------------------
if cmake_build consumer "$source/examples/consumer" "$prefix" "$work"; then
  run_headless "consumer (CMake)" "$work/consumer/consumer"
fi
if pkgconfig_build "$work/consumer-pc" "$prefix" "$source/examples/consumer/main.cpp"; then
  run_headless "consumer (pkg-config)" "$work/consumer-pc"
fi
if cmake_build guide "$source/docs/examples" "$prefix" "$work"; then
  (cd "$work/guide" && run_headless "the guide's program" ./guide --headless) || failures=$((failures + 1))
fi

# ---- shared libraries: loaded from the prefix, exporting only the API -------------------
if [ $shared = 1 ] && [ -x "$work/consumer/consumer" ]; then
  ldd "$work/consumer/consumer" >"$work/ldd"
  note "ldd consumer:"
  grep libhtmcombo "$work/ldd"
  for lib in "${libraries[@]}"; do
    grep -q "lib$lib\.so\.${version%.*} => $libdir/" "$work/ldd" || fail "the consumer does not load lib$lib from $libdir"
  done
  # Besides the API a library exports the linker's own __bss_start, _edata and _end, and
  # the instances of std templates it made (libstdc++ gives namespace std default
  # visibility): mangled names of std begin _ZSt or _ZNSt, as typeinfo _ZTISt, ...
  total=0
  api=0
  for lib in "${libraries[@]}"; do
    nm -D --defined-only "$libdir/lib$lib.so" | awk '{ print $NF }' >"$work/mangled.$lib"
    nm -D --defined-only -C "$libdir/lib$lib.so" >"$work/nm.$lib"
    count=$(wc -l <"$work/mangled.$lib")
    std=$(grep -cE '^_Z(T[VIS]|GV|TH|TW)?N?K?St' "$work/mangled.$lib")
    linker=$(grep -cxE '__bss_start|_edata|_end' "$work/mangled.$lib")
    total=$((total + count))
    api=$((api + count - std - linker))
    note "nm -D --defined-only lib$lib.so: $count = $((count - std - linker)) of the API + $std std template instances + $linker of the linker"
  done
  note "exported in all: $total, $api of them the API"
  # Internals of each layer that stay inside: glyph cache and fonts, blitting, picture
  # decoders, the icon theme, the window manager and popups, the engine's passes and
  # tag handlers, the control's scratch canvas.
  internals='FontCache|FreeTypeFont|TestBoxFont|FontInstance|Blit|GifDecoder|IconTheme|MimeDatabase'
  internals+='|BuiltinIcon|TShellIconService|FormTextScanner|ImageListBitmap|TWindowManager'
  internals+='|TComboListWindow|THintWindow|LinePass|RenderState|TagRecord|RenderLine|TextTags'
  internals+='|PictureTags|AnchorTags|MarkupTags|ScratchCanvas|GifFrame|PictureDecodingPlatform'
  if cat "$work"/nm.* | grep -E "$internals" >"$work/leaked"; then
    cat "$work/leaked" >&2
    fail "internals exported"
  fi
fi

[ $failures -eq 0 ] && note "all installed parts work"
exit $((failures > 0))
