#!/bin/sh
# SPDX-License-Identifier: MIT
# A new user's search: the sample database, worksheets to a file, "Do not
# know RIN", a surname typed in small letters and a birth year, F1, the
# match confirmed; the worksheet lands in PRINT.DAT of the database
# directory and the database files are unchanged.
# Usage: search_to_file_test.sh PROGRAM SAMPLE_DIRECTORY
set -u
. "$(dirname "$0")/lib.sh"
e2e_init "$1"

cp -r "$2" "$WORK/db"
before=$( cd "$WORK/db" && cat INDIV2.DAT MARR2.DAT NAME2.DAT NOTES2.DAT | cksum)

e2e_start 80 25 "$LINDEN" "$WORK/db"
e2e_output file
e2e_keys 2
e2e_wait_text "F1 - Search"
row_is 1 "                              Individual Search" ||
  e2e_fail "the search form is not shown"
e2e_keys -l steiner
# Given1, Sex, Given2, Given3, Title, then the birth date.
e2e_keys Tab Tab Tab Tab Tab Tab
e2e_keys -l 1850
e2e_keys F1
e2e_wait_text "Is this the match? (Y/N)"
shows_text "Surname: STEINER" || e2e_fail "the match is not STEINER"
shows_text "Given1: Karl" || e2e_fail "the match is not Karl"
shows_text "Birth date:  ___ ____ 1850" ||
  e2e_fail "the birth date is not 1850"
e2e_keys y
e2e_wait_text "Hit <Enter>"
e2e_keys Enter
e2e_wait_text "Identify Starting Individual"
e2e_keys 0
e2e_expect_end 0

sheet="$WORK/db/PRINT.DAT"
[ -f "$sheet" ] || e2e_fail "no PRINT.DAT was written"
grep -q "Worksheet for Karl STEINER" "$sheet" ||
  e2e_fail "PRINT.DAT holds no worksheet of Karl STEINER: $(head -3 "$sheet")"
grep -q "^Birth: ___ ____ 1850 at Liestal, Liestal, Basel-Land, Switzerland" \
  "$sheet" || e2e_fail "the birth line is wrong: $(grep Birth "$sheet")"
after=$( cd "$WORK/db" && cat INDIV2.DAT MARR2.DAT NAME2.DAT NOTES2.DAT | cksum)
[ "$before" = "$after" ] || e2e_fail "the database files changed"
echo "search to file: passed"
