#!/usr/bin/env bash
# Installs the project into a fresh prefix and uses it from outside: a CMake
# project with find_package(invhyp) links each profile and gets that
# profile's answers; pkg-config gives the same; a program compiled for one
# profile does not link against the other, and one linking both does not
# compile.  The package is the build's own, static or shared: for a shared
# one, the libraries' sonames and exported symbols are checked too.  The
# installed programs run from the installed tree as they do from the build.
#
#   package_test.sh BUILD_DIR SOURCE_DIR [FLAGS]
set -euo pipefail
build=$1
source=$2
flags=${3:-}  # compiler flags the consumers need too (the sanitizers of a sanitizer build)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

expect() {  # file, expected line
  grep -qxF -- "$2" "$1" || { cat "$1" >&2; fail "$1 lacks: $2"; }
}

# The consumer built against the package in prefix $1, its outputs in $2.
use_package() {
  local prefix=$1 out=$2
  mkdir -p "$out"
  cmake -S "$source/tests/consumer" -B "$out/consumer" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >"$out/configure.log" \
    || { cat "$out/configure.log" >&2; fail "the consumer does not configure against $prefix"; }
  cmake --build "$out/consumer" >"$out/build.log" || { cat "$out/build.log" >&2; fail "the consumer does not build"; }

  "$out/consumer/uses_ieee" >"$out/ieee.out" 2>"$out/ieee.err"
  "$out/consumer/uses_saturating" >"$out/saturating.out" 2>"$out/saturating.err"
  # ieee: the logarithm's extended result unrounded, NaN domain answers,
  # expl overflows to inf.
  expect "$out/ieee.out" "result width 16"
  expect "$out/ieee.out" "arccosh(0.5) = nan"
  expect "$out/ieee.out" "arccoshl(0.5) = -nan"
  expect "$out/ieee.out" "sinhl_exp(LDBL_MAX/2) = inf"
  # saturating: rounded to double, -DBL_MAX and +LDBL_MAX domain answers,
  # expl saturates.
  expect "$out/saturating.out" "result width 8"
  expect "$out/saturating.out" "arccosh(0.5) = -1.79769e+308"
  expect "$out/saturating.out" "arccoshl(0.5) = 1.18973e+4932"
  expect "$out/saturating.out" "sinhl_exp(LDBL_MAX/2) = 5.94866e+4931"
  [ "$(cat "$out/ieee.err")" = $'log: domain error\nlogl: domain error' ] || fail "ieee stderr: $(cat "$out/ieee.err")"
  [ "$(cat "$out/saturating.err")" = $'log: domain error\nlogl: domain error' ] || fail "saturating stderr"
  # The ieee arcsinh(1) keeps bits below double resolution; saturating rounds.
  [ "$(grep 'arcsinh(1)' "$out/ieee.out")" != "$(grep 'arcsinh(1)' "$out/saturating.out")" ] || fail "arcsinh(1) alike"

  # pkg-config, one file per profile.
  local profile
  for profile in ieee saturating; do
    # shellcheck disable=SC2046,SC2086
    g++ -std=c++17 $flags "$source/tests/consumer/main.cpp" -o "$out/pc_$profile" \
      $(PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --cflags --libs "invhyp-$profile")
    LD_LIBRARY_PATH="$prefix/lib" "$out/pc_$profile" 2>/dev/null | cmp -s - "$out/$profile.out" \
      || fail "pkg-config build of $profile differs"
  done

  # Both profiles in one program: a compile error that says why.
  if cmake -S "$source/tests/consumer" -B "$out/both" -DCMAKE_PREFIX_PATH="$prefix" -DINVHYP_BOTH_PROFILES=ON \
       -DCMAKE_CXX_FLAGS="$flags" >/dev/null && cmake --build "$out/both" --target uses_both >"$out/both.log" 2>&1; then
    fail "a program linking both profiles compiled"
  fi
  grep -q "both INVHYP_PROFILE_IEEE and INVHYP_PROFILE_SATURATING are defined" "$out/both.log" \
    || { cat "$out/both.log" >&2; fail "linking both profiles fails without saying why"; }

  # Compiled for ieee, linked against saturating: must not link.
  # shellcheck disable=SC2086
  if g++ -std=c++17 $flags -DINVHYP_PROFILE_IEEE -I"$prefix/include" "$source/tests/consumer/main.cpp" \
       -L"$prefix/lib" -linvhyp_saturating -linvhyp_platform -o "$out/mixed" 2>/dev/null; then
    fail "a program compiled for the ieee profile linked against the saturating library"
  fi
}

# The package as this build makes it (static libraries, or shared ones with
# BUILD_SHARED_LIBS=ON), the programs included.
cmake --install "$build" --prefix "$work/prefix" >/dev/null
if find "$work/prefix" -name '*console*' | grep -q .; then fail "the package contains the console layer"; fi
use_package "$work/prefix" "$work/use"

