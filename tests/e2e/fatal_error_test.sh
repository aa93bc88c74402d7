#!/bin/sh
# SPDX-License-Identifier: MIT
# A run that ends on the fatal error screen has failed: after the key the
# program ends with status 1, the terminal restored. Reached here at the
# start, on a database whose INDIV2.DAT is missing or cut short.
# Usage: fatal_error_test.sh PROGRAM SAMPLE_DATABASE_DIRECTORY
set -u
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
sample=$2
[ -f "$sample/NAME2.DAT" ] || e2e_fail "no sample database in $sample"
: >"$WORK/none.conf"

mkdir "$WORK/missing" "$WORK/cut" || e2e_fail "no test directories"
cp "$sample"/*.DAT "$WORK/missing/" || e2e_fail "cannot copy the sample"
rm "$WORK/missing/INDIV2.DAT"
cp "$sample"/*.DAT "$WORK/cut/" || e2e_fail "cannot copy the sample"
head -c 10 "$sample/INDIV2.DAT" >"$WORK/cut/INDIV2.DAT"

for case in "missing 53" "cut 62"; do
  # shellcheck disable=SC2086
  set -- $case
  e2e_start 80 25 env LINDEN_CONFIG="$WORK/none.conf" "$LINDEN" "$WORK/$1"
  e2e_wait_row 1 "Error number  $2  has occurred."
  e2e_wait_row 2 "The program can not recover from this error."
  e2e_wait_text "Hit any key to continue"
  e2e_keys x
  e2e_expect_end 1
done
echo "fatal error: all passed"
