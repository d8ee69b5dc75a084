#!/usr/bin/env bash
# Writes the demo board's page and its JSON export with baudstat and opens
# the page in chromium; exit 77 when node, chromium or playwright-core is
# missing, so CTest shows the test skipped.
#   run_browser_test.sh BAUDSTAT DEMO_BOARD OUTPUT_DIR
set -euo pipefail
binary=$1
demo=$2
output=$3
if ! command -v node >/dev/null; then
  echo "SKIPPED: no node on PATH; make test (scripts/install-deps test) installs what it needs"
  exit 77
fi
mkdir -p "$output"
board=$(mktemp -d)
trap 'rm -rf "$board"' EXIT
cp "$demo"/* "$board"/
(cd "$board" && "$binary" ALL --html "$output/demo.html" --json "$output/demo.json" >/dev/null)
exec node "$(dirname "$0")/html_page_test.mjs" "$output/demo.html" "$output/demo.json" "$output"
