#!/bin/sh
# SPDX-License-Identifier: MIT
# The real program on a database whose chains run in circles, whose links
# and header count lead past the ends of the files and whose last record is
# cut: a worksheet on the screen, a search offering every individual in
# turn, and the summary and worksheet of a RIN beyond the file all end, and
# the program answers after each.
# Usage: damaged_database_test.sh PROGRAM MKDB
set -u
. "$(dirname "$0")/../e2e/lib.sh"
FAULTS_DIR=$(cd "$(dirname "$0")" && pwd)
# shellcheck disable=SC2034  # the helpers of lib.sh use it
E2E_DIR=$(cd "$FAULTS_DIR/../e2e" && pwd)
e2e_init "$1"
mkdb=$2
"$mkdb" "$FAULTS_DIR/testdata/damaged_family.txt" "$WORK/db" >/dev/null ||
  e2e_fail "linden-mkdb could not build the damaged family"
: >"$WORK/none.conf"

# worksheet_of RIN: from the starting menu to the worksheet's pause.
worksheet_of() {
  e2e_rin "$1"
  e2e_wait_text "Hit <Enter>"
}

e2e_start 80 25 env LINDEN_CONFIG="$WORK/none.conf" "$LINDEN" "$WORK/db"
e2e_output screen

# Both marriages once, each child once, the circles cut.
worksheet_of 1
e2e_wait_text "Spouse: Gattin ZWEITE marriage date:"
e2e_wait_text "A note whose chain ends in a"
[ "$(e2e_screen | grep -c '  Child: (M) Kind RING')" = 1 ] ||
  e2e_fail "a child is listed more than once"
e2e_keys Enter
e2e_wait_text "Identify Starting Individual"

# A search without criteria offers every individual of the file in turn.
e2e_keys 2
e2e_wait_text "F1 - Search   F2 - Quit"
e2e_keys F1
# offer_or_end: the next individual offered, or the end of the search.
offer_or_end() {
  shows_text "No match found.  Hit <Enter>" ||
    shows_text "Is this the match? (Y/N)"
}
offered=0
while :; do
  e2e_until "$E2E_TIMEOUT" offer_or_end || e2e_fail "the search hangs"
  shows_text "No match found.  Hit <Enter>" && break
  [ "$offered" -le 40 ] || e2e_fail "the search offers more than the file"
  e2e_keys n
  # The question replaces the offer's, which is gone until the next one.
  e2e_wait_text "Continue with the search? (Y/N)"
  e2e_keys y
  offered=$((offered + 1))
done
[ "$offered" -ge 9 ] || e2e_fail "the search offered only $offered individuals"
e2e_keys Enter
e2e_wait_text "Identify Starting Individual"

# RIN 40 is within the header's count but beyond the file: an empty record.
worksheet_of 40
e2e_wait_text "RIN:  40"
e2e_keys Enter
e2e_wait_text "Identify Starting Individual"
e2e_keys 0
e2e_expect_end 0
echo "damaged database: all passed"
