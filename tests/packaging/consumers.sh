# Shared by the packaging tests (sourced): building the consumer example and the
# guide's program against an installed tree, the way another project does.
#
# Expects HTM_CMAKE, CXX and HTM_GENERATOR in the environment, and the functions
# fail (count a failure with its message) and note (print a line of the report).

# The library folder of an installed tree: where htmcombo.pc lies, one level up.
installed_libdir() {
  local pc
  pc=$(find "$1" -name htmcombo.pc -path '*/pkgconfig/*' | head -n 1)
  [ -n "$pc" ] && dirname "$(dirname "$pc")"
}

# cmake_build NAME SOURCE PREFIX WORK: configures and builds the CMake project SOURCE
# with the installed tree PREFIX found through CMAKE_PREFIX_PATH, in WORK/NAME.
cmake_build() {
  local name=$1 src=$2 prefix=$3 work=$4
  if ! "$HTM_CMAKE" -S "$src" -B "$work/$name" -G "$HTM_GENERATOR" \
      -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_PREFIX_PATH="$prefix" \
      -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >"$work/$name.configure.log" 2>&1; then
    cat "$work/$name.configure.log" >&2
    fail "$name: configuring against $prefix"
    return 1
  fi
  # The package found must be the one just installed, not another one on the machine.
  local found
  found=$(sed -n 's/^htmcombo_DIR:PATH=//p' "$work/$name/CMakeCache.txt")
  case "$found" in
    "$prefix"/*) ;;
    *) fail "$name: found the package in '$found', not in $prefix"; return 1 ;;
  esac
  if ! "$HTM_CMAKE" --build "$work/$name" >"$work/$name.build.log" 2>&1; then
    cat "$work/$name.build.log" >&2
    fail "$name: building against $prefix"
    return 1
  fi
}

# pkgconfig_build OUTPUT PREFIX SOURCE...: one compiler line with what pkg-config says.
pkgconfig_build() {
  local out=$1 prefix=$2
  shift 2
  local libdir flags
  libdir=$(installed_libdir "$prefix")
  if ! flags=$(PKG_CONFIG_PATH="$libdir/pkgconfig" pkg-config --cflags --libs htmcombo); then
    fail "pkg-config knows no htmcombo in $libdir/pkgconfig"
    return 1
  fi
  note "pkg-config --cflags --libs htmcombo: $flags"
  # shellcheck disable=SC2086  # the flags are words
  if ! "$CXX" -std=c++20 "$@" $flags -Wl,-rpath,"$libdir" -o "$out" 2>"$out.log"; then
    cat "$out.log" >&2
    fail "compiling $* with pkg-config's flags"
    return 1
  fi
}

# run_headless WHAT PROGRAM ARGS...: runs a program with no display in reach.
run_headless() {
  local what=$1
  shift
  if ! env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen "$@"; then
    fail "$what: $* failed"
    return 1
  fi
}
