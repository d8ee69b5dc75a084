#!/usr/bin/env bash
# A failed run whose standard error is the terminal the frame is on: the
# frame shows the failure, so no line is written below it, and the run ends
# with the frame one row up as every run does. With standard error
# redirected the line is still written, for scripts.
source "$(dirname "$0")/harness.bash" "$@"

# name | arguments | where standard error goes | exit status
cases=("nolog_tty|9|tty|1" "nolog_file|9|file|1" "missing_tty|7|tty|3")

for case in "${cases[@]}"; do
  IFS='|' read -r name arguments errors status <<<"$case"
  new_board "$name"
  [ "$name" = missing_tty ] && rm "$WORK/$name/MAKEWILD.DAT"
  redirect=""
  [ "$errors" = file ] && redirect="2>errors"
  start "$name" 25 80 "unset NO_COLOR; '$BIN' $arguments $redirect; echo \$? > status"
done


for case in "${cases[@]}"; do
  IFS='|' read -r name arguments errors status <<<"$case"
  wait_end "$name" || continue
  expect_equal "$name exit status" "$(exit_status "$name")" "$status"
  expect_at "$name" 1 10 "DOWNLOAD AUDITOR - a utility for Wildcat! version 4.x Sysops"
  if shows "$name" "baudstat:"; then fail "$name: a diagnostic line was written on the frame's terminal"; fi
done

expect_equal "nolog_file diagnostic" "$(cat "$WORK/nolog_file/errors")" \
  "baudstat: no activity log found: ACTIVITY.9 is not in $(cd "$WORK/nolog_file" && pwd -P) (logs there: $(cd "$WORK/nolog_file" && ls ACTIVITY.* | sort -t. -k2n | paste -sd, | sed 's/,/, /g'))"

finish
