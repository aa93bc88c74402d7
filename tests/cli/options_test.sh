#!/bin/sh
# SPDX-License-Identifier: MIT
# The command lines of all five programs, one table: --help, -h and
# --version everywhere, --name=value and --name value, -- before an
# argument that starts with a dash, - for standard input and output,
# refused options, the directory a database tool refuses, and how a
# program ends when its standard output goes away or fails.
# Usage: options_test.sh VERSION SAMPLE_DIR SOURCE_DIR PROGRAM...
#   the PROGRAMs being linden, linden-import, linden-sheet, linden-mkdb and
#   linden-gendb (each path ending in its name).
set -u
version=$1
sample=$(cd "$2" && pwd)
source=$(cd "$3" && pwd)
shift 3
work=$(mktemp -d "${TMPDIR:-/tmp}/linden-options.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
bin="$work/bin"
mkdir "$bin"
for program in "$@"; do
  ln -s "$(cd "$(dirname "$program")" && pwd)/$(basename "$program")" "$bin/"
done

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

ged="$source/gedcom/testdata/family.ged"
description="$source/sample/family.txt"
bad_description="$source/tools/testdata/unknown_wife.txt"
mkdir "$work/-db" "$work/tmp" && cp "$sample"/*.DAT "$work/-db/" ||
  fail "cannot copy the sample"
"$bin/linden-gendb" "$work/held" 3 >/dev/null || fail "no database to hold"

# Each row: PROGRAM | ARGUMENTS | STATUS | STDOUT | STDERR
#   ARGUMENTS are read by the shell ($work, $sample, quotes); the program
#   runs in $work, so that -db names the directory $work/-db.
#   STATUS is the exit status, or !N for any status but N.
#   STDOUT and STDERR are grep -E patterns the output must match; "-"
#   means it must be empty, "" that anything goes.
# The rows run in order: a row may use what an earlier one wrote.
table() {
  cat <<'EOF'
linden        | --help                        | 0 | ^Usage: linden       | -
linden-import | --help                        | 0 | ^usage: linden-import | -
linden-sheet  | --help                        | 0 | ^usage: linden-sheet | -
linden-mkdb   | --help                        | 0 | ^usage: linden-mkdb  | -
linden-gendb  | --help                        | 0 | ^usage: linden-gendb | -
linden        | -h                            | 0 | ^Usage: linden       | -
linden-import | -h                            | 0 | ^usage: linden-import | -
linden-sheet  | -h                            | 0 | ^usage: linden-sheet | -
linden-mkdb   | -h                            | 0 | ^usage: linden-mkdb  | -
linden-gendb  | -h                            | 0 | ^usage: linden-gendb | -
linden        | --version                     | 0 | ^linden VERSION$        | -
linden-import | --version                     | 0 | ^linden-import VERSION$ | -
linden-sheet  | --version                     | 0 | ^linden-sheet VERSION$  | -
linden-mkdb   | --version                     | 0 | ^linden-mkdb VERSION$   | -
linden-gendb  | --version                     | 0 | ^linden-gendb VERSION$  | -
linden        | --help "$sample"              | 2 | - | ^linden: --help takes no other arguments$
linden-import | --version a.ged db            | 2 | - | ^linden-import: --version takes no other
linden-sheet  | "$sample" 1 --help            | 2 | - | ^linden-sheet: --help takes no other
linden-mkdb   | --help --version              | 2 | - | ^linden-mkdb: --help takes no other
linden-gendb  | "$work/g1" --version          | 2 | - | ^linden-gendb: --version takes no other
linden        | --frobnicate                  | 2 | - | ^Try 'linden --help' for more\.$
linden-import | --frobnicate "$ged" "$work/i" | 2 | - | ^linden-import: unknown option --frobnicate$
linden-sheet  | --frobnicate "$sample" 1      | 2 | - | ^Try 'linden-sheet --help' for more\.$
linden-mkdb   | -x "$description" "$work/m"   | 2 | - | ^linden-mkdb: unknown option -x$
linden-gendb  | --force=yes "$work/g1"        | 2 | - | ^linden-gendb: --force takes no value$
linden-sheet  | "$sample" 1 --output          | 2 | - | ^linden-sheet: --output needs a file name$
linden-sheet  | --output= "$sample" 1         | 2 | - | ^linden-sheet: --output needs a file name$
linden-sheet  | --no "$sample" 1              | 2 | - | ambiguous \(--notes, --no-notes\)
linden-import | "$ged" "$work/i" --charset    | 2 | - | ^linden-import: --charset needs a character set$
linden-gendb  | "$work/g1" many               | 2 | - | ^linden-gendb: COUNT is a number from 1 to 32767
linden-mkdb   | "$description"                | 2 | - | ^usage: linden-mkdb
linden-sheet  | --output="$work/eq.txt" "$sample" 1    | 0 | - | -
linden-sheet  | --output "$work/space.txt" "$sample" 1 | 0 | - | -
linden-sheet  | "$sample" -o"$work/joined.txt" 1       | 0 | - | -
linden-sheet  | --output - "$sample" 1        | 0 | Worksheet for Johann Friedrich WEBER | -
linden-sheet  | -o - --no-notes "$sample" 2   | 0 | Worksheet for Heinrich WEBER | -
linden-sheet  | --all -- -db                  | 0 | Worksheet for Johann Friedrich WEBER | -
linden-sheet  | --quiet --all "$sample"       | 0 | Worksheet for Johann | -
linden-import | --charset=UTF-8 "$ged" "$work/i1"   | 0 | ^Wrote .*/i1: | -
linden-import | --charset UTF-8 -q "$ged" "$work/i2" | 0 | ^Wrote .*/i2: | -
linden-import | -v -- "$ged" -i3                    | 0 | ^Wrote -i3: | -
linden-import | - "$work/i4"                        | 1 | is not a GEDCOM file: it holds no | ^linden-import: standard input is not a GEDCOM file; nothing written$
linden-import | "$ged" "$work/held"                 | 1 | - | already holds a database
linden-mkdb   | -- "$description" -m1         | 0 | - | -
linden-mkdb   | "$description" -m1            | 2 | - | ^linden-mkdb: unknown option -m
linden-mkdb   | "$description" "$work/held"   | 1 | - | ^linden-mkdb: .*held already holds a database \(.*DAT\); choose a new directory, or give --force
linden-mkdb   | --force "$description" "$work/held" | 0 | - | -
linden-mkdb   | "$bad_description" "$work/m2" | 1 | - | ^linden-mkdb: .*unknown_wife\.txt:6: wife RIN 9 is not described$
linden-gendb  | "$work/g1" 5                  | 0 | ^5 individuals, .* written to .*/g1$ | -
linden-gendb  | "$work/g1" 5                  | 1 | - | ^linden-gendb: .*g1 already holds a database
linden-gendb  | -f "$work/g1" 7 2             | 0 | ^7 individuals | -
linden-gendb  | --force -- -g2 4              | 0 | ^4 individuals | -
linden        | -- -db                        | 2 | - | ^linden: .*terminal
EOF
}

