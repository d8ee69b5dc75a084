#!/usr/bin/env bash
# With few files allowed open, the scan on threads, which opens logs ahead
# of the fold, still reads every log and gives the report of the scan in
# sequence.
#   few_open_files.sh BAUDSTAT DEMO_BOARD
set -euo pipefail
binary=$1
demo=$2
board=$(mktemp -d)
trap 'rm -rf "$board"' EXIT
cp "$demo"/MAKEWILD.DAT "$board"/
for node in $(seq 1 120); do cp "$demo"/ACTIVITY.$(( (node % 4 == 3) ? 7 : (node % 4) + 1 )) "$board"/ACTIVITY.$node; done
cd "$board"
"$binary" -j 1 ALL > sequence.txt
mv BAUDSTAT.RPT sequence.rpt
# The program, its libraries and standard streams take about ten files.
# UndefinedBehaviorSanitizer needs a pipe to check an object's type and
# takes the want of one for a bad object, so a sanitizer build skips this
# run (the in-process tests reach the same path through the fault seams).
if nm "$binary" 2>/dev/null | grep -c __ubsan_handle_dynamic_type >/dev/null; then
  echo "SKIPPED with few files: a sanitizer build cannot check types without a free file"
else
  (ulimit -n 24 && "$binary" -j 8 ALL > threads.txt)
  cmp sequence.rpt BAUDSTAT.RPT
  cmp sequence.txt threads.txt
fi
# More threads asked for than are worth starting: as many as are worth it.
"$binary" -j 2147483647 ALL > most.txt
cmp sequence.rpt BAUDSTAT.RPT
cmp sequence.txt most.txt
echo "120 logs read on 8 threads with 24 files allowed open, and with the most threads asked for"
