#!/usr/bin/env bash
# The frame follows the terminal's rows: a 50-row terminal gets a 50-row
# frame; a terminal narrower than 80 columns gets the frame cut off at its
# right edge, never wrapped onto the next row.
source "$(dirname "$0")/harness.bash" "$@"

new_board tall
new_board narrow
run_baudstat tall 50 80 "" 7
run_baudstat narrow 20 60 "" 7

# While the report's pause holds the screen.
wait_text tall "Writing report for node:  7 "
expect_row tall 1 "╔$(repeat ═ 77)╗"
expect_row tall 50 "╚$(repeat ═ 77)╝"
wait_text narrow "Writing report for node:  7"
expect_row narrow 1 "╔$(repeat ═ 59)"
# The band the run driver blanks (rows 8 to 23) ends at the screen's last
# row, so on 20 rows it blanks the bottom border but for its corners.
expect_row narrow 20 "╚"

wait_end tall
expect_equal "tall exit status" "$(exit_status tall)" 0
expect_at tall 1 10 "DOWNLOAD AUDITOR - a utility for Wildcat! version 4.x Sysops"
expect_row tall 3 "╠$(repeat ═ 77)╣"
for r in $(seq 4 48); do
  expect_char tall "$r" 1 "║"
  expect_char tall "$r" 79 "║"
done
expect_at tall 7 24 "Locating  log from node:  7 "
expect_row tall 49 "╚$(repeat ═ 77)╝"
expect_equal "tall cursor" "$(cursor tall)" "50,1"

wait_end narrow
expect_equal "narrow exit status" "$(exit_status narrow)" 0
expect_row narrow 1 "║        DOWNLOAD AUDITOR - a utility for Wildcat! version 4"
expect_row narrow 2 "║            Version 1.20 compiled 03/26/96,  by Odran M. Ve"
expect_row narrow 3 "╠$(repeat ═ 59)"
# Every row is the program's own row cut at column 60: the same run without
# a terminal prints its screen, whose rows 2 to 19 are those of a 20-row one.
new_board plain
(cd "$WORK/plain" && "$BIN" 7 >screen.txt 2>/dev/null </dev/null) || true
for r in $(seq 1 18); do
  line=$(sed -n "${r}p" "$WORK/plain/screen.txt")
  clipped=${line:0:60}
  expect_row narrow "$r" "${clipped%"${clipped##*[! ]}"}"
done
expect_row narrow 19 "╚"
expect_row narrow 20 ""
expect_equal "narrow cursor" "$(cursor narrow)" "20,1"

finish