# run PROGRAM ARGUMENTS: status, out and err of one row.
run() {
  program=$1
  arguments=$2
  eval "set -- $arguments"
  (cd "$work" &&
    TMPDIR="$work/tmp" exec "$bin/$program" "$@" >"$work/out" 2>"$work/err" \
      </dev/null)
  status=$?
}

# matches FILE PATTERN
matches() {
  case $2 in
    "") return 0 ;;
    -) [ ! -s "$1" ] ;;
    *) grep -Eq -- "$(printf '%s' "$2" | sed "s/VERSION/$version/")" "$1" ;;
  esac
}

table | while IFS='|' read -r program arguments expected out err; do
  program=$(echo "$program" | sed 's/ *$//')
  arguments=$(echo "$arguments" | sed 's/^ *//; s/ *$//')
  expected=$(echo "$expected" | tr -d ' ')
  out=$(echo "$out" | sed 's/^ *//; s/ *$//')
  err=$(echo "$err" | sed 's/^ *//; s/ *$//')
  run "$program" "$arguments"
  row="$program $arguments"
  case $expected in
    !*) [ "$status" != "${expected#!}" ] ||
      echo "FAIL: $row: status $status" ;;
    *) [ "$status" = "$expected" ] ||
      echo "FAIL: $row: status $status, not $expected" ;;
  esac
  matches "$work/out" "$out" ||
    echo "FAIL: $row: stdout '$(head -c 300 "$work/out")' is not '$out'"
  matches "$work/err" "$err" ||
    echo "FAIL: $row: stderr '$(head -c 300 "$work/err")' is not '$err'"
  echo "checked"
