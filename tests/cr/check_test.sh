#!/usr/bin/env bash
# invhyp_cr_check as a user runs it: bad arguments refused with exit
# status 2, one line on standard error and nothing checked (--every-float
# with a member that is not a float one, or with --count or --seed, among them); a count written
# as 1e9 meaning 10^9; SIGTERM stopping a run with its summary written; the
# same arguments whatever the thread count; --version.
#
#   check_test.sh BIN_DIR VERSION
set -euo pipefail
check=$1/invhyp_cr_check
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

refused() {  # arguments...: exit 2, one line on stderr, nothing on stdout
  local status=0
  "$check" "$@" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" = 2 ] || fail "'$*' exits $status, not 2"
  [ "$(wc -l <"$work/err")" = 1 ] || fail "'$*' writes $(wc -l <"$work/err") lines on stderr: $(cat "$work/err")"
  [ ! -s "$work/out" ] || fail "'$*' writes on stdout: $(cat "$work/out")"
}
for bad in "--count -1" "--count nan" "--count 1.9" "--count abc" "--count 0" "--count 1e13" "--count 1e" \
           "--count 1e-3" "--count 0x10" "--count" "--count 1 --count 2" "--threads abc" "--threads -1" \
           "--threads 0" "--threads 1.5" "--threads 100000" "--seed abc" "--seed -3" "--seed 18446744073709551616" \
           "--function asinh" "nosuchmember" "asinh asinh" "--nosuchoption" "--every-float asinh" \
           "--every-float --count 10" "--every-float --seed 2"; do
  # shellcheck disable=SC2086
  refused $bad
done

[ "$("$check" --version)" = "invhyp_cr_check (invhyp) $version" ] || fail "--version says $("$check" --version)"

# 1e9 is 10^9: the run announces it, and SIGTERM stops it with its summary
# written and status 128 + 15.
"$check" --count 1e9 --threads 2 asinh >"$work/long" 2>/dev/null &
pid=$!
sleep 1
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" = 143 ] || fail "after SIGTERM the check exits $status, not 143"
grep -q '^invhyp_cr_check .*: 1000000000 arguments per member' "$work/long" || fail "1e9 is not 10^9: $(cat "$work/long")"
grep -q '^asinh: [0-9]* arguments (interrupted), .* 0 mismatches' "$work/long" || fail "no summary after SIGTERM: $(cat "$work/long")"

# 1.5e5 arguments, on one thread and on three: the same arguments (the
# same count of undecided calls), and 150000 of them.
summary() { "$check" --count 1.5e5 --threads "$1" acosh | sed -n 's/^acosh: \(.*\); [0-9]* s on .*/\1/p'; }
one=$(summary 1)
three=$(summary 3)
case $one in "150000 arguments, "*) ;; *) fail "1.5e5 arguments: $one" ;; esac
[ "$one" = "$three" ] || fail "one thread: '$one'; three: '$three'"
echo ok
