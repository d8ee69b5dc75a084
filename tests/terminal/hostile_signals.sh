#!/usr/bin/env bash
# The terminal is given back however a run on it ends: SIGTERM, SIGINT
# (Ctrl-C typed in the terminal) and SIGHUP in the middle of a long scan;
# a key and Ctrl-C in the wait after a failure; a reader of standard output
# that goes away (`baudstat ALL | head -n 1`); a configuration whose text
# holds an escape sequence. After each: the exit status says how the run
# ended, `stty -g` is what it was, the cursor is shown (no ESC[?25l without
# a later ESC[?25h in what the terminal received), wrap and scrolling are
# reset, no alternate screen is left on, and what the shell writes next
# stands in normal colours.
source "$(dirname "$0")/harness.bash" "$@"

# One large log, hard-linked as all 250 nodes: a scan that lasts, for the
# room of one log (read on one thread: on all cores it is over too soon). Its downloads are left out, so that no sum can overflow
# however far the scan gets.
grep -hv "downloaded from" "$HERE/../../examples/demo-bbs/"ACTIVITY.* >"$WORK/LOG"
for _ in 1 2 3 4 5 6 7 8 9 10; do
  cat "$WORK/LOG" "$WORK/LOG" >"$WORK/LOG2"
  mv "$WORK/LOG2" "$WORK/LOG"
done
big_board() {
  mkdir -p "$WORK/$1"
  cp "$HERE/../../examples/demo-bbs/MAKEWILD.DAT" "$WORK/$1/"
  for node in $(seq 1 250); do ln "$WORK/LOG" "$WORK/$1/ACTIVITY.$node"; done
}
# A CPS value too large for 32 bits: failure 6 and its 5-second wait.
overflow_board() {
  new_board "$1"
  printf '10:15 X connected at 14400 bps on Fri, 03/01/96\r\n%s\r\n' \
    "10:17 A.ZIP downloaded from area 1 via Zmodem (CPS = 99999999999)" >"$WORK/$1/ACTIVITY.7"
}
# A version text of ESC ] 2 ; X: obeyed, it would open a window title and
# swallow what follows.
escape_board() {
  new_board "$1"
  printf '\005\033]2;X' | dd of="$WORK/$1/MAKEWILD.DAT" conv=notrunc status=none
}

# name | board | arguments | how it is ended | exit status
cases=(
  "scan_term|big|-j 1 ALL|TERM|143"
  "scan_int|big|-j 1 ALL|ctrl-c|130"
  "scan_hup|big|-j 1 ALL|HUP|129"
  "failure_key|overflow|7|key|3"
  "failure_int|overflow|7|ctrl-c|130"
  "escape|escape|7|key|3"
  "head|demo|ALL|itself|0"
)

for case in "${cases[@]}"; do
  IFS='|' read -r name board arguments how status <<<"$case"
  case "$board" in
    big) big_board "$name" ;;
    overflow) overflow_board "$name" ;;
    escape) escape_board "$name" ;;
    demo) new_board "$name" ;;
  esac
  if [ "$name" = head ]; then
    run="'$BIN' $arguments 2>errors | head -n 1; echo \${PIPESTATUS[0]} > status"
  else
    run="bash -c 'echo \$\$ > pid; exec \"\$0\" \"\$@\"' '$BIN' $arguments 2>errors; echo \$? > status"
  fi
  # The shell waits for "go", so that everything the terminal receives is
  # caught from the start; it keeps a SIGINT trap of its own (a handler, so
  # the program still gets the default) to go on after the program.
  start "$name" 25 80 "exec 2>shell-errors; until [ -e go ]; do sleep 0.02; done; stty -g > before; \
trap ':' INT; unset NO_COLOR; $run; stty -g > after; printf X"
  tm pipe-pane -o -t "$(target "$name")" "cat >> '$WORK/$name/raw'"
done
# All set up before any starts: on a busy host the setting up of the later
# cases took long enough for the first scans to end before their signal.
for case in "${cases[@]}"; do
  touch "$WORK/${case%%|*}/go"
done

for case in "${cases[@]}"; do
  IFS='|' read -r name board arguments how status <<<"$case"
  case "$how" in
    TERM | HUP | ctrl-c)
      if [ "$board" = big ]; then wait_text "$name" "Analyzing log from node:"; else wait_text "$name" "++ TRACEBACK: 6"; fi
      if [ "$how" = ctrl-c ]; then keys "$name" C-c; else kill -s "$how" "$(cat "$WORK/$name/pid")"; fi
      ;;
    key)
      wait_text "$name" "Program will terminate in 5 seconds"
      keys "$name" Space
      ;;
  esac
done

x_shown() { screen_text "$1" | grep -qx X; }

for case in "${cases[@]}"; do
  IFS='|' read -r name board arguments how status <<<"$case"
  if ! wait_until 20 ended "$name" || ! wait_until 5 x_shown "$name"; then
    fail "$name: the shell did not go on after the program; the pane shows:"
    screen_text "$name" >&2
    continue
  fi
  expect_equal "$name exit status" "$(exit_status "$name")" "$status"
  expect_equal "$name terminal mode (stty -g)" "$(cat "$WORK/$name/after")" "$(cat "$WORK/$name/before")"
  expect_equal "$name cursor shown" "$(pane_flags "$name" '#{cursor_flag}')" 1
  expect_equal "$name line wrap" "$(pane_flags "$name" '#{wrap_flag}')" 1
  expect_equal "$name scrolling area" "$(pane_flags "$name" '#{scroll_region_upper},#{scroll_region_lower}')" "0,24"
  expect_equal "$name alternate screen" "$(pane_flags "$name" '#{alternate_on}')" 0
  x_row=$(screen_text "$name" | grep -nx X | cut -d: -f1)
  expect_sgr "$name" "$x_row" 1 "fg=default bg=default bold=0 blink=0 reverse=0"
  raw="$WORK/$name/raw"
  hidden=$(grep -obaF $'\e[?25l' "$raw" | tail -n 1 | cut -d: -f1 || true)
  shown=$(grep -obaF $'\e[?25h' "$raw" | tail -n 1 | cut -d: -f1 || true)
  if [ -n "$hidden" ] && { [ -z "$shown" ] || [ "$shown" -lt "$hidden" ]; }; then
    fail "$name: the terminal got ESC[?25l with no ESC[?25h after it"
  fi
done

# Ended in the middle of the scan: no report, and nothing said on standard
# error beyond what the shell reports (the signal is the exit status).
for name in scan_term scan_int scan_hup; do
  [ -e "$WORK/$name/BAUDSTAT.RPT" ] && fail "$name: the scan had ended before the signal came"
done
expect_equal "failure_key diagnostic" "$(cat "$WORK/failure_key/errors")" \
  "baudstat: failure 6 (overflow) - reading ACTIVITY.7 in $(cd "$WORK/failure_key" && pwd -P)"
[ -s "$WORK/head/BAUDSTAT.RPT" ] || fail "head: no report written"
shows head "DOWNLOAD AUDITOR" || fail "head: the first line of the screen is not shown"
expect_equal "head diagnostic" "$(cat "$WORK/head/errors")" ""
shows escape "Unsupported MAKEWILD version: ←]2;X" || fail "escape: the version text is not shown as glyphs"
if grep -qaF $'\e]2;X' "$WORK/escape/raw"; then fail "escape: the sequence reached the terminal raw"; fi
expect_equal "escape window title" "$(pane_flags escape '#{pane_title}')" "$(pane_flags head '#{pane_title}')"

finish
