#!/usr/bin/env bash
# Standard output holding an export or the report, no node named and keys
# from the terminal: the prompt would wait on a screen nobody sees, so the
# run is refused at once. Keys from a pipe are still read.
source "$(dirname "$0")/harness.bash" "$@"

# name | what follows baudstat in the pane | the line on standard error
cases=(
  "json_tty|--json - >out|baudstat: name a node or ALL when standard output holds an export"
  "report_tty|--report - >out|baudstat: name a node or ALL when standard output holds the report"
)
for case in "${cases[@]}"; do
  IFS='|' read -r name arguments errors <<<"$case"
  new_board "$name"
  start "$name" 25 80 "'$BIN' $arguments 2>errors; echo \$? > status"
done
new_board piped
start piped 25 80 "echo 7 | '$BIN' --json - >out 2>errors; echo \$? > status"

for case in "${cases[@]}"; do
  IFS='|' read -r name arguments errors <<<"$case"
  wait_until 15 ended "$name" || { fail "$name: baudstat did not end"; continue; }
  expect_equal "$name exit status" "$(exit_status "$name")" 2
  expect_equal "$name diagnostic" "$(cat "$WORK/$name/errors")" "$errors"
  [ -s "$WORK/$name/out" ] && fail "$name: standard output got something"
  compgen -G "$WORK/$name/BAUDSTAT.*" >/dev/null && fail "$name: a report was written"
done

if wait_until 15 ended piped; then
  expect_equal "piped exit status" "$(exit_status piped)" 0
  grep -q '"node": 7' "$WORK/piped/out" || fail "piped: the JSON of node 7 is not on standard output"
  [ -s "$WORK/piped/BAUDSTAT.7" ] || fail "piped: no report written"
else
  fail "piped: baudstat did not end"
fi

finish
