#!/usr/bin/env bash
# Every relative link of the README and of docs/*.md names a file of the
# repository, and a link to a heading (FILE#heading) names a heading that
# file has. Links to web addresses are not followed.
# Argument: the source directory.
set -euo pipefail

if [ $# -ne 1 ] || [ ! -f "$1/README.md" ]; then
  echo "FAIL: give the source directory" >&2
  exit 1
fi
SOURCE=$(realpath "$1")
FAILURES=0
CHECKED=0

fail() {
  echo "FAIL: $*" >&2
  FAILURES=$((FAILURES + 1))
}

# The anchor a heading gets: lower case, punctuation dropped, blanks as hyphens.
anchors_of() {
  grep -E '^#{1,6} ' "$1" | sed -E 's/^#+ //' | tr 'A-Z' 'a-z' \
    | sed -E 's/[^a-z0-9 _-]//g; s/ /-/g'
}

check_file() {
  local page=$1 directory target path anchor
  directory=$(dirname "$page")
  # [text](target) and ![alt](target), outside code blocks and code spans.
  while IFS= read -r target; do
    case $target in
      http://* | https://* | mailto:*) continue ;;
    esac
    path=${target%%#*}
    anchor=
    [[ $target == *#* ]] && anchor=${target#*#}
    CHECKED=$((CHECKED + 1))
    if [ -z "$path" ]; then
      path=$page
    else
      path=$directory/$path
    fi
    if [ ! -e "$path" ]; then
      fail "${page#"$SOURCE"/}: the link ($target) names no file"
      continue
    fi
    if [ -n "$anchor" ] && ! anchors_of "$path" | grep -qxF "$anchor"; then
      fail "${page#"$SOURCE"/}: the link ($target) names no heading of $(basename "$path")"
    fi
  done < <(grep -v '^    ' "$page" | sed -E 's/`[^`]*`//g' | grep -oE '\]\([^) ]+\)' | sed -E 's/^\]\(//; s/\)$//')
}

readme_links_before=$CHECKED
check_file "$SOURCE/README.md"
[ "$CHECKED" -gt "$readme_links_before" ] || fail "README.md holds no links at all"
for page in "$SOURCE"/docs/*.md; do
  [ -e "$page" ] && check_file "$page"
done

if [ "$FAILURES" -gt 0 ]; then
  echo "$FAILURES check(s) failed" >&2
  exit 1
fi
echo "all $CHECKED links resolve"
