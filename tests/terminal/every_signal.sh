#!/usr/bin/env bash
# Every signal whose default action ends the process gives the terminal
# back before it ends baudstat with that signal's status: the mode as it
# was (stty), line wrap on, the cursor shown, normal colours. And a
# file-size limit (ulimit -f) no longer ends it by SIGXFSZ: the report's
# write fails as on a full disk (failure 61, status 3) and the report of an
# earlier run stays as it was, with no unfinished file beside it.
source "$(dirname "$0")/harness.bash" "$@"

prompt="Node number of the LOG to analyze: ACTIVITY."
signals=(USR1 USR2 ALRM VTALRM PROF XCPU IO PWR SYS RTMIN RTMAX)

for name in "${signals[@]}"; do
  new_board "$name"
  start "$name" 25 80 "exec 2>shell-errors; stty -g > before; unset NO_COLOR; \
bash -c 'echo \$\$ > pid; exec \"\$0\"' '$BIN' 2>errors; echo \$? > status; stty -g > after; printf X"
done

old_report="the report of an earlier run"
new_board limit
printf '%s\r\n' "$old_report" >"$WORK/limit/BAUDSTAT.7"
start limit 25 80 "exec 2>shell-errors; stty -g > before; unset NO_COLOR; \
(ulimit -f 0; exec '$BIN' 7 2>/dev/null); echo \$? > status; stty -g > after; printf X"

for name in "${signals[@]}"; do
  wait_text "$name" "$prompt∙∙∙" || continue
  keys "$name" 1
  wait_text "$name" "${prompt}1∙∙" || continue
  kill -s "$name" "$(cat "$WORK/$name/pid")"
done
if wait_text limit "++ TRACEBACK: 61"; then keys limit Space; fi

x_shown() { screen_text "$1" | grep -qx X; }

for name in "${signals[@]}" limit; do
  if ! wait_until 15 ended "$name" || ! wait_until 5 x_shown "$name"; then
    fail "$name: the shell did not go on after the program; the pane shows:"
    screen_text "$name" >&2
    continue
  fi
  if [ "$name" = limit ]; then
    expected=3
  else
    expected=$((128 + $(kill -l "$name")))
  fi
  expect_equal "$name exit status" "$(exit_status "$name")" "$expected"
  expect_equal "$name terminal mode (stty -g)" "$(cat "$WORK/$name/after")" "$(cat "$WORK/$name/before")"
  expect_equal "$name cursor shown" "$(pane_flags "$name" '#{cursor_flag}')" 1
  expect_equal "$name line wrap" "$(pane_flags "$name" '#{wrap_flag}')" 1
  x_row=$(screen_text "$name" | grep -nx X | cut -d: -f1)
  expect_sgr "$name" "$x_row" 1 "fg=default bg=default bold=0 blink=0 reverse=0"
done

expect_equal "limit: the earlier report" "$(cat "$WORK/limit/BAUDSTAT.7")" "$old_report"$'\r'
leftover=$(cd "$WORK/limit" && ls -A | grep '^\.' || true)
expect_equal "limit: unfinished files left" "$leftover" ""

finish
