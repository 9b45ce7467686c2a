#!/usr/bin/env bash
# Writes tests/cr/hard_cases_double.txt: the hard cases of the correctly
# rounded family, from the searches of invhyp_cr_search (see search.cpp),
# each line saying which search found it.  About eight minutes on six cores.
#
#   tools/cr_check/hard_cases.sh build/bin/invhyp_cr_search > tests/cr/hard_cases_double.txt
set -euo pipefail
search=$1
threads=${THREADS:-6}
count=${COUNT:-300000000}

cat <<'HEADER'
# Hard cases of the correctly rounded family in double: arguments whose
# exact value lies close to a rounding boundary (a double, the boundary of
# the directed modes, or a midpoint between doubles, that of rounding to
# nearest), so close that the fast paths cannot decide and the accurate
# path must.  Written by tools/cr_check/hard_cases.sh; each line:
#
#   function  argument  nearer-boundary  log2(distance in ulps)  search
#
# The distances are MPFR's at 384 bits; tests/cr/hard_cases_test.cpp
# measures them again.
HEADER
for e in -26 -25 -24 -23 -22 -21 -20 -18 -16 -14 -12; do "$search" taylor asinh "$e" 2; done
for e in -27 -26 -25 -24 -23 -22 -21 -20 -18 -16 -14 -12; do "$search" taylor atanh "$e" 2; done
for e in -26 -25 -24 -23 -22 -21 -20 -18 -16 -14 -12; do "$search" taylor sinh "$e" 2; done
for e in -27 -26 -25 -24 -23 -22 -21 -20 -18 -16 -14 -12; do "$search" taylor tanh "$e" 2; done
for e in -26 -25 -24 -23 -22 -21 -20 -18 -16 -14 -12; do "$search" taylor cosh "$e" 2; done
seed=1
run() {  # function centre log2_lo log2_hi keep
  "$search" random "$1" "$2" "$3" "$4" "$count" "$seed" "$threads" "$5"
  seed=$((seed + 1))
}
run asinh 0 -26 -9 6        # the series
run asinh 0 -9 -0.416 6     # the logarithm, z < 2
run asinh 0 -0.416 8 6      # the logarithm, z >= 2
run asinh 0 8 40 6          # log(2x) + S
run asinh 0 40 1023 4       # huge
run acosh 1 -52 -20 10      # x = 1 + d, d tiny
run acosh 1 -20 -2 10       # up to 5/4
run acosh 0 0.322 8 10      # the logarithm, z >= 2
run acosh 0 8 40 8         # log(2x) - S
run acosh 0 40 1023 4       # huge
run atanh 0 -27 -9 6        # the series
run atanh 0 -9 -1.557 6     # the logarithm, q < 2
run atanh 0 -1.557 -0.0001 6  # the logarithm, q >= 2
run atanh 1 -53 -10 8       # x = 1 - d
