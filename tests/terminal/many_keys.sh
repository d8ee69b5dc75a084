#!/usr/bin/env bash
# Many keys at once, pasted at the prompt: the 15 keys a PC's buffer held
# are kept and the rest dropped, so 200 digits cost a dozen tones rather
# than half a minute, and the keys typed after them take effect at once;
# and Ctrl-C behind 10,000 pasted digits still ends the run at once,
# because the terminal's input queue is read as fast as it fills.
source "$(dirname "$0")/harness.bash" "$@"

prompt="Node number of the LOG to analyze: ACTIVITY."

paste_text() {
  printf '%s' "$2" | tm load-buffer -b "paste-$1" -
  tm paste-buffer -d -b "paste-$1" -t "$(target "$1")"
}

new_board bounded
run_baudstat bounded 25 80 ""
new_board interrupt
start interrupt 25 80 "exec 2>shell-errors; stty -g > before; trap ':' INT; unset NO_COLOR; \
'$BIN' 2>errors; echo \$? > status; stty -g > after; printf X"

wait_text bounded "$prompt∙∙∙"
wait_text interrupt "$prompt∙∙∙"
paste_text bounded "$(repeat 1 200)"
paste_text interrupt "$(repeat 1 10000)"
keys interrupt C-c

# The digits that fit, then their tones; then the keys typed later.
wait_text bounded "${prompt}111"
keys bounded BSpace BSpace BSpace 7 Enter
if wait_end bounded; then
  expect_equal "bounded exit status" "$(exit_status bounded)" 0
  expect_at bounded 7 24 "Locating  log from node:  7 "
fi

x_shown() { screen_text "$1" | grep -qx X; }
if ! wait_until 10 ended interrupt || ! wait_until 5 x_shown interrupt; then
  fail "interrupt: Ctrl-C behind the pasted digits did not end the run; the pane shows:"
  screen_text interrupt >&2
else
  expect_equal "interrupt exit status" "$(exit_status interrupt)" 130
  expect_equal "interrupt terminal mode (stty -g)" "$(cat "$WORK/interrupt/after")" "$(cat "$WORK/interrupt/before")"
fi

finish
