#!/bin/sh
# SPDX-License-Identifier: MIT
# Every way the run can be stopped from outside gives the terminal back:
# Ctrl-C typed, SIGTERM, SIGHUP and SIGQUIT sent, at the first menu and
# while the program waits for a larger terminal; and a terminal that goes
# away ends the program instead of leaving it spinning.
# Usage: signals_test.sh PROGRAM
set -u
. "$(dirname "$0")/lib.sh"
. "$E2E_DIR/screens.sh"
e2e_init "$1"

# stop HOW: a key typed ("C-c") or a signal sent to the program.
stop() {
  case "$1" in
    C-*) e2e_keys "$1" ;;
    *) kill -s "$1" "$(e2e_pid)" ;;
  esac
}

for case in "C-c 130" "TERM 143" "HUP 129" "QUIT 131"; do
  # shellcheck disable=SC2086
  set -- $case
  e2e_start 80 25 "$LINDEN"
  e2e_wait_row 11 "$LOCATION_ROW_11"
  stop "$1"
  e2e_expect_end "$2"

  e2e_start 60 20 "$LINDEN"
  e2e_wait_joined "this one is 60 x 20. Enlarge the window."
  stop "$1"
  e2e_expect_end "$2"
done

# Started with hang-ups ignored (as under nohup), the program learns of
# the closed terminal from the read itself, and ends.
# shellcheck disable=SC2016
e2e_start 80 25 sh -c 'trap "" HUP; exec "$0"' "$LINDEN"
e2e_wait_row 11 "$LOCATION_ROW_11"
tmx kill-session -t e2e
e2e_until "$E2E_TIMEOUT" has_status ||
  e2e_fail "the program went on after its terminal had gone"
case "$(cat "$WORK/status")" in
  status=129*) ;;
  *) e2e_fail "a lost terminal ended with $(cat "$WORK/status")" ;;
esac
echo "signals: all passed"
