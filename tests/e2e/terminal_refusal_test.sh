#!/bin/sh
# SPDX-License-Identifier: MIT
# Terminals the program cannot use: it says why on one line, ends with
# status 2 and leaves the terminal as it was, without writing a byte of
# terminal control to a redirected output.
# Usage: terminal_refusal_test.sh PROGRAM
set -u
. "$(dirname "$0")/lib.sh"
e2e_init "$1"

# check_refused MESSAGE COMMAND...
check_refused() {
  message=$1
  shift
  e2e_start 80 25 "$@"
  e2e_expect_end 2 "linden: $message"
}

check_refused "the terminal type 'dumb' cannot move its cursor" \
  env TERM=dumb "$LINDEN"
check_refused "TERM is not set; set it to the type of your terminal" \
  env -u TERM "$LINDEN"
check_refused "the terminal type 'no-such-terminal' is not known here" \
  env TERM=no-such-terminal "$LINDEN"
# shellcheck disable=SC2016
check_refused "standard input and output must be a terminal" \
  sh -c 'exec "$0" </dev/null' "$LINDEN"
# shellcheck disable=SC2016
check_refused "standard input and output must be a terminal" \
  sh -c 'exec "$0" >"$1"' "$LINDEN" "$WORK/output"
[ -s "$WORK/output" ] && e2e_fail "escape codes went to the redirected output"
echo "terminal refusal: all passed"
