#!/usr/bin/env bash
# make install with DESTDIR and PREFIX: the program lands in
# $DESTDIR$PREFIX/bin, stripped (no symbol table, no debug sections), and
# runs, the manual page lands unchanged in
# $DESTDIR$PREFIX/share/man/man1, and nothing else is installed.
# Arguments: the source directory, the build directory, the built baudstat.
set -euo pipefail

if [ $# -ne 3 ] || [ ! -x "$3" ]; then
  echo "FAIL: give the source directory, the build directory and the built baudstat" >&2
  exit 1
fi
SOURCE=$(realpath "$1")
BUILD=$(realpath "$2")
BUILT=$(realpath "$3")
PAGE="$SOURCE/man/baudstat.1"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/baudstat-install-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
# A make above ctest must not hand its job server or flags to the make here.
unset MAKEFLAGS MFLAGS MAKELEVEL
FAILURES=0

fail() {
  echo "FAIL: $*" >&2
  FAILURES=$((FAILURES + 1))
}

# install_into STAGE PREFIX: make install into STAGE, with PREFIX unless it
# is empty (then the Makefile's default). make install installs from build/
# (the program is built already: make is told so, so that it builds nothing
# while other tests run); another build directory is installed by the same
# rules through cmake, stripped as make install strips.
install_into() {
  local stage=$1 prefix=$2
  local log="$stage.log"
  if [ "$BUILD" = "$SOURCE/build" ]; then
    local arguments=(-s -C "$SOURCE" -o program install DESTDIR="$stage")
    [ -n "$prefix" ] && arguments+=(PREFIX="$prefix")
    make "${arguments[@]}" >"$log" 2>&1 || { cat "$log" >&2; fail "make ${arguments[*]} failed"; return 1; }
  else
    DESTDIR="$stage" cmake --install "$BUILD" --strip --prefix "${prefix:-/usr/local}" >"$log" 2>&1 \
      || { cat "$log" >&2; fail "cmake --install $BUILD failed"; return 1; }
  fi
}

if [ "$BUILD" != "$SOURCE/build" ]; then
  echo "note: $BUILD is not build/, which make install uses; installing it with cmake --install"
fi
expected_version=$("$BUILT" --version)
[[ "$expected_version" =~ ^baudstat\ [0-9]+\.[0-9]+$ ]] || fail "the built baudstat --version printed '$expected_version'"

# stage name | PREFIX given to make ("" for the default) | where the files must land
cases=(
  "default||/usr/local"
  "opt|/opt/baudstat|/opt/baudstat"
  "nested|/srv/bbs/tools|/srv/bbs/tools"
)
for entry in "${cases[@]}"; do
  IFS='|' read -r name prefix root <<<"$entry"
  stage="$WORK/$name"
  install_into "$stage" "$prefix" || continue
  program="$stage$root/bin/baudstat"
  page="$stage$root/share/man/man1/baudstat.1"

  expected_files=$(printf '%s\n' "$program" "$page" | sort)
  found_files=$(find "$stage" -type f -o -type l | sort)
  [ "$found_files" = "$expected_files" ] || fail "$name: installed files are
$found_files
expected
$expected_files"

  if [ -x "$program" ]; then
    sections=$(readelf -S -W "$program") || fail "$name: readelf -S $program failed"
    for section in .symtab .debug_info .debug_line; do
      ! grep -qF " $section " <<<"$sections" || fail "$name: $program is not stripped: it has a $section section"
    done
    version=$("$program" --version 2>&1) || fail "$name: $program --version ended with status $?"
    [ "$version" = "$expected_version" ] || fail "$name: $program --version printed '$version', not '$expected_version'"
  else
    fail "$name: no executable $program"
  fi
  if [ -f "$page" ]; then
    cmp -s "$page" "$PAGE" || fail "$name: $page differs from man/baudstat.1"
    [ ! -x "$page" ] || fail "$name: $page is executable"
  else
    fail "$name: no manual page $page"
  fi
done

if [ "$FAILURES" -gt 0 ]; then
  echo "$FAILURES check(s) failed" >&2
  exit 1
fi
echo "all checks passed"
