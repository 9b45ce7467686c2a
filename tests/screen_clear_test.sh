#!/usr/bin/env bash
# The screen clear of invhyp_plain and invhyp_ext, in a real terminal (a
# tmux pane): the pane's earlier text is gone afterwards, standard output
# redirected to a file holds exactly the report, and invhyp_wide leaves the
# pane alone.  Without a controlling terminal the programs print the whole
# report and nothing else.
set -euo pipefail
bin=$1

if ! command -v tmux >/dev/null; then
  echo "tmux is needed for this test; install it with: apt-get install tmux" >&2
  exit 1
fi

work=$(mktemp -d)
socket="invhyp-screen-test-$$"
cleanup() { tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Without a controlling terminal: the reference report of each program.
for program in invhyp_plain invhyp_ext invhyp_wide; do
  setsid -w "$bin/$program" </dev/null >"$work/$program.notty" 2>"$work/$program.notty.err"
  [ "$(wc -l <"$work/$program.notty")" -eq 582 ] || fail "$program without a terminal: not 582 lines"
  [ -s "$work/$program.notty.err" ] && fail "$program without a terminal wrote to stderr"
  head -c 1 "$work/$program.notty" | od -c | grep -q '\\n' || fail "$program: the report does not begin with the header's empty line"
done

tmux -L "$socket" -f /dev/null new-session -d -x 100 -y 30 -s pane "bash --norc --noprofile"
for program in invhyp_plain invhyp_ext invhyp_wide; do
  # The marker is put together by the shell, so that only its output, not
  # the typed command, shows the whole word.
  tmux -L "$socket" send-keys -t pane "m=EARLIER; echo \"\${m}-TEXT-$program\"; $bin/$program >$work/$program.out 2>$work/$program.err; echo \$? >$work/$program.done" Enter
  for _ in $(seq 100); do [ -s "$work/$program.done" ] && break; sleep 0.2; done
  [ -s "$work/$program.done" ] || fail "$program did not finish in the pane"
  [ "$(cat "$work/$program.done")" = 0 ] || fail "$program exited with $(cat "$work/$program.done")"
  # tmux shows what the pane's programs wrote in order: once a later echo
  # is on the screen, so is whatever the report program did to it.
  tmux -L "$socket" send-keys -t pane "s=SYNC; echo \"\${s}-DONE-$program\"" Enter
  for _ in $(seq 100); do
    screen=$(tmux -L "$socket" capture-pane -p -t pane)
    grep -q "SYNC-DONE-$program" <<<"$screen" && break
    sleep 0.2
  done
  grep -q "SYNC-DONE-$program" <<<"$screen" || fail "the pane did not show the end of $program's run"
  if [ "$program" = invhyp_wide ]; then
    grep -q "EARLIER-TEXT-$program" <<<"$screen" || fail "$program touched the screen"
  else
    grep -q "EARLIER-TEXT-$program" <<<"$screen" && fail "$program left the earlier text on the screen"
  fi
  cmp -s "$work/$program.out" "$work/$program.notty" || fail "$program: the redirected report differs from the report without a terminal"
  [ -s "$work/$program.err" ] && fail "$program wrote to stderr in the pane"
  echo "ok: $program"
done
