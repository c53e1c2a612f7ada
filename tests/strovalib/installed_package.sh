#!/usr/bin/env bash
# strovalib installed on its own, as a program outside the game gets it, and
# built against in the two usual ways: a CMake project with find_package, and a
# plain compile with pkg-config. The installed tree is moved before use, so any
# path that still points at the install prefix or into this build fails here.
#   installed_package.sh BUILD_DIR STROVALIB_SOURCE_DIR LIBDIR CMAKE CXX [FLAGS]
# FLAGS go to every compile and link (the sanitizer build's -fsanitize=address).
set -euo pipefail
build=$1 source=$2 libdir=$3 cmake=$4 cxx=$5 flags=${6:-}
example=$source/examples/recognize

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "installed_package: $*" >&2; exit 1; }
# Quiet unless it fails.
run() { "$@" >"$work/log" 2>&1 || { cat "$work/log" >&2; fail "failed: $*"; }; }

run "$cmake" --install "$build" --component strovalib --prefix "$work/installed"
mv "$work/installed" "$work/prefix"
prefix=$work/prefix
lib=$prefix/$libdir

# The component holds the library and nothing of the game.
while IFS= read -r f; do
  case $f in
  "$libdir"/libstrovalib.so | "$libdir"/libstrovalib.so.1 | "$libdir"/libstrovalib.so.1.0.0) ;;
  include/Strova/*.h) ;;
  "$libdir"/cmake/strovalib/strovalib*.cmake) ;;
  "$libdir"/pkgconfig/strovalib.pc) ;;
  *) fail "installed a file that is not the library's: $f" ;;
  esac
done < <(cd "$prefix" && find . \( -type f -o -type l \) | sed 's|^\./||')
diff <(cd "$source/include/Strova" && ls ./*.h) <(cd "$prefix/include/Strova" && ls ./*.h) \
  || fail "the installed headers differ from strovalib/include/Strova"
for f in strovalibConfig.cmake strovalibConfigVersion.cmake strovalibTargets.cmake; do
  [ -f "$lib/cmake/strovalib/$f" ] || fail "no $libdir/cmake/strovalib/$f"
done

# Programs record the SONAME, so a compatible 1.x can replace the file.
[ "$(readlink "$lib/libstrovalib.so")" = libstrovalib.so.1 ] || fail "libstrovalib.so is not a link to libstrovalib.so.1"
[ "$(readlink "$lib/libstrovalib.so.1")" = libstrovalib.so.1.0.0 ] || fail "libstrovalib.so.1 is not a link to libstrovalib.so.1.0.0"
dynamic=$(readelf -d "$lib/libstrovalib.so.1.0.0")
grep -q 'Library soname: \[libstrovalib\.so\.1\]' <<<"$dynamic" || fail "SONAME is not libstrovalib.so.1: $dynamic"
if grep -E 'RPATH|RUNPATH' <<<"$dynamic" | grep -F "$build" >/dev/null; then
  fail "the installed library still looks for libraries in the build"
fi

# Every public header compiles from the installed include directory alone.
for h in "$prefix"/include/Strova/*.h; do echo "#include <Strova/$(basename "$h")>"; done >"$work/all.cpp"
run "$cxx" -std=c++11 -fsyntax-only -I"$prefix/include" "$work/all.cpp"

# A 1.x request is met, another major version or a newer minor is not.
cat >"$work/version.cmake" <<'CMAKE'
set(CMAKE_SIZEOF_VOID_P 8)
foreach(request 1 1.0.0 0.9 2.0 1.1)
  set(PACKAGE_FIND_VERSION ${request})
  string(REPLACE "." ";" parts "${request}.0.0")
  list(GET parts 0 PACKAGE_FIND_VERSION_MAJOR)
  list(GET parts 1 PACKAGE_FIND_VERSION_MINOR)
  list(GET parts 2 PACKAGE_FIND_VERSION_PATCH)
  unset(PACKAGE_VERSION_COMPATIBLE)
  include(${VERSION_FILE})
  message("${request} ${PACKAGE_VERSION_COMPATIBLE}")
endforeach()
CMAKE
answers=$("$cmake" -DVERSION_FILE="$lib/cmake/strovalib/strovalibConfigVersion.cmake" -P "$work/version.cmake" 2>&1)
[ "$answers" = $'1 TRUE\n1.0.0 TRUE\n0.9 FALSE\n2.0 FALSE\n1.1 FALSE' ] || fail "version file answers: $answers"

# The algorithms may write files into the working directory.
mkdir "$work/run"
# Runs a build of the example, which must recognize its circle.
recognized() {
  local what=$1 out
  shift
  out=$(cd "$work/run" && "$@" 2>&1) || fail "$what exited with $?: $out"
  grep -q '^recognized: circle ' <<<"$out" || fail "$what printed: $out"
  echo "$what: $out"
}

# (a) find_package(strovalib), strovalib::strovalib; the program finds the
# library through the RUNPATH CMake gives it.
CXXFLAGS=$flags LDFLAGS=$flags run "$cmake" -S "$example" -B "$work/build" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=Release
grep -qx "strovalib_DIR:PATH=$lib/cmake/strovalib" "$work/build/CMakeCache.txt" \
  || fail "find_package found another strovalib: $(grep strovalib_DIR "$work/build/CMakeCache.txt")"
run "$cmake" --build "$work/build"
# Read whole first: grep -q leaving early would end ldd by SIGPIPE, a failure under pipefail.
loaded=$(ldd "$work/build/recognize")
grep -qF "libstrovalib.so.1 => $lib/libstrovalib.so.1" <<<"$loaded" \
  || fail "the CMake-built program does not load the installed library: $loaded"
recognized "the CMake-built example" "$work/build/recognize"

# (b) pkg-config alone.
pc() { PKG_CONFIG_PATH="$lib/pkgconfig" pkg-config "$@" strovalib; }
[ "$(pc --modversion)" = 1.0.0 ] || fail "strovalib.pc gives version $(pc --modversion)"
# shellcheck disable=SC2046,SC2086 # the flags are lists of words
run "$cxx" -std=c++17 $flags "$example/main.cpp" $(pc --cflags --libs) -o "$work/recognize-pc"
recognized "the pkg-config-built example" env LD_LIBRARY_PATH="$lib" "$work/recognize-pc"
