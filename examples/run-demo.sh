#!/usr/bin/env bash
# Runs baudstat ALL on a copy of the demo board, shows the report and
# writes the board's HTML page beside the binary, in demo/BAUDSTAT.html.
set -euo pipefail
binary=$(realpath "${1:-build/baudstat}")
page_dir=$(dirname "$binary")/demo
mkdir -p "$page_dir"
page=$page_dir/BAUDSTAT.html
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$here"/demo-bbs/* "$work"/
cd "$work"
status=0
"$binary" ALL --html "$page" || status=$?
echo
echo "baudstat ALL ended with exit status $status; the report BAUDSTAT.RPT reads:"
echo
# The report is code page 437 text with CR LF line ends.
if command -v iconv >/dev/null 2>&1; then
  iconv -f CP437 -t UTF-8 BAUDSTAT.RPT | tr -d '\r'
else
  tr -d '\r' < BAUDSTAT.RPT
fi
echo
echo "The board's HTML page: $page"
exit "$status"
