#!/usr/bin/env bash
# Installs the project into a fresh prefix and uses the correctly rounded
# family from outside, from C (CMake and pkg-config) and from C++ (CMake
# and pkg-config); all four programs must print MPFR's values.
set -euo pipefail
build=$1
source=$2
flags=${3:-}  # compiler flags the consumers need too (the sanitizers of a sanitizer build)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
# Correctly rounded to nearest, from MPFR.
expected=$'asinh(0.5) = 0x1.ecc2caec5160ap-2\nacosh(2) = 0x1.5124271980435p+0\natanh(0.5) = 0x1.193ea7aad030bp-1\nasinhf(0.5f) = 0x1.ecc2cap-2\nacoshl(2) = 0xa.892138cc021a4dfp-3'

cmake -S "$source/tests/cr/package" -B "$work/c" -DCMAKE_PREFIX_PATH="$work/prefix" \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null || fail "configuring the C consumer"
cmake --build "$work/c" >/dev/null || fail "building the C consumer"
[ "$("$work/c/uses_cr_from_c")" = "$expected" ] || fail "C consumer (CMake) printed: $("$work/c/uses_cr_from_c")"

cmake -S "$source/tests/cr/package" -B "$work/cxx" -DCMAKE_PREFIX_PATH="$work/prefix" -DINVHYP_CR_CONSUMER_CXX=ON \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null \
  || fail "configuring the C++ consumer"
cmake --build "$work/cxx" >/dev/null || fail "building the C++ consumer"
[ "$("$work/cxx/uses_cr_from_cxx")" = "$expected" ] || fail "C++ consumer (CMake) printed something else"

export PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig"
# For a shared build of the library: pkg-config gives no run-time path.
export LD_LIBRARY_PATH="$work/prefix/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
# shellcheck disable=SC2046,SC2086
gcc -std=c11 $flags "$source/tests/cr/package/main.c" -o "$work/pc_c" $(pkg-config --cflags --libs invhyp-cr)
[ "$("$work/pc_c")" = "$expected" ] || fail "C consumer (pkg-config)"
# shellcheck disable=SC2046,SC2086
g++ -std=c++11 $flags "$source/tests/cr/package/main.cpp" -o "$work/pc_cxx" $(pkg-config --cflags --libs invhyp-cr)
[ "$("$work/pc_cxx")" = "$expected" ] || fail "C++ consumer (pkg-config)"
echo "ok"
