#!/bin/sh
# SPDX-License-Identifier: MIT
# linden-export's output: never a file of the database (by its name, a hard
# link, a symbolic link or standard output), written beside and renamed
# into place (a link at the name leads to the file that is replaced, as
# for every program's --output); and its usage errors.
#
# Usage: output_file_test.sh EXPORT SAMPLE_DIR
set -u
export=$1 sample=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/linden-export-output.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cp -r "$sample" "$work/db"
( cd "$work/db" && sha256sum INDIV2.DAT MARR2.DAT NAME2.DAT NOTES2.DAT ) >"$work/sums"
ln "$work/db/NAME2.DAT" "$work/hardlink.ged"
ln -s "$work/db/MARR2.DAT" "$work/symlink.ged"

# expect STATUS ARGUMENTS...: the status, and the database unchanged.
expect() {
  want=$1
  shift
  "$export" -q "$@" >"$work/out" 2>"$work/err"
  status=$?
  [ "$status" -eq "$want" ] || fail "status $status, not $want, for $*: $(cat "$work/err")"
}

for target in "$work/db/INDIV2.DAT" "$work/db/indiv2.dat" "$work/hardlink.ged" \
    "$work/symlink.ged" "$work/db/../db/NOTES2.DAT"; do
  expect 1 "$work/db" -o "$target"
  grep -q "is a file of the database" "$work/err" ||
    fail "$target: no refusal: $(cat "$work/err")"
done
"$export" -q "$work/db" >>"$work/db/MARR2.DAT" 2>"$work/err" &&
  fail "standard output on MARR2.DAT was not refused"
grep -q "standard output is a file of the database" "$work/err" ||
  fail "no refusal of standard output: $(cat "$work/err")"
( cd "$work/db" && sha256sum -c --quiet "$work/sums" ) || fail "the database changed"

# A link at the name: the file it leads to is replaced as a whole.
echo "old" >"$work/target"
ln "$work/target" "$work/other-name"
ln -s "$work/target" "$work/link.ged"
expect 0 "$work/db" -o "$work/link.ged"
[ -L "$work/link.ged" ] || fail "the link at the name is gone"
head -1 "$work/target" | grep -q "^0 HEAD" || fail "no GEDCOM in the linked file"
[ "$(cat "$work/other-name")" = old ] || fail "written into the old file, not beside it"

# Written whole or not at all: a run that fails leaves what was there and
# no file beside it.
echo "old" >"$work/kept.ged"
expect 1 "$work/nodb" -o "$work/kept.ged"
[ "$(cat "$work/kept.ged")" = old ] || fail "a failed run changed the output"
expect 1 "$work/db" -o "$work/missing/dir/out.ged"
ls -a "$work" | grep -q '\.linden-' && fail "a file beside the output was left"

# The same file to standard output and with --output, - standard output.
expect 0 "$work/db" -o -
cp "$work/out" "$work/stdout.ged"
SOURCE_DATE_EPOCH=0 "$export" -q "$work/db" >"$work/a.ged" 2>/dev/null
SOURCE_DATE_EPOCH=0 "$export" -q "$work/db" -o "$work/b.ged" 2>/dev/null
cmp -s "$work/a.ged" "$work/b.ged" || fail "--output differs from standard output"
grep -q "^1 DATE 1 JAN 1970$" "$work/a.ged" || fail "SOURCE_DATE_EPOCH not taken"

# Usage errors.
for arguments in "--gedcom 6 $work/db" "--gedcom 7.0 --charset ansel $work/db" \
    "--charset latin1 $work/db" "$work/db $work/db" "" "--colour $work/db"; do
  # shellcheck disable=SC2086
  expect 2 $arguments
done
[ "$failures" -eq 0 ] || exit 1
echo "output file: refusals, links and failed runs as they should be"
