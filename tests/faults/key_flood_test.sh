#!/bin/sh
# SPDX-License-Identifier: MIT
# A key held down and a long text pasted: the search form's fields keep to
# their 17 characters and the form around them stays whole, the RIN
# question refuses an overlong number, a menu held on its arrow key stays
# on its last item, and the program answers every key after the flood.
# Usage: key_flood_test.sh PROGRAM SAMPLE_DATABASE_DIRECTORY
set -u
. "$(dirname "$0")/../e2e/lib.sh"
# shellcheck disable=SC2034  # the helpers of lib.sh use it
E2E_DIR=$(cd "$(dirname "$0")/../e2e" && pwd)
e2e_init "$1"
sample=$2
[ -f "$sample/NAME2.DAT" ] || e2e_fail "no sample database in $sample"
: >"$WORK/none.conf"

FORM_ROW_4="Given2:                    Given3:                   Title:"
LEGEND="F1 - Search   F2 - Quit"
NOT_FOUND="Name not found in NAME2.DAT.  Hit <Enter>"

# form_intact: the rows the flood must not have touched.
form_intact() {
  e2e_wait_row 1 "$(e2e_repeat ' ' 30)Individual Search"
  e2e_wait_row 4 "$FORM_ROW_4"
  e2e_wait_row 6 "Birth date:"
  e2e_wait_row 21 "$(e2e_repeat '=' 79)"
  e2e_wait_row 25 "$LEGEND"
}

e2e_start 80 25 env LINDEN_CONFIG="$WORK/none.conf" "$LINDEN" "$sample"
e2e_output screen

# An overlong number pasted at the RIN question: asked again, then taken.
e2e_keys 1
e2e_wait_text "Which RIN?"
e2e_keys -l "$(e2e_repeat 1234567890 30)"
e2e_keys Enter
e2e_wait_text "Redo from start"
e2e_keys 2 Enter
e2e_wait_text "Is this the individual? (Y/N)"
e2e_keys n
e2e_wait_text "Identify Starting Individual"

# The surname field with a key held down: 17 of them, and the lookup of
# the name comes after every one of them.
e2e_keys 2
e2e_wait_text "$LEGEND"
e2e_keys -N 200 x
e2e_keys Tab
e2e_wait_text "$NOT_FOUND"
e2e_wait_row 3 "Surname: $(e2e_repeat x 17) Given1:                   Sex:"
form_intact

# A 300-character text pasted into the first given name.
e2e_keys Enter C-y Tab
e2e_wait_row 3 "Surname:                   Given1:                   Sex:"
e2e_keys -l "$(e2e_repeat abcdefghij 30)"
e2e_keys Tab
e2e_wait_text "$NOT_FOUND"
e2e_wait_row 3 "Surname:                   Given1: abcdefghijabcdefg Sex:"
form_intact

# Still answering: give up the search, then the menu held on Down.
e2e_keys Enter F2
e2e_wait_text "Are you sure? (Y/N)"
e2e_keys y
e2e_wait_text "Identify Starting Individual"
e2e_keys -N 200 Down
e2e_keys Enter
e2e_expect_end 0
echo "key flood: all passed"
