#!/bin/sh
# SPDX-License-Identifier: MIT
# Worksheets as a new user writes them from the sample database: one on the
# screen, then a batch file of RINs to a file (a deleted individual gets
# its notice, a RIN past the database is skipped and counted).
# Usage: worksheets_test.sh PROGRAM SAMPLE_DIRECTORY
set -u
. "$(dirname "$0")/lib.sh"
e2e_init "$1"

cp -r "$2" "$WORK/db"
printf '1, 31\r\n99\r\n' > "$WORK/db/INPUT.RIN"

e2e_start 80 25 "$LINDEN" "$WORK/db"
e2e_output screen
e2e_rin 1
e2e_wait_text "Hit <Enter>"
shows_text "NOTES:" || e2e_fail "the worksheet's notes are not on the screen"
e2e_keys Enter

# Change output, then the file BATCH.TXT.
e2e_wait_text "Identify Starting Individual"
e2e_keys 4
e2e_output file batch.txt
e2e_keys 3
e2e_wait_text "Location and name of input file: "
e2e_keys Enter
e2e_wait_text "Individual record is deleted.  Hit <Enter>"
e2e_keys Enter
e2e_wait_text "Hit <Enter>"
e2e_wait_joined "skipped"
e2e_keys Enter
e2e_wait_text "Identify Starting Individual"
e2e_keys 0
e2e_expect_end 0

sheet="$WORK/db/BATCH.TXT"
[ -f "$sheet" ] || e2e_fail "no BATCH.TXT was written"
count=$(grep -c "Worksheet for" "$sheet")
[ "$count" = 1 ] || e2e_fail "BATCH.TXT holds $count worksheets, not 1"
grep -q "Worksheet for Johann Friedrich WEBER" "$sheet" ||
  e2e_fail "BATCH.TXT does not hold the worksheet of RIN 1"
echo "worksheets: passed"
