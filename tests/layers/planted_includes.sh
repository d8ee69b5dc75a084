#!/usr/bin/env bash
# Plants one include against the layers' order at a time in a copy of the
# sources and checks that the layer check refuses it and names it; the
# unchanged copy must pass.
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/cmake"
cp "$source_dir/cmake/check_layers.cmake" "$work/cmake/"
cp -r "$source_dir/src" "$work/src"

# CMake folds its messages: the words are compared with the line ends as blanks.
check() { cmake -DSOURCE_DIR="$work" -P "$work/cmake/check_layers.cmake" 2>&1 | tr -s " \n" "  "; return "${PIPESTATUS[0]}"; }

if ! output=$(check); then
  echo "the unchanged sources fail the layer check:"; echo "$output"; exit 1
fi

failed=0
# file to plant in | line planted | what the refusal must name
while IFS='|' read -r file line expected; do
  cp "$work/src/$file" "$work/keep"
  printf '%s\n' "$line" >>"$work/src/$file"
  if output=$(check); then
    echo "FAIL: $file with $line passed the layer check"; failed=1
  elif ! grep -qF "$expected" <<<"$output"; then
    echo "FAIL: $file with $line refused without naming it:"; echo "$output"; failed=1
  else
    echo "ok: $file refused $line"
  fi
  mv "$work/keep" "$work/src/$file"
done <<'CASES'
core/scan/vector_scan.h|#include "core/export/json_export.h"|src/core/scan/vector_scan.h: src/core/scan may not include #include "core/export/json_export.h"
core/scan/log_markers.h|#include "core/audit/audit_report.h"|src/core/scan may not include
core/number_value.h|#include "core/scan/log_markers.h"|src/core may not include
core/report/report_text.h|#include "core/export/csv_export.h"|src/core/report may not include
scan/parallel_scan.h|#include "console/console.h"|src/scan/parallel_scan.h: src/scan may not include #include "console/console.h"
console/console.h|#include "scan/scan_progress.h"|src/console may not include
files/file_services.h|#include "run/baudstat.h"|src/files may not include
core/calendar_date.cpp|#include <fstream>|core does no I/O, yet includes #include <fstream>
core/scan/protocol_index.h|#include <cstdio>|core does no I/O
CASES
exit "$failed"
