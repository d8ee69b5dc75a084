#!/usr/bin/env bash
# baudstat 7 at 80x25: the frame, the titles and the status lines at their
# rows and columns in light cyan on blue while it runs, and after its end the
# same picture one row higher with the cursor at the start of the last row,
# exactly the screen that the program holds.
source "$(dirname "$0")/harness.bash" "$@"

new_board run
run_baudstat run 25 80 "" 7

# The report's one-second pause: the whole frame is in view.
wait_text run "Writing report for node:  7 "
if ended run; then fail "the run ended before its pause could be seen"; fi
top="╔$(repeat ═ 77)╗"
bottom="╚$(repeat ═ 77)╝"
expect_row run 1 "$top"
expect_row run 25 "$bottom"
expect_at run 2 10 "DOWNLOAD AUDITOR - a utility for Wildcat! version 4.x Sysops"
expect_at run 8 24 "Locating  log from node:  7 "
expect_sgr run 1 1 "fg=96 bg=44"
expect_sgr run 8 24 "fg=96 bg=44"
expect_sgr run 20 40 "fg=96 bg=44"

wait_end run
expect_equal "exit status" "$(exit_status run)" 0
[ -f "$WORK/run/BAUDSTAT.7" ] || fail "no report BAUDSTAT.7"

# After the end: everything one row up.
expect_at run 1 10 "DOWNLOAD AUDITOR - a utility for Wildcat! version 4.x Sysops"
expect_at run 2 14 "Version 1.20 compiled 03/26/96,  by Odran M. Veckley"
expect_row run 3 "╠$(repeat ═ 77)╣"
expect_at run 7 24 "Locating  log from node:  7 "
expect_at run 9 24 "Analyzing log from node:  7 "
expect_at run 11 24 "Download activity shown:"
expect_at run 13 24 "Writing report for node:  7 "
expect_row run 24 "$bottom"
expect_row run 25 ""
expect_equal "cursor" "$(cursor run)" "25,1"
expect_equal "cursor shown" "$(pane_flags run '#{cursor_flag}')" 1
expect_equal "line wrap" "$(pane_flags run '#{wrap_flag}')" 1
expect_equal "scrolling area" "$(pane_flags run '#{scroll_region_upper},#{scroll_region_lower}')" "0,24"
for r in 1 2 4 12 23; do
  expect_char run "$r" 1 "║"
  expect_char run "$r" 79 "║"
done
expect_sgr run 1 1 "fg=96 bg=44"
expect_sgr run 7 24 "fg=96 bg=44"

# The count, and every other row, as the program's own screen has them: the
# same run without a terminal prints that screen as plain text.
new_board plain
(cd "$WORK/plain" && "$BIN" 7 >screen.txt 2>/dev/null </dev/null) || true
count=$(grep -o 'Download activity shown: *[0-9]*' "$WORK/plain/screen.txt" | grep -o '[0-9]*$')
[ -n "$count" ] || fail "the plain run shows no count"
expect_at run 11 24 "Download activity shown: $count "
expected_rows=$(sed -n '1,24p' "$WORK/plain/screen.txt")
actual_rows=$(screen_text run | sed -n '1,24p' | sed 's/ *$//')
if [ "$expected_rows" != "$actual_rows" ]; then
  fail "the pane differs from the program's screen:"
  diff <(echo "$expected_rows") <(echo "$actual_rows") >&2 || true
fi

finish
