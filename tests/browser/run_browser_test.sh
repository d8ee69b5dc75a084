#!/usr/bin/env bash
# Writes the sample page and opens it in chromium; exit 77 when node,
# chromium or playwright-core is missing, so CTest shows the test skipped.
#   run_browser_test.sh MAKE_SAMPLE_PAGE OUTPUT_DIR
set -euo pipefail
sample_program=$1
output=$2
if ! command -v node >/dev/null; then
  echo "SKIPPED: no node on PATH"
  exit 77
fi
mkdir -p "$output"
"$sample_program" "$output/sample.html" "$output/sample-figures.json"
exec node "$(dirname "$0")/html_page_test.mjs" "$output/sample.html" "$output/sample-figures.json" "$output"
