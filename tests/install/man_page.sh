#!/usr/bin/env bash
# The manual page: its sections, the version in its title line against the
# program's --version, and groff's full set of warnings, none of which may
# fire. Without groff the formatter check is skipped (status 77).
# Arguments: the manual page, the built baudstat.
set -euo pipefail

if [ $# -ne 2 ] || [ ! -f "$1" ] || [ ! -x "$2" ]; then
  echo "FAIL: give the manual page and the built baudstat" >&2
  exit 1
fi
PAGE=$1
BUILT=$2
FAILURES=0

fail() {
  echo "FAIL: $*" >&2
  FAILURES=$((FAILURES + 1))
}

for section in NAME SYNOPSIS DESCRIPTION OPTIONS FILES '"EXIT STATUS"' ENVIRONMENT EXAMPLES; do
  grep -qxF ".SH $section" "$PAGE" || fail "no section .SH $section"
done

# .TH BAUDSTAT 1 <date> "baudstat <version>" ...
title=$(grep -m1 '^\.TH ' "$PAGE" || true)
page_version=$(sed -n 's/^\.TH BAUDSTAT 1 [^ ]* "\(baudstat [^"]*\)".*/\1/p' <<<"$title")
program_version=$("$BUILT" --version)
[ "$page_version" = "$program_version" ] || fail "the page's title line names '$page_version', the program '$program_version'"

if [ "$FAILURES" -gt 0 ]; then
  echo "$FAILURES check(s) failed" >&2
  exit 1
fi

if ! command -v groff >/dev/null 2>&1; then
  echo "SKIPPED: groff is not installed, so groff -man -ww -z did not check the page (the sections and version did pass)"
  exit 77
fi
warnings=$(groff -man -ww -z "$PAGE" 2>&1) || fail "groff -man -ww -z ended with status $?"
[ -z "$warnings" ] || fail "groff -man -ww -z reports:
$warnings"

if [ "$FAILURES" -gt 0 ]; then
  echo "$FAILURES check(s) failed" >&2
  exit 1
fi
echo "all checks passed"
