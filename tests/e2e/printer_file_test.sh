#!/bin/sh
# SPDX-License-Identifier: MIT
# A printer file that bears a database file's name, in the other letter
# case than the database's own files, ends the run with error 70 and makes
# no file: the database reads as before, its notes included, in this
# program and in linden-sheet.
# Usage: printer_file_test.sh PROGRAM SAMPLE_DATABASE_DIRECTORY LINDEN_SHEET
set -u
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
sample=$2
sheet=$3
[ -f "$sample/NAME2.DAT" ] || e2e_fail "no sample database in $sample"

# The sample in small letters, and as it is (capitals).
mkdir "$WORK/small" "$WORK/capitals" || e2e_fail "no test directories"
for file in INDIV2 MARR2 NAME2 NOTES2; do
  small=$(printf '%s' "$file" | tr 'A-Z' 'a-z')
  cp "$sample/$file.DAT" "$WORK/small/$small.dat" &&
    cp "$sample/$file.DAT" "$WORK/capitals/" || e2e_fail "cannot copy the sample"
done

for case in "small NOTES2.DAT" "capitals notes2.dat" "small Indiv2.Dat"; do
  # shellcheck disable=SC2086
  set -- $case
  db="$WORK/$1"
  printf 'printer = file %s/%s\n' "$db" "$2" >"$WORK/printer.conf"
  before=$(ls "$db")
  e2e_start 80 25 env LINDEN_CONFIG="$WORK/printer.conf" "$LINDEN" "$db"
  e2e_output printer
  e2e_rin 1
  e2e_wait_row 1 "Error number  70  has occurred."
  e2e_keys x
  e2e_expect_end 1
  [ "$(ls "$db")" = "$before" ] ||
    e2e_fail "printer file $2 changed the database folder: $(ls "$db")"
  "$sheet" --notes "$db" 1 >"$WORK/sheet.txt" ||
    e2e_fail "linden-sheet cannot read $1 after printer file $2"
  grep -q "^NOTES:" "$WORK/sheet.txt" ||
    e2e_fail "the worksheet of RIN 1 lost its notes after printer file $2"
done
echo "printer file: all passed"
