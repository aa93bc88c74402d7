#!/bin/sh
# SPDX-License-Identifier: MIT
# Input that never ends, or cannot be read twice, through the command line:
# endless standard input and a device end at their first bytes, a pipe
# given as FILE is read once, and a copy of standard input that fails
# names the folder it was made in.
# usage: import_input_test.sh LINDEN-IMPORT WORKDIR
import="$1"
work="$2/input-$$"
rm -rf "$work" && mkdir -p "$work" || exit 1
ged="$work/f.ged"
printf '0 HEAD\n1 CHAR UTF-8\n0 @I1@ INDI\n1 NAME Ann /Bell/\n0 TRLR\n' > "$ged"
failures=0
fail() { echo "FAIL: $1"; cat "$work/err"; failures=$((failures + 1)); }
# expect STATUS PATTERN: the last run's status and a line of its messages.
expect() {
  [ "$status" -eq "$1" ] && grep -q -- "$2" "$work/err" || fail "$3"
}

yes | timeout 60 "$import" - "$work/a" > /dev/null 2> "$work/err"
status=$?
expect 1 "^linden-import: standard input is not a GEDCOM file; nothing written" \
  "endless standard input"

timeout 60 "$import" /dev/zero "$work/b" > /dev/null 2> "$work/err"
status=$?
expect 1 "^linden-import: /dev/zero is not a GEDCOM file; nothing written" \
  "a device of zeros"

mkfifo "$work/fifo" || exit 1
cat "$ged" > "$work/fifo" &
timeout 60 "$import" "$work/fifo" "$work/c" > "$work/err" 2>&1
status=$?
expect 0 "^Wrote .*/c: 1 individuals" "a pipe given as FILE"
wait

(trap '' XFSZ; ulimit -f 1; { cat "$ged"; yes '1 NOTE x' | head -c 100000; } |
  TMPDIR="$work" timeout 60 "$import" - "$work/d" > /dev/null 2> "$work/err")
status=$?
expect 1 "cannot keep standard input in a temporary file in $work: " \
  "a failed copy of standard input"

[ -e "$work/a" ] || [ -e "$work/b" ] || [ -e "$work/d" ] &&
  fail "a refused input left a database"
rm -rf "$work"
exit $((failures > 0))
