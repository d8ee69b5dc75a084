#!/usr/bin/env bash
# Ctrl-Z in the middle of a scan: while baudstat is stopped the shell gets
# its terminal back as it was (line wrap on, cursor shown, normal colours,
# the mode of before); after `fg` baudstat takes the terminal again and
# draws its frame anew over what the shell wrote, and a later SIGTERM still
# ends it with the terminal given back.
source "$(dirname "$0")/harness.bash" "$@"

name=suspend
mkdir -p "$WORK/$name"
cp "$HERE/../../examples/demo-bbs/MAKEWILD.DAT" "$WORK/$name/"
# One large log without downloads (so no sum can overflow), hard-linked as
# all 250 nodes: a scan that lasts (read on one thread: on all cores it is
# over too soon).
grep -hv "downloaded from" "$HERE/../../examples/demo-bbs/"ACTIVITY.* >"$WORK/LOG"
for _ in 1 2 3 4 5 6 7 8 9 10; do
  cat "$WORK/LOG" "$WORK/LOG" >"$WORK/LOG2"
  mv "$WORK/LOG2" "$WORK/LOG"
done
for node in $(seq 1 250); do ln "$WORK/LOG" "$WORK/$name/ACTIVITY.$node"; done

# An interactive shell, so that Ctrl-Z stops the job and the shell goes on.
start "$name" 25 80 "PS1='ready> ' bash --norc --noprofile -i"
wait_text "$name" "ready>"
# baudstat is the shell's own child, so the shell reports the job stopped
# only once baudstat itself has stopped, after giving the terminal back.
# The shell goes on with the list when the job stops (writing 148), so the
# run's own status is taken from `fg` below.
keys "$name" "stty -g > before; bash -c 'echo \$\$ > pid; exec \"\$0\" -j 1 ALL' '$BIN' 2>errors; echo \$? > stop-status" Enter
wait_text "$name" "Analyzing log from node:"
keys "$name" C-z
wait_text "$name" "Stopped"

# Stopped: the shell's terminal.
expect_equal "stopped: line wrap" "$(pane_flags "$name" '#{wrap_flag}')" 1
expect_equal "stopped: cursor shown" "$(pane_flags "$name" '#{cursor_flag}')" 1
expect_equal "stopped: scrolling area" "$(pane_flags "$name" '#{scroll_region_upper},#{scroll_region_lower}')" "0,24"
stopped_row=$(screen_text "$name" | grep -n "Stopped" | head -n 1 | cut -d: -f1)
stopped_column=$(column_of "$name" "$stopped_row" "Stopped")
expect_sgr "$name" "$stopped_row" "$stopped_column" "fg=default bg=default bold=0 blink=0 reverse=0"
keys "$name" "stty -g > during" Enter
wait_until 5 test -s "$WORK/$name/during" || fail "stopped: the shell did not run stty"
expect_equal "stopped: terminal mode (stty -g)" "$(cat "$WORK/$name/during" 2>/dev/null)" "$(cat "$WORK/$name/before")"

# Resumed: the frame drawn anew, the shell's lines gone from it.
keys "$name" "fg; echo \$? > status" Enter
redrawn() { ! shows "$name" "Stopped" && shows "$name" "Analyzing log from node:"; }
wait_until 10 redrawn || {
  fail "resumed: the frame was not drawn anew; the pane shows:"
  screen_text "$name" >&2
}

kill -TERM "$(cat "$WORK/$name/pid")"
wait_until 10 ended "$name" || fail "the run did not end after SIGTERM"
expect_equal "exit status" "$(exit_status "$name" 2>/dev/null)" 143
keys "$name" "stty -g > after; printf 'X\\n'" Enter
wait_until 5 test -s "$WORK/$name/after" || fail "the shell did not go on"
expect_equal "terminal mode (stty -g)" "$(cat "$WORK/$name/after" 2>/dev/null)" "$(cat "$WORK/$name/before")"
expect_equal "line wrap" "$(pane_flags "$name" '#{wrap_flag}')" 1
expect_equal "cursor shown" "$(pane_flags "$name" '#{cursor_flag}')" 1

finish
