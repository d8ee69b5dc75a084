#!/usr/bin/env bash
# The product binary holds none of the test doubles: no in-memory or
# fault-injecting file system, no scripted keyboard or recording speaker.
#   no_test_doubles.sh BAUDSTAT
set -euo pipefail
binary=$1
symbols=$(nm -C "$binary")
[ -n "$symbols" ] || { echo "no symbols read from $binary"; exit 1; }
# The program's own symbols must be there, or a stripped binary would pass.
grep -q "baudstat::TextFiles::OpenInput" <<<"$symbols" || { echo "the symbol search finds nothing"; exit 1; }
found=$(grep -E "MemoryFileSystem|FaultyFileSystem|MemoryKeyboard|MemorySpeaker|MemoryPlatform" <<<"$symbols" || true)
if [ -n "$found" ]; then
  echo "test doubles in the product:"
  echo "$found" | head -n 20
  exit 1
fi
echo "no test double in $binary"
