# SPDX-License-Identifier: MIT
# shellcheck shell=sh disable=SC2034
# Helpers for the end-to-end tests: the real program in a pane of a
# private tmux server, keys sent to it, and waits for what the pane shows,
# each with a deadline.
#
# A test script sources this file and calls e2e_init with the program.

E2E_DIR=$(cd "$(dirname "$0")" && pwd)
# Each wait's deadline: long, for a sanitizer build on a loaded machine; a
# passing test never waits for it.
E2E_TIMEOUT=${E2E_TIMEOUT:-60}
SHADE='▓'

# e2e_init PROGRAM: skips the test when tmux is missing.
e2e_init() {
  LINDEN=$1
  if ! command -v tmux >/dev/null 2>&1; then
    echo "tmux is not installed; skipped"
    exit 77
  fi
  unset TMUX  # the tests' own server, also when run inside tmux
  WORK=$(mktemp -d "${TMPDIR:-/tmp}/linden-e2e.XXXXXX")
  SERVER="linden-e2e-$$"
  trap e2e_cleanup EXIT
  # A session of its own keeps the server up between the test's panes:
  # killing the last session would end the server, and a new session
  # right after could meet it on its way out ("server exited
  # unexpectedly"). It ends with the test, also with one that was killed.
  tmx new-session -d -s keep "while kill -0 $$ 2>/dev/null; do sleep 1; done" ||
    e2e_fail "tmux did not start"
}

tmx() { tmux -L "$SERVER" -f /dev/null "$@"; }

e2e_cleanup() {
  # A program that failed to end is ended here, by its own id.
  if [ -s "$WORK/pid" ] && [ ! -f "$WORK/status" ]; then
    kill -KILL "$(cat "$WORK/pid")" 2>/dev/null
  fi
  tmx kill-server >/dev/null 2>&1
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$SERVER"
  rm -rf "$WORK"
}

e2e_fail() {
  echo "FAIL: $*"
  echo "--- the pane:"
  tmx capture-pane -p -t e2e 2>/dev/null | cat -n
  exit 1
}

# e2e_start WIDTH HEIGHT COMMAND [ARGUMENT...]: a fresh pane running the
# command through the wrapper, in a UTF-8 locale.
e2e_start() {
  width=$1
  height=$2
  shift 2
  tmx kill-session -t e2e >/dev/null 2>&1
  e2e_until "$E2E_TIMEOUT" no_program ||
    e2e_fail "the program of the last pane is still running"
  rm -f "$WORK/status" "$WORK/pid"
  # Killing the last session ends the server, and a new session may meet
  # it still going down ("server exited unexpectedly"): try again.
  tries=1
  until tmx new-session -d -s e2e -x "$width" -y "$height" -e LANG=C.UTF-8 \
    "$E2E_DIR/wrap.sh" "$WORK" "$@"; do
    [ "$tries" -lt 5 ] || e2e_fail "tmux did not start"
    tries=$((tries + 1))
    sleep 0.2
    tmx kill-session -t e2e >/dev/null 2>&1
  done
}

e2e_keys() { tmx send-keys -t e2e "$@"; }
e2e_resize() { tmx resize-window -t e2e -x "$1" -y "$2"; }
e2e_screen() { tmx capture-pane -p -t e2e; }
e2e_row() { e2e_screen | sed -n "${1}p"; }
e2e_pane() { tmx display-message -p -t e2e "$1"; }
e2e_now() { date +%s; }

# e2e_until SECONDS COMMAND...: runs the command until it succeeds, at most
# for the given time; returns its last result.
e2e_until() {
  deadline=$(($(e2e_now) + $1))
  shift
  until "$@"; do
    [ "$(e2e_now)" -ge "$deadline" ] && return 1
    sleep 0.05
  done
  return 0
}

shows_text() { e2e_screen | grep -qF -- "$1"; }
# The screen's lines joined by blanks, for a message wrapped at any width.
shows_joined() { e2e_screen | tr '\n' ' ' | grep -qF -- "$1"; }
row_is() { [ "$(e2e_row "$1")" = "$2" ]; }
has_status() { [ -f "$WORK/status" ]; }
# True when no program was started or it has ended.
no_program() { [ ! -s "$WORK/pid" ] || [ -f "$WORK/status" ]; }

e2e_wait_text() {
  e2e_until "$E2E_TIMEOUT" shows_text "$1" ||
    e2e_fail "the screen never showed '$1'"
}

e2e_wait_joined() {
  e2e_until "$E2E_TIMEOUT" shows_joined "$1" ||
    e2e_fail "the screen never showed '$1'"
}

e2e_wait_row() {
  e2e_until "$E2E_TIMEOUT" row_is "$1" "$2" ||
    e2e_fail "row $1 never became '$2'"
}

# The pid of the program in the pane.
e2e_pid() {
  e2e_until "$E2E_TIMEOUT" test -s "$WORK/pid" || e2e_fail "no process id"
  cat "$WORK/pid"
}

