#!/bin/sh
# SPDX-License-Identifier: MIT
# The output file on a full disk (the host's full device, by its path):
# the worksheet ends on the fatal error screen with 61, a key ends the run
# with status 1 and the terminal restored, and the database files are as
# they were.
# Usage: disk_full_test.sh PROGRAM SAMPLE_DATABASE_DIRECTORY
set -u
. "$(dirname "$0")/../e2e/lib.sh"
# shellcheck disable=SC2034  # the helpers of lib.sh use it
E2E_DIR=$(cd "$(dirname "$0")/../e2e" && pwd)
e2e_init "$1"
sample=$2
[ -f "$sample/NAME2.DAT" ] || e2e_fail "no sample database in $sample"
if [ ! -w /dev/full ]; then
  echo "no /dev/full; skipped"
  exit 77
fi
: >"$WORK/none.conf"
mkdir "$WORK/db"
cp "$sample"/*.DAT "$WORK/db/"

e2e_start 80 25 env LINDEN_CONFIG="$WORK/none.conf" "$LINDEN" "$WORK/db"
e2e_output file /dev/full
e2e_rin 1
e2e_wait_row 1 "Error number  61  has occurred."
e2e_wait_row 2 "The program can not recover from this error."
e2e_wait_text "Hit any key to continue"
e2e_keys Enter
e2e_expect_end 1
for file in "$sample"/*.DAT; do
  cmp -s "$file" "$WORK/db/$(basename "$file")" ||
    e2e_fail "$(basename "$file") changed"
done
echo "disk full: all passed"