# find_package with a version and components: the known ones are found, an
# unknown one and a later version are refused, saying why.
version=$(sed -n 's/^set(PACKAGE_VERSION "\(.*\)")$/\1/p' "$work/prefix/lib/cmake/invhyp/invhypConfigVersion.cmake")
[ -n "$version" ] || fail "no version in the package's version file"
find_with() {  # the arguments of find_package after the name; the log in $work/find.log
  mkdir -p "$work/find"
  printf 'cmake_minimum_required(VERSION 3.25)\nproject(find LANGUAGES NONE)\nfind_package(invhyp %s REQUIRED)\n' "$*" \
    >"$work/find/CMakeLists.txt"
  rm -rf "$work/find/build"
  cmake -S "$work/find" -B "$work/find/build" -DCMAKE_PREFIX_PATH="$work/prefix" >"$work/find.log" 2>&1
}
find_with "$version EXACT COMPONENTS cr ieee saturating" || { cat "$work/find.log" >&2; fail "find_package with components"; }
if find_with "$version COMPONENTS cr fortran"; then fail "an unknown component was found"; fi
grep -q 'invhyp has no component "fortran"' "$work/find.log" || { cat "$work/find.log" >&2; fail "unknown component"; }
major=${version%%.*}
if find_with "$((major + 1)).0"; then fail "version $((major + 1)).0 was accepted from $version"; fi

# pkg-config's flags name the prefix plainly.
for name in invhyp-ieee invhyp-saturating invhyp-cr; do
  cflags=$(PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig" pkg-config --cflags "$name")
  case " $cflags " in *" -I$work/prefix/include "*) ;; *) fail "$name: --cflags gives '$cflags'" ;; esac
  [ "$(PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig" pkg-config --modversion "$name")" = "$version" ] \
    || fail "$name: not version $version"
done

# The manual pages are installed beside the programs and the library.
for page in man3/invhyp_cr.3 "man1/$(head -n 1 "$build/deliverables.txt" | cut -d' ' -f1).1"; do
  [ -s "$work/prefix/share/man/$page" ] || fail "share/man/$page is not installed"
done

# The installed programs run from the installed tree with no environment
# variable, and print what the build's programs print.
program=$(head -n 1 "$build/deliverables.txt" | cut -d' ' -f1)
env -u LD_LIBRARY_PATH "$work/prefix/bin/$program" 2>&1 | cmp -s - <("$build/bin/$program" 2>&1) \
  || fail "the installed $program does not run as the built one"
if [ -x "$build/bin/invhyp_accuracy" ]; then
  [ "$(env -u LD_LIBRARY_PATH "$work/prefix/bin/invhyp_accuracy" --version)" = "invhyp_accuracy (invhyp) $version" ] \
    || fail "the installed invhyp_accuracy --version does not say $version"
fi

# A shared build: each library has its soname and exports its interface
# alone (the nine functions of invhyp.hpp, the C functions of cr.h, what the
# profiles call of the platform layer).
if [ -e "$work/prefix/lib/libinvhyp_ieee.so" ]; then
  for lib in ieee saturating platform cr; do
    soname=$(readelf -d "$work/prefix/lib/libinvhyp_$lib.so" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')
    [ "$soname" = "libinvhyp_$lib.so.$major" ] || fail "libinvhyp_$lib.so has soname '$soname'"
    [ -e "$work/prefix/lib/libinvhyp_$lib.so.$version" ] || fail "libinvhyp_$lib.so.$version is not installed"
  done
  readelf -d "$work/use/consumer/uses_ieee" | grep -q "NEEDED.*libinvhyp_ieee.so.$major" \
    || fail "the consumer is not linked to the shared library"
  exports() { nm -D --defined-only "$work/prefix/lib/libinvhyp_$1.so" | awk '{print $3}' | c++filt | sort; }
  for profile in ieee saturating; do
    want=$(sed -n 's/^INVHYP_API [a-z_ ]* \([a-z_]*\)(\(.*\) x);$/invhyp::'"$profile"'::\1(\2)/p' \
             "$work/prefix/include/invhyp/invhyp.hpp" | sort)
    [ "$(echo "$want" | wc -l)" = 9 ] || fail "could not read the nine declarations of invhyp.hpp"
    [ "$(exports "$profile")" = "$want" ] || fail "libinvhyp_$profile.so exports: $(exports "$profile")"
  done
  want=$(grep -o 'invhyp_cr_[a-z0-9_]*(' "$work/prefix/include/invhyp/cr.h" | tr -d '(' | sort -u)
  [ "$(exports cr)" = "$want" ] || fail "libinvhyp_cr.so exports: $(exports cr)"
  want=$'invhyp::platform::log_not_positive(long double, invhyp::platform::not_positive_answer const&)\ninvhyp::platform::math<(invhyp::profile_kind)1>::overflow()'
  [ "$(exports platform)" = "$want" ] || fail "libinvhyp_platform.so exports: $(exports platform)"
fi
echo "ok"
