#!/usr/bin/env bash
# The node prompt typed at: digits and Enter, the keys that take back a
# character, keys that are ignored (also Ctrl-Left, Alt-Left, Ctrl-Delete),
# and Esc, which leaves quietly.
source "$(dirname "$0")/harness.bash" "$@"

prompt="Node number of the LOG to analyze: ACTIVITY."
dots="∙∙∙"  # character 249

# name | keys typed (tmux key names) | node analysed
cases=(
  "enter|7 Enter|7"
  "backspace|1 2 BSpace 5 Enter|15"
  "left|1 2 Left 5 Enter|15"
  "delete|1 2 DC 5 Enter|15"
  "letter|a 7 Enter|7"
  "ignored|Up F1 Home Right 7 Enter|7"
  # Held with Ctrl or Alt these keys have PC codes of their own, which the
  # field ignores: nothing is taken back.
  "ctrl_left|1 C-Left 5 Enter|15"
  "alt_left|1 M-Left 5 Enter|15"
  "ctrl_delete|1 C-DC 5 Enter|15"
)

for case in "${cases[@]}" "escape|1 Escape|"; do
  IFS='|' read -r name typed node <<<"$case"
  new_board "$name"
  run_baudstat "$name" 25 80 ""
done

for case in "${cases[@]}"; do
  IFS='|' read -r name typed node <<<"$case"
  wait_text "$name" "$prompt$dots"
  expect_at "$name" 12 14 "$prompt$dots"
  expect_equal "$name cursor in the field" "$(cursor "$name")" "12,58"
  # shellcheck disable=SC2086  # the key names are separate words
  keys "$name" $typed
done

for case in "${cases[@]}"; do
  IFS='|' read -r name typed node <<<"$case"
  wait_end "$name"
  expect_at "$name" 7 24 "Locating  log from node:  $node "
  if [ "$node" = 7 ]; then
    expect_equal "$name exit status" "$(exit_status "$name")" 0
    [ -f "$WORK/$name/BAUDSTAT.7" ] || fail "$name: no report BAUDSTAT.7"
  else
    # Node 15 has no log on the demo board.
    expect_equal "$name exit status" "$(exit_status "$name")" 1
    expect_at "$name" 13 22 "No ACTIVITY.* files found - nothing done."
  fi
done

# Esc: the run ends at once and quietly, the prompt and the digit typed
# left on the screen one row up, nothing written.
wait_text escape "$prompt$dots"
keys escape 1
wait_text escape "${prompt}1∙∙"
keys escape Escape
wait_end escape
expect_equal "escape exit status" "$(exit_status escape)" 0
expect_at escape 11 14 "${prompt}1∙∙"
ls "$WORK/escape"/BAUDSTAT.* >/dev/null 2>&1 && fail "Esc wrote a report"
if screen_text escape | grep -q "Locating"; then fail "Esc went on to the scan"; fi

finish
