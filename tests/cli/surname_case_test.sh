#!/bin/sh
# SPDX-License-Identifier: MIT
# Surnames in capitals: the worksheet and the research plan turn a to z
# into A to Z and leave every other character as stored, accented small
# letters included, as the name search folds names.
# Usage: surname_case_test.sh LINDEN_MKDB LINDEN_SHEET
set -u
mkdb=$1
sheet=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/linden-surname.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

# Each row: stored surname | given name | the name as shown
cat >"$work/cases" <<'EOF2'
Jiménez|Ana|Ana JIMéNEZ
JIMÉNEZ|Luis|Luis JIMÉNEZ
van der Berg|Jan|Jan VAN DER BERG
Åberg|Karl|Karl ÅBERG
müller-çelik|Eda|Eda MüLLER-çELIK
EOF2
rin=0
while IFS='|' read -r surname given shown; do
  rin=$((rin + 1))
  printf 'individual %s\n  surname %s\n  given %s\n  sex F\n' \
    "$rin" "$surname" "$given"
done <"$work/cases" >"$work/family.txt"
"$mkdb" "$work/family.txt" "$work/db" >/dev/null ||
  { echo "FAIL: linden-mkdb"; exit 1; }
"$sheet" --format utf8 --all "$work/db" >"$work/lines" ||
  echo "FAIL: linden-sheet" >>"$work/failed"
tr -d '\r' <"$work/lines" >"$work/sheets"
"$sheet" --gaps --format csv --all "$work/db" >"$work/plan" ||
  echo "FAIL: linden-sheet --gaps" >>"$work/failed"

rin=0
while IFS='|' read -r surname given shown; do
  rin=$((rin + 1))
  grep -q "Worksheet for $shown\$" "$work/sheets" ||
    echo "FAIL: $surname: the worksheet shows" \
      "$(grep -a 'Worksheet for' "$work/sheets" | sed -n "${rin}p")" >>"$work/failed"
  grep -q "^$rin,$shown," "$work/plan" ||
    echo "FAIL: $surname: the plan shows" \
      "$(grep "^$rin," "$work/plan" | head -1)" >>"$work/failed"
done <"$work/cases"

if [ -s "$work/failed" ]; then
  cat "$work/failed"
  echo "$(wc -l <"$work/failed") failed"
  exit 1
fi
echo "surname case: all passed"
