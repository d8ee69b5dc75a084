#!/usr/bin/env bash
# Ended from outside at the prompt (Ctrl-C, SIGTERM, SIGHUP), baudstat gives
# the terminal back: its mode as it was (stty), the whole screen as the
# scrolling area, line wrap on, a visible cursor, normal colours, and the
# frame left one row up with the cursor at the start of the last row.
source "$(dirname "$0")/harness.bash" "$@"

prompt="Node number of the LOG to analyze: ACTIVITY."

# name | how it is ended | exit status of a program ended by that signal
cases=("interrupt|ctrl-c|130" "terminate|TERM|143" "hangup|HUP|129")

for case in "${cases[@]}"; do
  IFS='|' read -r name how status <<<"$case"
  new_board "$name"
  # The pane's shell keeps its own SIGINT trap, so that it goes on after
  # the program, and reports the signal to a file, not on the screen; the
  # program's pid is written by the shell it replaces.
  start "$name" 25 80 "exec 2>shell-errors; stty -g > before; trap ':' INT; unset NO_COLOR; \
bash -c 'echo \$\$ > pid; exec \"\$0\"' '$BIN' 2>errors; echo \$? > status; stty -g > after; printf X"
done

for case in "${cases[@]}"; do
  IFS='|' read -r name how status <<<"$case"
  wait_text "$name" "$prompt∙∙∙"
  keys "$name" 1
  wait_text "$name" "${prompt}1∙∙"
  mode=$(stty -F "$(pane_flags "$name" '#{pane_tty}')" -a)
  for flag in -icanon -echo isig; do
    tr ' ;' '\n\n' <<<"$mode" | grep -qx -- "$flag" || fail "$name: the terminal is not '$flag' while the program reads keys"
  done
  if [ "$how" = ctrl-c ]; then
    keys "$name" C-c
  else
    kill -s "$how" "$(cat "$WORK/$name/pid")"
  fi
done

last_row_is_x() { [ "$(row "$1" 25)" = X ]; }

for case in "${cases[@]}"; do
  IFS='|' read -r name how status <<<"$case"
  if ! wait_until 10 ended "$name" || ! wait_until 5 last_row_is_x "$name"; then
    fail "$name: the shell did not go on after the program; the pane shows:"
    screen_text "$name" >&2
    continue
  fi
  expect_equal "$name exit status" "$(exit_status "$name")" "$status"
  expect_equal "$name terminal mode (stty -g)" "$(cat "$WORK/$name/after")" "$(cat "$WORK/$name/before")"
  expect_at "$name" 11 14 "${prompt}1∙∙"
  expect_row "$name" 24 "╚$(repeat ═ 77)╝"
  expect_sgr "$name" 25 1 "fg=default bg=default bold=0 blink=0 reverse=0"
  expect_equal "$name cursor shown" "$(pane_flags "$name" '#{cursor_flag}')" 1
  expect_equal "$name line wrap" "$(pane_flags "$name" '#{wrap_flag}')" 1
  expect_equal "$name scrolling area" "$(pane_flags "$name" '#{scroll_region_upper},#{scroll_region_lower}')" "0,24"
done

finish