done >"$work/results"
grep '^FAIL' "$work/results"
failures=$((failures + $(grep -c '^FAIL' "$work/results")))
checked=$(grep -c '^checked$' "$work/results")

# What the rows wrote: the same worksheet whichever form named the file,
# and no file named "-".
for name in space joined; do
  cmp -s "$work/eq.txt" "$work/$name.txt" ||
    fail "--output=FILE and the $name form wrote different files"
done
[ -s "$work/eq.txt" ] || fail "--output=FILE wrote nothing"
[ -e "$work/-" ] || [ -e ./- ] && fail "a file named - was made"
for dir in i1 i2 -i3 -m1 held -g2; do
  [ -f "$work/$dir/NAME2.DAT" ] || fail "no database in $dir"
done
[ "$(ls "$work/held" | tr '\n' ' ')" = \
  "INDIV2.DAT MARR2.DAT NAME2.DAT NOTES2.DAT " ] ||
  fail "--force left more than the new database: $(ls "$work/held")"
[ -z "$(ls "$work/tmp")" ] || fail "work files left behind: $(ls "$work/tmp")"

# - as linden-import's file: standard input, from a pipe.
cat "$ged" | "$bin/linden-import" - "$work/i6" >"$work/out" 2>"$work/err" ||
  fail "linden-import - from a pipe: $(cat "$work/err")"
grep -q "^Wrote .*/i6: [1-9]" "$work/out" ||
  fail "linden-import - from a pipe wrote: $(head -c 300 "$work/out")"

# A reader that goes away: linden-sheet ends as cat does, killed by
# SIGPIPE (141), without a word, its work directory removed.
"$bin/linden-gendb" "$work/big" 3000 >/dev/null || fail "no big database"
{
  TMPDIR="$work/tmp" "$bin/linden-sheet" --all "$work/big" 2>"$work/err"
  echo $? >"$work/status"
} | head -c 100 >/dev/null
[ "$(cat "$work/status")" = 141 ] ||
  fail "| head: linden-sheet ended with $(cat "$work/status"), not 141"
[ -s "$work/err" ] && fail "| head: linden-sheet said: $(cat "$work/err")"
[ -z "$(ls "$work/tmp")" ] || fail "| head left $(ls "$work/tmp")"

# The same for a reader that is gone before the first byte, for the other
# programs that write on standard output.
gone() {
  rm -f "$work/closed"
  {
    # The program starts once the reader has closed its end, however long
    # that takes on a loaded machine.
    until [ -e "$work/closed" ]; do sleep 0.05; done
    "$@" 2>"$work/err"
    echo $? >"$work/status"
  } | (exec <&-; : >"$work/closed"; sleep 1)
}
gone "$bin/linden-import" "$ged" "$work/i5"
[ "$(cat "$work/status")" = 141 ] ||
  fail "closed pipe: linden-import ended with $(cat "$work/status")"
[ -s "$work/err" ] && fail "closed pipe: linden-import said $(cat "$work/err")"
[ -f "$work/i5/NAME2.DAT" ] || fail "closed pipe: the import was not written"
gone "$bin/linden-gendb" "$work/g3" 3
[ "$(cat "$work/status")" = 141 ] ||
  fail "closed pipe: linden-gendb ended with $(cat "$work/status")"
