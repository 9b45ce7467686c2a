#!/usr/bin/env bash
# The manual pages of the build tree: each one formats without a warning,
# reads with `man -l` under its own name, and invhyp_cr(3) names every
# function <invhyp/cr.h> declares.
#
#   man_test.sh BUILD_DIR PAGE...    (PAGE as man1/invhyp_wide.1)
set -euo pipefail
build=$1
shift
fail() { echo "FAIL: $*" >&2; exit 1; }
for page in "$@"; do
  file=$build/man/$page
  [ -s "$file" ] || fail "$page is missing"
  warnings=$(groff -man -ww -z "$file" 2>&1)
  [ -z "$warnings" ] || fail "$page: $warnings"
  name=$(basename "$page" | sed 's/\.[0-9]$//')
  MANWIDTH=80 man -l "$file" 2>/dev/null | grep -q "^NAME" || fail "$page does not read with man -l"
  MANWIDTH=200 man -l "$file" 2>/dev/null | grep -A2 "^NAME" | grep -q "$name" || fail "$page does not name $name"
done
declared=$(grep -o 'invhyp_cr_[a-z0-9_]*(' "$build/generated/invhyp/cr.h" | tr -d '(' | sort -u)
for f in $declared; do
  grep -q "invhyp_cr_.*${f#invhyp_cr_}" "$build/man/man3/invhyp_cr.3" || fail "invhyp_cr(3) does not name $f"
  grep -qF "$f(" "$build/man/man3/invhyp_cr.3" || fail "invhyp_cr(3) has no synopsis of $f"
done
echo ok
