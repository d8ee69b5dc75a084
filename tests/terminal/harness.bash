# Shared by the terminal tests (sourced, not run): a private tmux server, a
# copy of the demo board, and ways to wait for and read back what a pane
# shows, its text by row and column and the colours of a cell.
set -euo pipefail
export LC_ALL=C.UTF-8  # so that ${#text} counts characters, not bytes

if [ $# -lt 1 ] || [ ! -x "$1" ]; then
  echo "FAIL: give the built baudstat as the first argument" >&2
  exit 1
fi
BIN=$(realpath "$1")
if ! command -v tmux >/dev/null 2>&1; then
  echo "FAIL: tmux is needed for the terminal tests and is not installed" >&2
  exit 1
fi

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/baudstat-terminal-XXXXXX")
SOCKET="baudstat-test-$$"
FAILURES=0

printf 'set -g status off\nset -g exit-empty off\nset -g default-shell /bin/bash\n' >"$WORK/tmux.conf"

tm() { tmux -u -L "$SOCKET" -f "$WORK/tmux.conf" "$@"; }

cleanup() {
  tm kill-server >/dev/null 2>&1 || true
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  FAILURES=$((FAILURES + 1))
}

finish() {
  if [ "$FAILURES" -gt 0 ]; then
    echo "$FAILURES check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}

# new_board NAME: a fresh copy of the demo board in $WORK/NAME.
new_board() {
  mkdir -p "$WORK/$1"
  cp "$HERE/../../examples/demo-bbs/"* "$WORK/$1/"
}

# start NAME ROWS COLUMNS SHELL-TEXT: a detached session NAME whose pane
# runs SHELL-TEXT in the board NAME. The pane's own shell stays on after it
# without writing anything, so the pane keeps what the program left.
start() {
  local name=$1 rows=$2 columns=$3 text=$4
  tm new-session -d -s "$name" -x "$columns" -y "$rows" \
    "cd '$WORK/$name' && { $text; }; exec sleep 600"
}

# run_baudstat NAME ROWS COLUMNS ENV ARGS...: baudstat in a pane; its exit
# status goes to the file "status" in the board, and its standard error to
# "errors", so that the pane shows the program's screen alone.
run_baudstat() {
  local name=$1 rows=$2 columns=$3 environment=$4
  shift 4
  start "$name" "$rows" "$columns" "unset NO_COLOR; $environment '$BIN' $* 2>errors; echo \$? > status"
}

# A session is always named exactly ("=NAME:"): a bare name may be taken for
# a pane token ("left") or a prefix of another session's name.
target() { echo "=$1:"; }
screen_text() { tm capture-pane -p -t "$(target "$1")"; }
screen_sgr() { tm capture-pane -p -e -t "$(target "$1")"; }
# keys NAME KEY...: tmux key names sent to the pane.
keys() {
  local name=$1
  shift
  tm send-keys -t "$(target "$name")" "$@"
}
row() { screen_text "$1" | sed -n "${2}p"; }

# wait_until TIMEOUT-SECONDS COMMAND...: polls until COMMAND succeeds.
wait_until() {
  local limit=$1
  shift
  local deadline=$((SECONDS + limit))
  until "$@"; do
    if [ "$SECONDS" -ge "$deadline" ]; then return 1; fi
    sleep 0.05
  done
}

shows() { screen_text "$1" | grep -qF -- "$2"; }
ended() { [ -s "$WORK/$1/status" ]; }

# wait_text NAME TEXT: the pane shows TEXT within 10 s, or the test fails
# with what the pane showed.
wait_text() {
  if ! wait_until 10 shows "$1" "$2"; then
    fail "$1: '$2' never appeared; the pane shows:"
    screen_text "$1" >&2
    return 1
  fi
}

# The program's last output is on the screen: its cursor at the start of
# the last row, below the frame's bottom border (tmux may still be reading
# that output when the exit status is already written).
settled() {
  local rows border
  rows=$(pane_flags "$1" '#{pane_height}')
  border=$(row "$1" $((rows - 1)))
  [ "$(cursor "$1")" = "$rows,1" ] && [ "${border:0:1}" = "╚" ]
}

# wait_end NAME: baudstat has ended and the pane shows its last output.
wait_end() {
  if ! wait_until 15 ended "$1" || ! wait_until 5 settled "$1"; then
    fail "$1: baudstat did not end with the frame one row up; status '$(cat "$WORK/$1/status" 2>/dev/null)', the cursor at $(cursor "$1"), the pane shows:"
    screen_text "$1" >&2
    return 1
  fi
}

exit_status() { cat "$WORK/$1/status"; }

# column_of NAME ROW TEXT: the column (1-based) where TEXT starts on ROW, 0
# when it is not there.
column_of() {
  local line
  line=$(row "$1" "$2")
  case "$line" in
    *"$3"*) local before=${line%%"$3"*}; echo $((${#before} + 1)) ;;
    *) echo 0 ;;
  esac
}

# expect_at NAME ROW COLUMN TEXT
expect_at() {
  local found
  found=$(column_of "$1" "$2" "$4")
  if [ "$found" != "$3" ]; then
    fail "$1: '$4' expected at row $2 column $3, found at column $found; row $2 reads: $(row "$1" "$2")"
  fi
}

# expect_char NAME ROW COLUMN CHARACTER
expect_char() {
  local line
  line=$(row "$1" "$2")
  if [ "${line:$(($3 - 1)):1}" != "$4" ]; then
    fail "$1: row $2 column $3 holds '${line:$(($3 - 1)):1}', expected '$4'; the row reads: $line"
  fi
}

expect_row() {
  local actual
  actual=$(row "$1" "$2")
  if [ "$actual" != "$3" ]; then
    fail "$1: row $2 reads '$actual', expected '$3'"
  fi
}

expect_equal() {
  if [ "$2" != "$3" ]; then fail "$1: got '$2', expected '$3'"; fi
}

# cell_sgr NAME ROW COLUMN: the colours and attributes in force at a cell,
# as "fg=.. bg=.. bold=.. blink=.. reverse=..". capture-pane -e sends an SGR
# only where the attributes change, so the state is carried from the top.
cell_sgr() {
  screen_sgr "$1" | LC_ALL=C awk -v want_row="$2" -v want_column="$3" '
    function reset() { fg = "default"; bg = "default"; bold = 0; blink = 0; reverse = 0 }
    function apply(parameters,   n, k, p, code) {
      if (parameters == "") { reset(); return }
      n = split(parameters, p, ";")
      for (k = 1; k <= n; k++) {
        code = p[k] + 0
        if (code == 0) reset()
        else if (code == 1) bold = 1
        else if (code == 5) blink = 1
        else if (code == 7) reverse = 1
        else if (code == 22) bold = 0
        else if (code == 25) blink = 0
        else if (code == 27) reverse = 0
        else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) fg = code
        else if (code == 39) fg = "default"
        else if ((code >= 40 && code <= 47) || (code >= 100 && code <= 107)) bg = code
        else if (code == 49) bg = "default"
        else if (code == 38 || code == 48) {
          if (p[k + 1] == 5) { if (code == 38) fg = "38;5;" p[k + 2]; else bg = "48;5;" p[k + 2]; k += 2 }
          else { if (code == 38) fg = "rgb"; else bg = "rgb"; k += 4 }
        }
      }
    }
    BEGIN { reset() }
    {
      line = $0; column = 0; n = length(line); i = 1
      while (i <= n) {
        c = substr(line, i, 1)
        if (c == "\033") {
          j = i + 2; parameters = ""
          while (j <= n && substr(line, j, 1) ~ /[0-9;:]/) { parameters = parameters substr(line, j, 1); j++ }
          if (substr(line, j, 1) == "m") apply(parameters)
          i = j + 1
          continue
        }
        if (!(c >= "\200" && c <= "\277")) {
          column++
          if (NR == want_row && column == want_column) {
            printf "fg=%s bg=%s bold=%d blink=%d reverse=%d\n", fg, bg, bold, blink, reverse
            found = 1
            exit
          }
        }
        i++
      }
    }
    END { if (!found) print "no such cell" }'
}

expect_sgr() {
  local actual
  actual=$(cell_sgr "$1" "$2" "$3")
  case "$actual" in
    *"$4"*) ;;
    *) fail "$1: the cell at row $2 column $3 has '$actual', expected '$4'" ;;
  esac
}

# cursor NAME: the pane's cursor as "row,column", 1-based.
cursor() {
  local position
  position=$(tm display-message -p -t "$(target "$1")" '#{cursor_y} #{cursor_x}')
  set -- $position
  echo "$(($1 + 1)),$(($2 + 1))"
}

pane_flags() { tm display-message -p -t "$(target "$1")" "$2"; }

# repeat TEXT COUNT
repeat() {
  local out="" k
  for ((k = 0; k < $2; k++)); do out+=$1; done
  printf '%s' "$out"
}