gone "$bin/linden-sheet" --version
[ "$(cat "$work/status")" = 141 ] ||
  fail "closed pipe: linden-sheet --version ended with $(cat "$work/status")"

# Any other failed write is told, with status 1.
if [ -w /dev/full ]; then
  for program in linden linden-import linden-sheet linden-mkdb linden-gendb; do
    "$bin/$program" --version >/dev/full 2>"$work/err"
    status=$?
    [ "$status" = 1 ] || fail "$program --version >/dev/full: status $status"
    grep -q "^$program: cannot write to standard output: No space" \
      "$work/err" || fail "$program --version >/dev/full: $(cat "$work/err")"
  done
  "$bin/linden-sheet" "$sample" 1 >/dev/full 2>"$work/err"
  status=$?
  [ "$status" = 1 ] || fail "/dev/full: status $status, not 1"
  grep -q '^linden-sheet: cannot write to standard output: No space' \
    "$work/err" || fail "/dev/full: $(cat "$work/err")"
fi

# A file past the size limit is a failed write, not a kill: the import
# says why and takes back the folders it made.
(
  ulimit -f 1
  exec "$bin/linden-import" -q "$ged" "$work/limit/a/b" >/dev/null \
    2>"$work/err"
)
status=$?
[ "$status" = 1 ] || fail "ulimit -f: linden-import ended with $status, not 1"
grep -q 'INDIV2.DAT: File too large; nothing written$' "$work/err" ||
  fail "ulimit -f: $(cat "$work/err")"
[ -e "$work/limit" ] && fail "ulimit -f: the folders made were left"

# The same for linden-gendb (the folder that was there stays, what was
# made in it goes) and for linden-sheet's --output.
mkdir "$work/limit-gendb"
(
  ulimit -f 1
  exec "$bin/linden-gendb" "$work/limit-gendb/a" 50 >/dev/null 2>"$work/err"
)
status=$?
[ "$status" = 1 ] || fail "ulimit -f: linden-gendb ended with $status, not 1"
grep -q 'INDIV2.DAT: File too large$' "$work/err" ||
  fail "ulimit -f: linden-gendb said $(cat "$work/err")"
[ -e "$work/limit-gendb/a" ] && fail "ulimit -f: linden-gendb left its files"
[ -d "$work/limit-gendb" ] || fail "ulimit -f: linden-gendb removed a folder"
(
  ulimit -f 1
  exec "$bin/linden-sheet" -o "$work/limit.txt" --all "$sample" \
    2>"$work/err"
)
status=$?
[ "$status" = 1 ] || fail "ulimit -f: linden-sheet ended with $status, not 1"
grep -q "^linden-sheet: cannot write the worksheets to $work/limit.txt: File too large$" \
  "$work/err" || fail "ulimit -f: linden-sheet said $(cat "$work/err")"

# Standard output that is a file of the database, by any name, is refused
# before a byte is written.
mkdir "$work/stdout-db" && cp "$sample"/*.DAT "$work/stdout-db/" &&
  ln "$work/stdout-db/MARR2.DAT" "$work/marr-link" ||
  fail "cannot copy the sample"
for target in "$work/stdout-db/INDIV2.DAT" "$work/stdout-db/../stdout-db/NAME2.DAT" \
    "$work/marr-link"; do
  before=$(cksum <"$target")
  "$bin/linden-sheet" "$work/stdout-db" 1 >>"$target" 2>"$work/err"
  status=$?
  [ "$status" = 1 ] || fail ">>$target: status $status, not 1"
  grep -qx 'linden-sheet: standard output is a file of the database' \
    "$work/err" || fail ">>$target: $(cat "$work/err")"
  [ "$(cksum <"$target")" = "$before" ] || fail ">>$target: written into"
  "$bin/linden-sheet" --gaps "$work/stdout-db" 1 >>"$target" 2>/dev/null
  [ "$(cksum <"$target")" = "$before" ] || fail ">>$target: plan written"
done

echo "$checked rows checked"
if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "options: all passed"
