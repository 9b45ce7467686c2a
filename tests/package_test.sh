#!/usr/bin/env bash
# Installs the project into a fresh prefix and uses it from outside: a CMake
# project with find_package(invhyp) links each profile and gets that
# profile's answers; pkg-config gives the same; a program compiled for one
# profile does not link against the other.
set -euo pipefail
build=$1
source=$2
flags=${3:-}  # compiler flags the consumers need too (the sanitizers of a sanitizer build)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
cmake -S "$source/tests/consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$work/prefix" \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null
cmake --build "$work/consumer" >/dev/null

"$work/consumer/uses_ieee" >"$work/ieee.out" 2>"$work/ieee.err"
"$work/consumer/uses_saturating" >"$work/saturating.out" 2>"$work/saturating.err"

expect() {  # file, expected line
  grep -qxF -- "$2" "$1" || { cat "$1" >&2; fail "$1 lacks: $2"; }
}
# ieee: the logarithm's extended result unrounded, NaN domain answers,
# expl overflows to inf.
expect "$work/ieee.out" "result width 16"
expect "$work/ieee.out" "arccosh(0.5) = nan"
expect "$work/ieee.out" "arccoshl(0.5) = -nan"
expect "$work/ieee.out" "sinhl_exp(LDBL_MAX/2) = inf"
# saturating: rounded to double, -DBL_MAX and +LDBL_MAX domain answers,
# expl saturates.
expect "$work/saturating.out" "result width 8"
expect "$work/saturating.out" "arccosh(0.5) = -1.79769e+308"
expect "$work/saturating.out" "arccoshl(0.5) = 1.18973e+4932"
expect "$work/saturating.out" "sinhl_exp(LDBL_MAX/2) = 5.94866e+4931"
[ "$(cat "$work/ieee.err")" = $'log: domain error\nlogl: domain error' ] || fail "ieee stderr: $(cat "$work/ieee.err")"
[ "$(cat "$work/saturating.err")" = $'log: domain error\nlogl: domain error' ] || fail "saturating stderr"
# The ieee arcsinh(1) keeps bits below double resolution; saturating rounds.
[ "$(grep 'arcsinh(1)' "$work/ieee.out")" != "$(grep 'arcsinh(1)' "$work/saturating.out")" ] || fail "arcsinh(1) alike"

# pkg-config, one file per profile.
export PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig"
for profile in ieee saturating; do
  # shellcheck disable=SC2046,SC2086
  g++ -std=c++20 $flags "$source/tests/consumer/main.cpp" -o "$work/pc_$profile" $(pkg-config --cflags --libs "invhyp-$profile")
  "$work/pc_$profile" 2>/dev/null | cmp -s - "$work/$profile.out" || fail "pkg-config build of $profile differs"
done

# Compiled for ieee, linked against saturating: must not link.
# shellcheck disable=SC2086
if g++ -std=c++20 $flags -DINVHYP_PROFILE_IEEE -I"$work/prefix/include" "$source/tests/consumer/main.cpp" \
     -L"$work/prefix/lib" -linvhyp_saturating -linvhyp_platform -o "$work/mixed" 2>/dev/null; then
  fail "a program compiled for the ieee profile linked against the saturating library"
fi
echo "ok"
