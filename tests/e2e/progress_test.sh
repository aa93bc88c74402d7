#!/bin/sh
# SPDX-License-Identifier: MIT
# The progress lines of linden-sheet and linden-import on a terminal: shown
# on standard error once the work has taken a second, with the count, the
# total and the rate, and taken away at the end; never with --quiet, never
# when standard error is no terminal.
# Usage: progress_test.sh LINDEN_SHEET LINDEN_GENDB LINDEN_IMPORT
set -u
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
sheet=$1
gendb=$2
import=$3
# The work takes seconds, many more in a sanitizer build on a loaded
# machine: the waits for its end have a deadline of their own.
WORK_TIMEOUT=600

"$gendb" "$WORK/db" 4000 >/dev/null || e2e_fail "no database"

# Worksheets into a pipe whose reader takes 64 KiB a tenth of a second,
# so that the work takes some seconds however fast the worksheets are
# made: the line appears, then goes. The recording of all that was written
# to the pane holds what it showed only in passing.
slow='out=$1; shift; "$@" | {
  while n=$(dd bs=65536 count=1 2>/dev/null | tee -a "$out" | wc -c)
    [ "$n" -gt 0 ]; do sleep 0.1; done; }'
e2e_start_recorded 80 25 sh -c "$slow" sh "$WORK/all.txt" "$sheet" --all \
  "$WORK/db"
e2e_until "$WORK_TIMEOUT" has_status || e2e_fail "linden-sheet did not end"
e2e_expect_modes_back 0
e2e_wait_row 2 "AFTER-LINDEN"  # the line was taken away
e2e_wait_recorded
grep -Eq '^linden-sheet: [0-9,]+ of 4,000 worksheets \([0-9]+%\), [0-9,]+ a second' \
  "$WORK/pane.txt" || e2e_fail "no progress line"
grep -q "Worksheet for" "$WORK/all.txt" || e2e_fail "no worksheets written"

# --quiet: nothing written to the pane is a progress line.
e2e_start_recorded 80 25 sh -c "$slow" sh "$WORK/quiet.txt" "$sheet" --quiet \
  --all "$WORK/db"
e2e_until "$WORK_TIMEOUT" has_status || e2e_fail "linden-sheet did not end"
e2e_expect_modes_back 0
e2e_wait_recorded
grep -q "worksheets (" "$WORK/pane.txt" &&
  e2e_fail "a progress line despite --quiet"
cmp -s "$WORK/all.txt" "$WORK/quiet.txt" || e2e_fail "--quiet wrote otherwise"

# Standard error into a file: nothing.
"$sheet" --all --output="$WORK/piped.txt" "$WORK/db" 2>"$WORK/err" ||
  e2e_fail "linden-sheet failed with standard error in a file"
[ -s "$WORK/err" ] && e2e_fail "progress into a file: $(head -c 200 "$WORK/err")"

# An import of a large file counts its lines, then its records; the file
# is large enough to take seconds even though records past what the
# database holds are only counted.
awk -v n=1200000 'BEGIN {
  print "0 HEAD\n1 CHAR UTF-8"
  for (i = 1; i <= n; i++) {
    printf "0 @I%d@ INDI\n1 NAME John /Smith%d/\n1 SEX M\n1 BIRT\n", i, i % 5000
    printf "2 DATE %d MAR %d\n2 PLAC Springfield, Clark, Ohio, USA\n", 1 + i % 28, 1500 + i % 400
  }
  print "0 TRLR"
}' >"$WORK/large.ged" || e2e_fail "no large GEDCOM file"
e2e_start_recorded 80 25 "$import" "$WORK/large.ged" "$WORK/imported"
e2e_until "$WORK_TIMEOUT" has_status || e2e_fail "linden-import did not end"
e2e_expect_modes_back 0
# The report starts where the line was.
e2e_row 2 | grep -q '^Wrote ' || e2e_fail "the progress line was not taken away"
e2e_wait_recorded
grep -Eq '^linden-import: [0-9,]+ of [0-9,]+ (lines|records) \([0-9]+%\)' \
  "$WORK/pane.txt" || e2e_fail "no progress line of the import"
echo "progress: all passed"
