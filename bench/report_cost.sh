#!/usr/bin/env bash
# The report programs' whole-program cost: the instructions each of the
# seven programs executes, counted by callgrind (deterministic), beside those
# of a minimal C program that prints the same 582 lines with the same
# formats and fixed values, and their ratio.
#
#   bench/report_cost.sh [BIN_DIR]     BIN_DIR defaults to build/bin
set -euo pipefail
bin=${1:-"$(dirname "$0")/../build/bin"}
command -v valgrind >/dev/null || { echo "report_cost.sh needs valgrind (apt-get install valgrind)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

instructions() {  # program [argument]: instructions executed, from start-up to exit
  valgrind --tool=callgrind --callgrind-out-file="$work/out" "$@" 2>"$work/err" >/dev/null
  awk '/Collected :/ { print $NF }' "$work/err"
}

declare -A floor
for layout in double fixed plain extended; do
  floor[$layout]=$(instructions "$bin/invhyp_minimal_report" "$layout")
done

printf '%-14s %-9s %14s %14s %7s\n' program layout instructions minimal ratio
for entry in invhyp_dbl_a:double invhyp_dbl_b:double invhyp_dbl_c:double invhyp_dbl_d:double \
             invhyp_wide:fixed invhyp_plain:plain invhyp_ext:extended; do
  program=${entry%%:*}
  layout=${entry#*:}
  n=$(instructions "$bin/$program")
  awk -v p="$program" -v l="$layout" -v n="$n" -v m="${floor[$layout]}" \
    'BEGIN { printf "%-14s %-9s %14d %14d %6.2fx\n", p, l, n, m, n / m }'
done
