#!/usr/bin/env bash
# Without colour (NO_COLOR set, or a dumb terminal) the display is the PC's
# monochrome one: the terminal's own light grey on black, no colour codes at
# all, highlighted text intense (bold).
source "$(dirname "$0")/harness.bash" "$@"

colour_code=$'\e\\[([0-9;]*;)?(3[0-9]|4[0-9]|9[0-7]|10[0-7])(;[0-9;]*)?m'

cases=("nocolor:NO_COLOR=1" "dumb:TERM=dumb")
for case in "${cases[@]}"; do
  new_board "${case%%:*}"
  run_baudstat "${case%%:*}" 25 80 "${case#*:}" 7
done
for case in "${cases[@]}"; do
  name=${case%%:*}
  wait_end "$name"
  expect_equal "$name exit status" "$(exit_status "$name")" 0
  expect_at "$name" 7 24 "Locating  log from node:  7 "
  expect_row "$name" 24 "╚$(repeat ═ 77)╝"
  expect_sgr "$name" 1 1 "fg=default bg=default bold=0 blink=0 reverse=0"
  expect_sgr "$name" 7 24 "fg=default bg=default bold=0"
  if screen_sgr "$name" | grep -qE "$colour_code"; then
    fail "$name: colour codes on the screen: $(screen_sgr "$name" | grep -oE "$colour_code" | sort -u | tr '\n' ' ' | cat -v)"
  fi
done

# Highlighted text: the node-0 refusal is written in 15 on 0.
new_board refusal
run_baudstat refusal 25 80 "NO_COLOR=1" 0
wait_text refusal "Node 0 does not support protocol transfers!"
expect_at refusal 15 19 "Node 0 does not support protocol transfers!"
expect_sgr refusal 15 19 "fg=default bg=default bold=1 blink=0 reverse=0"
keys refusal x
wait_end refusal
expect_equal "refusal exit status" "$(exit_status refusal)" 2

finish
