#!/bin/sh
# SPDX-License-Identifier: MIT
# The output file as a new user names it: a link at PRINT.DAT that leads
# out of the database directory is a file that exists (Y replaces the link,
# nothing appears where it led), another name of a database file is
# refused (its message inside the screen however long the name), and a
# full path puts the worksheet where it says. The database
# files are unchanged.
# Usage: output_file_test.sh PROGRAM SAMPLE_DIRECTORY
set -u
. "$(dirname "$0")/lib.sh"
e2e_init "$1"

cp -r "$2" "$WORK/db"
mkdir "$WORK/out"
: >"$WORK/none.conf"
before=$(cd "$WORK/db" && cat INDIV2.DAT MARR2.DAT NAME2.DAT NOTES2.DAT | cksum)
ln -s "$WORK/out/evil.txt" "$WORK/db/PRINT.DAT"
ln "$WORK/db/INDIV2.DAT" "$WORK/db/COPY.TXT"

# worksheet_of_rin_1: Know RIN, 1, confirmed, and the pause.
worksheet_of_rin_1() {
  e2e_rin 1
  e2e_wait_text "Hit <Enter>"
  e2e_keys Enter
}

e2e_start 80 25 env LINDEN_CONFIG="$WORK/none.conf" "$LINDEN" "$WORK/db"
e2e_wait_text "What is the location of the output?"
e2e_keys 3
e2e_wait_text "Location and name of file:"
e2e_keys Enter
e2e_wait_text "PRINT.DAT already exists.  Overwrite it? (Y/N)"
e2e_keys y
worksheet_of_rin_1
[ -L "$WORK/db/PRINT.DAT" ] && e2e_fail "PRINT.DAT is still a link"
grep -q "Worksheet for Johann Friedrich WEBER" "$WORK/db/PRINT.DAT" ||
  e2e_fail "PRINT.DAT holds no worksheet"
[ -e "$WORK/out/evil.txt" ] && e2e_fail "the link was written through"

e2e_wait_text "Identify Starting Individual"
e2e_keys 4
e2e_wait_text "What is the location of the output?"
e2e_keys 3
e2e_wait_text "Location and name of file:"
e2e_keys -l copy.txt
e2e_keys Enter
e2e_wait_text "copy.txt is a file of the database.  Hit any key to continue."
e2e_keys x
# A long name of a database file: the message stays on its row, the name
# shown by its end, and the shading below is whole again.
e2e_wait_text "Location and name of file:"
e2e_keys -l "./././././././copy.txt"
e2e_keys Enter
message="/copy.txt is a file of the database.  Hit any key to continue."
e2e_wait_text "$message"
e2e_row 18 | grep -q "^ *\.\.\..*$message\$" ||
  e2e_fail "the long name's message is not on row 18"
row_is 19 "$(e2e_repeat "$SHADE" 80)" || e2e_fail "row 19 is not shaded"
e2e_keys x
e2e_wait_text "Location and name of file:"
e2e_keys -l "$WORK/out/sheets.txt"
e2e_keys Enter
worksheet_of_rin_1
e2e_wait_text "Identify Starting Individual"
e2e_keys 0
e2e_expect_end 0

grep -q "Worksheet for Johann Friedrich WEBER" "$WORK/out/SHEETS.TXT" ||
  e2e_fail "the full path got no worksheet"
after=$(cd "$WORK/db" && cat INDIV2.DAT MARR2.DAT NAME2.DAT NOTES2.DAT | cksum)
[ "$before" = "$after" ] || e2e_fail "the database files changed"
echo "output file: passed"
