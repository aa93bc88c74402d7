#!/bin/sh
# SPDX-License-Identifier: MIT
# linden-sheet on databases whose chains are far longer than any family:
# sibling rings and marriage rings through the whole database, a child's
# marriages and a marriage's children in rings. Each list ends after 100
# entries with the line that says it was cut, and the worksheet stays
# small; a family of exactly 100 children is listed whole, one of 101 is
# cut.
# Usage: long_chains_test.sh LINDEN-SHEET LINDEN-MKDB
set -u
sheet=$1
mkdb=$2
WORK=$(mktemp -d "${TMPDIR:-/tmp}/linden-chains.XXXXXX") || exit 1
trap 'rm -rf "$WORK"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# person RIN SEX [FIELD VALUE]: one individual of the description.
# family HUSBAND WIFE FIRST LAST [FIELD VALUE]: a marriage whose children
# are FIRST to LAST (none when LAST < FIRST); WIFE 0 leaves it out.
# The awk programs below write the descriptions with these two.
AWK_LIB='
function person(rin, sex, field, value) {
  printf "individual %d\n  surname  RING\n  given    Name\n  sex      %s\n", rin, sex
  if (field != "") printf "  set      %s %d\n", field, value
  print ""
}
function family(husband, wife, first, last, field, value,   i) {
  printf "marriage\n  husband  %d\n", husband
  if (wife != 0) printf "  wife     %d\n", wife
  if (last >= first) {
    printf "  children"
    for (i = first; i <= last; i++) printf " %d", i
    print ""
  }
  if (field != "") printf "  set      %s %d\n", field, value
  print ""
}'

# The cases: name, what the description holds (an awk program on the
# functions above), the line prefix of the listed entries, how many of them
# the worksheet of RIN 1 lists, and the cut line (empty: none).
cut_line() {
  printf '%*s... list cut here: the database links more than 100 %s' "$1" "" "$2"
}

run_case() {
  name=$1 program=$2 prefix=$3 listed=$4 cut=$5
  dir="$WORK/$name"
  awk "$AWK_LIB BEGIN { $program }" </dev/null >"$dir.txt"
  if ! "$mkdb" "$dir.txt" "$dir" >/dev/null; then
    fail "$name: linden-mkdb could not build the database"
    return
  fi
  if ! "$sheet" --output "$dir.sheet" "$dir" 1; then
    fail "$name: linden-sheet failed"
    return
  fi
  tr -d '\r' <"$dir.sheet" >"$dir.lines"
  got=$(grep -c "^$prefix" "$dir.lines")
  [ "$got" = "$listed" ] || fail "$name: $got lines '$prefix', not $listed"
  if [ -n "$cut" ]; then
    [ "$(grep -cxF "$cut" "$dir.lines")" = 1 ] ||
      fail "$name: no single line '$cut'"
  elif grep -q '\.\.\. list cut here' "$dir.lines"; then
    fail "$name: a list is cut"
  fi
  size=$(wc -c <"$dir.sheet")
  [ "$size" -lt 204800 ] || fail "$name: the worksheet has $size bytes"
}

run_case "children-100" \
  'person(1, "M"); person(2, "F"); for (i = 3; i <= 102; i++) person(i, "M");
   family(1, 2, 3, 102)' \
  "  Child: " 100 ""
run_case "children-101" \
  'person(1, "M"); person(2, "F"); for (i = 3; i <= 103; i++) person(i, "M");
   family(1, 2, 3, 103)' \
  "  Child: " 100 "$(cut_line 2 children)"
run_case "sibling-ring-20000" \
  'person(1, "M"); person(2, "F");
   for (i = 3; i < 20002; i++) person(i, "F"); person(20002, "M", "nextSibling", 3);
   family(1, 2, 3, 20002)' \
  "  Child: " 100 "$(cut_line 2 children)"
run_case "sibling-ring-32766" \
  'person(1, "M");
   for (i = 2; i < 32767; i++) person(i, "F"); person(32767, "M", "nextSibling", 2);
   family(1, 0, 2, 32767)' \
  "  Child: " 100 "$(cut_line 2 children)"
run_case "marriage-ring-32766" \
  'person(1, "M"); for (i = 2; i <= 32767; i++) person(i, "F");
   for (i = 2; i < 32767; i++) family(1, i, 1, 0);
   family(1, 32767, 1, 0, "husbandNextMarriage", 1)' \
  "Spouse: " 100 "$(cut_line 0 marriages)"
run_case "child-marriage-ring" \
  'person(1, "M"); person(2, "F"); person(3, "M");
   for (i = 4; i <= 20003; i++) person(i, "F");
   family(1, 2, 3, 3);
   for (i = 4; i < 20003; i++) family(3, i, 1, 0);
   family(3, 20003, 1, 0, "husbandNextMarriage", 2)' \
  "    wife: " 100 "$(cut_line 4 marriages)"
run_case "grandchild-ring" \
  'person(1, "M"); person(2, "F"); person(3, "M"); person(4, "F");
   for (i = 5; i < 20005; i++) person(i, "F"); person(20005, "M", "nextSibling", 5);
   family(1, 2, 3, 3); family(3, 4, 5, 20005)' \
  "        grandchild: " 100 "$(cut_line 8 grandchildren)"

# Every worksheet of the sibling ring: each child's is small, the whole run
# a few kilobytes per worksheet.
if "$sheet" --all --output "$WORK/all.sheet" "$WORK/sibling-ring-32766"; then
  size=$(wc -c <"$WORK/all.sheet")
  [ "$size" -lt $((32767 * 2048)) ] ||
    fail "--all over the sibling ring wrote $size bytes"
else
  fail "--all over the sibling ring failed"
fi

# Every individual's first marriage is the one whose children ring through
# the whole database: each worksheet lists 100 children, the marriage under
# two of them with 100 grandchildren each, and stays small.
run_case "shared-ring" \
  'person(1, "M"); person(2, "F", "firstMarriage", 1);
   for (i = 3; i < 32767; i++) person(i, "F", "firstMarriage", 1);
   person(32767, "M", "nextSibling", 3);
   family(1, 2, 3, 32767)' \
  "        grandchild: " 200 "$(cut_line 2 children)"
for rin in 3 20000 32767; do
  "$sheet" --output "$WORK/shared-$rin.sheet" "$WORK/shared-ring" "$rin" ||
    fail "shared ring: linden-sheet failed on RIN $rin"
  size=$(wc -c <"$WORK/shared-$rin.sheet")
  [ "$size" -lt 204800 ] ||
    fail "shared ring: the worksheet of RIN $rin has $size bytes"
done

[ "$failures" = 0 ] || exit 1
echo "long chains: all passed"
