#!/bin/sh
# SPDX-License-Identifier: MIT
# Gramps reads each 5.5.1 export (UTF-8 and ANSEL) of the sample and of a
# generated database with no warning but for Linden's own tags. Skipped
# (status 77) where gramps is not installed. With --events-from-notes,
# Gramps' reading of the export of an imported GEDCOM file holds as many
# occupations, educations, census events and citations of persons as its
# reading of the file itself.
#
# Usage: gramps_test.sh EXPORT GENDB SAMPLE_DIR IMPORT FACTS.ged
set -u
export=$1 gendb=$2 sample=$3 import=$4 facts=$5
if ! command -v gramps >/dev/null 2>&1; then
  echo "gramps is not installed: skipped"
  exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/linden-gramps.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

"$gendb" --force "$work/gen" 400 3 >/dev/null
for db in "$sample" "$work/gen"; do
  for charset in utf-8 ansel; do
    label="$(basename "$db") $charset"
    "$export" -q --charset "$charset" "$db" -o "$work/file.ged" 2>/dev/null ||
      { fail "$label: export failed"; continue; }
    rm -rf "$work/home"
    mkdir -p "$work/home"
    # A tree of its own in a home of its own; the log holds Gramps' report.
    HOME=$work/home gramps -y -q -C tree -i "$work/file.ged" >"$work/log" 2>&1 ||
      { fail "$label: gramps failed: $(tail -5 "$work/log")"; continue; }
    grep -q "Opened successfully" "$work/log" ||
      fail "$label: gramps made no tree: $(tail -5 "$work/log")"
    # Every line of the report names one of Linden's tags.
    grep -E "^(Line |.*Line +[0-9]+:)" "$work/log" | grep -v " _PAF[A-Z]*" \
      >"$work/warnings"
    [ -s "$work/warnings" ] && fail "$label: $(head -5 "$work/warnings")"
  done
done
# Gramps' own GEDCOM of what it read from FILE, the header left out.
gramps_reading() {  # FILE OUT
  rm -rf "$work/home"
  mkdir -p "$work/home"
  HOME=$work/home gramps -y -q -C tree -i "$1" -e "$work/read.ged" \
    >"$work/log" 2>&1 || { fail "gramps failed on $1: $(tail -5 "$work/log")"; return; }
  sed '1,/^0 @/d' "$work/read.ged" >"$2"
}
"$import" -q "$facts" "$work/facts" >/dev/null 2>&1 || fail "facts: import failed"
"$export" -q --events-from-notes "$work/facts" -o "$work/facts.ged" 2>/dev/null ||
  fail "facts: export failed"
gramps_reading "$facts" "$work/original"
gramps_reading "$work/facts.ged" "$work/through"
for tag in OCCU EDUC CENS SOUR; do
  want=$(grep -c "^1 $tag" "$work/original")
  got=$(grep -c "^1 $tag" "$work/through")
  [ "$want" = "$got" ] ||
    fail "events from notes: Gramps reads $got $tag, $want from the file itself"
done
[ "$failures" -eq 0 ] || exit 1
echo "gramps: no warning but for Linden's own tags; the events from notes read back"
