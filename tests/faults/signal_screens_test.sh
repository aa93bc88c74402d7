#!/bin/sh
# SPDX-License-Identifier: MIT
# Ctrl-C, SIGTERM and SIGHUP give the terminal back on the screens where the
# program waits in other ways than at its first menu: the typed location,
# the printer settings and their digit entry, the search form, the Y/N
# question under the summary, the "Hit <Enter>" pause and the fatal error
# screen.
# Usage: signal_screens_test.sh PROGRAM SAMPLE_DATABASE_DIRECTORY
set -u
. "$(dirname "$0")/../e2e/lib.sh"
E2E_DIR=$(cd "$(dirname "$0")/../e2e" && pwd)
. "$E2E_DIR/screens.sh"
e2e_init "$1"
sample=$2
[ -f "$sample/NAME2.DAT" ] || e2e_fail "no sample database in $sample"
: >"$WORK/none.conf"
# A database directory without INDIV2.DAT: the fatal screen at once.
mkdir "$WORK/broken"
cp "$sample/NAME2.DAT" "$WORK/broken/"

run() {
  e2e_start 80 25 env LINDEN_CONFIG="$WORK/none.conf" "$LINDEN" "$@"
}

# to_output_menu, then one function per screen: start the program and
# wait on that screen.
to_starting_menu() {
  run "$sample"
  e2e_output screen
}

at_typed_location() {
  run
  e2e_wait_row 11 "$LOCATION_ROW_11"
  e2e_keys 4
  e2e_wait_text "Location of PAF database:"
}

at_printer_settings() {
  run "$sample"
  e2e_wait_text "What is the location of the output?"
  e2e_keys 2
  e2e_wait_text "Output to the printer will be:"
}

at_digit_entry() {
  at_printer_settings
  e2e_keys 4
  e2e_wait_text "Number of lines for top margin:"
}

at_search_form() {
  to_starting_menu
  e2e_keys 2
  e2e_wait_text "F1 - Search   F2 - Quit"
}

at_confirmation() {
  to_starting_menu
  e2e_keys 1
  e2e_wait_text "Which RIN?"
  e2e_keys 2 Enter
  e2e_wait_text "Is this the individual? (Y/N)"
}

at_pause() {
  at_confirmation
  e2e_keys y
  e2e_wait_text "Hit <Enter>"
}

at_fatal_screen() {
  run "$WORK/broken"
  e2e_wait_text "Error number  53  has occurred."
}

# stop HOW: a key typed ("C-c") or a signal sent to the program.
stop() {
  case "$1" in
    C-*) e2e_keys "$1" ;;
    *) kill -s "$1" "$(e2e_pid)" ;;
  esac
}

for screen in at_typed_location at_printer_settings at_digit_entry \
  at_search_form at_confirmation at_pause at_fatal_screen; do
  for case in "C-c 130" "TERM 143" "HUP 129"; do
    # shellcheck disable=SC2086
    set -- $case
    "$screen"
    stop "$1"
    e2e_expect_end "$2"
  done
done

# The fatal screen ends the run after any key, with status 1.
at_fatal_screen
e2e_keys x
e2e_expect_end 1
echo "signal screens: all passed"