# e2e_expect_end STATUS [LINE]: the program ended with the status, the
# terminal modes are as they were, and the pane shows the shell's screen
# again: the mark written before the start, the line the program left on
# it if any, the mark written after right below, the normal screen and a
# visible cursor.
e2e_expect_end() {
  e2e_expect_modes_back "$1"
  e2e_wait_row 1 "BEFORE-LINDEN"
  if [ $# -gt 1 ]; then
    e2e_wait_row 2 "$2"
    e2e_wait_row 3 "AFTER-LINDEN"
  else
    e2e_wait_row 2 "AFTER-LINDEN"
  fi
  if e2e_screen | grep -q "$SHADE"; then
    e2e_fail "the program's screen is still shown"
  fi
}

# e2e_expect_modes_back STATUS: the program ended with the status, and the
# terminal has its modes, its normal screen and a visible cursor back. (After
# a resize tmux may move lines of the program's screen into the shell's, so
# tests that resize check no more than this.)
e2e_expect_modes_back() {
  e2e_until "$E2E_TIMEOUT" has_status || e2e_fail "the program did not end"
  result=$(cat "$WORK/status")
  [ "$result" = "status=$1 tty=restored" ] ||
    e2e_fail "expected status=$1 tty=restored, got $result"
  e2e_wait_text "AFTER-LINDEN"
  [ "$(e2e_pane '#{alternate_on}')" = 0 ] ||
    e2e_fail "the terminal is still on the program's screen"
  [ "$(e2e_pane '#{cursor_flag}')" = 1 ] || e2e_fail "the cursor is hidden"
}

# e2e_repeat CHARACTER COUNT
e2e_repeat() {
  i=0
  while [ "$i" -lt "$2" ]; do
    printf '%s' "$1"
    i=$((i + 1))
  done
}

# The bytes the program has read so far, from any file; empty where the
# system does not tell.
e2e_bytes_read() {
  sed -n 's/^rchar: //p' "/proc/$(e2e_pid)/io" 2>/dev/null
}
read_more_than() { [ "$(e2e_bytes_read)" -gt "$1" ]; }

# e2e_type_read TEXT: types the text and waits until the program has read
# it, for keys that change nothing on the screen (they would otherwise
# still wait unread while the test goes on, and may be read later in
# another state than the one under test).
e2e_type_read() {
  before=$(e2e_bytes_read)
  e2e_keys -l "$1"
  [ -n "$before" ] || return 0
  e2e_until "$E2E_TIMEOUT" read_more_than \
    "$((before + $(printf '%s' "$1" | wc -c) - 1))" ||
    e2e_fail "the program did not read '$1'"
}

# e2e_start_recorded WIDTH HEIGHT COMMAND [ARGUMENT...]: e2e_start with
# every byte the command writes to the terminal kept in $WORK/pane.out, for
# what the screen shows too briefly to be caught by looking. The command
# waits until the recording has begun.
e2e_start_recorded() {
  width=$1
  height=$2
  shift 2
  rm -f "$WORK/go" "$WORK/pane.out"
  # shellcheck disable=SC2016
  e2e_start "$width" "$height" sh -c \
    'until [ -e "$0/go" ]; do sleep 0.05; done; exec "$@"' "$WORK" "$@"
  tmx pipe-pane -t e2e "cat >>'$WORK/pane.out'" ||
    e2e_fail "the pane's output cannot be recorded"
  : >"$WORK/go"
}

recorded_to_end() { grep -q AFTER-LINDEN "$WORK/pane.out" 2>/dev/null; }

# e2e_wait_recorded: waits until the command of e2e_start_recorded has
# ended and all it wrote is kept, then puts that in $WORK/pane.txt with
# carriage returns made line ends.
e2e_wait_recorded() {
  e2e_until "$E2E_TIMEOUT" recorded_to_end ||
    e2e_fail "the pane's output was not recorded to its end"
  tr '\r' '\n' <"$WORK/pane.out" >"$WORK/pane.txt"
}

# e2e_output screen|printer|file [NAME]: at the output menu, chooses the
# target (the printer's settings left with "0", the file NAME typed, or
# the default with an empty answer) and waits for the starting-individual
# menu.
e2e_output() {
  e2e_wait_text "What is the location of the output?"
  case $1 in
  screen) e2e_keys 1 ;;
  printer)
    e2e_keys 2
    e2e_wait_text "Output to the printer will be:"
    e2e_keys 0
    ;;
  file)
    e2e_keys 3
    e2e_wait_text "Location and name of file:"
    [ -n "${2:-}" ] && e2e_keys -l "$2"
    e2e_keys Enter
    ;;
  *) e2e_fail "e2e_output: no target $1" ;;
  esac
  e2e_wait_text "Identify Starting Individual"
}

# e2e_rin RIN: at the starting-individual menu, "Know RIN", the RIN, and Y
# at its summary; the worksheet follows.
e2e_rin() {
  e2e_wait_text "Identify Starting Individual"
  e2e_keys 1
  e2e_wait_text "Which RIN?"
  e2e_keys "$1" Enter
  e2e_wait_text "Is this the individual? (Y/N)"
  e2e_keys y
}
