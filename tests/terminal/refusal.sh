#!/usr/bin/env bash
# A refusal stays on the screen for 3 seconds, in highlighted text (yellow on
# blue), after its two tones; a key ends the wait at once.
source "$(dirname "$0")/harness.bash" "$@"

message="Node 0 does not support protocol transfers!"

# A key cuts the wait short. TERM=linux: the tones set the console bell's
# pitch, sequences that other terminals must pass over without a trace.
new_board key
run_baudstat key 25 80 "TERM=linux" 0
wait_text key "$message"
keys key x
pressed_at=$(date +%s%N)
wait_end key
after_key_ms=$((($(date +%s%N) - pressed_at) / 1000000))
if [ "$after_key_ms" -gt 1500 ]; then fail "the key ended the wait only after ${after_key_ms} ms"; fi
expect_equal "exit status after a key" "$(exit_status key)" 2
expect_row key 14 "║$(repeat " " 17)$message$(repeat " " 17)║"
expect_row key 25 ""
if screen_text key | grep -q '[][;]'; then fail "pieces of the tone sequences on the screen"; fi
ls "$WORK/key"/BAUDSTAT.* >/dev/null 2>&1 && fail "a refused run wrote a report"

# Without a key the refusal stays for 3 seconds.
new_board waits
run_baudstat waits 25 80 "" 0
wait_text waits "$message"
shown_at=$(date +%s%N)
expect_at waits 15 19 "$message"
expect_sgr waits 15 19 "fg=93 bg=44"
wait_end waits
waited_ms=$((($(date +%s%N) - shown_at) / 1000000))
if [ "$waited_ms" -lt 2500 ] || [ "$waited_ms" -gt 4500 ]; then
  fail "the refusal stayed ${waited_ms} ms, not about 3 s"
fi
expect_equal "exit status" "$(exit_status waits)" 2
expect_at waits 14 19 "$message"
grep -qF "$message" "$WORK/waits/errors" || fail "the refusal is not named on standard error"

finish
