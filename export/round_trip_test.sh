#!/bin/sh
# SPDX-License-Identifier: MIT
# The round trip: linden-import of linden-export's file gives byte for byte
# the same `linden-sheet --all --notes` as the database it was made from,
# for the sample and generated databases of several sizes, in GEDCOM 5.5.1
# (UTF-8 and ANSEL) and 7.0. Each 5.5.1 file validates under libgedcom-perl
# where it is installed, each 7.0 file under gedcom7_check.py and the
# GEDCOM 7 validation data.
#
# The database of export/testdata/every_letter.txt holds every byte of the
# code page and the fields GEDCOM has no word for; ANSEL lacks some of its
# signs, so it goes through UTF-8 and 7.0 only.
#
# Usage: round_trip_test.sh EXPORT IMPORT SHEET GENDB MKDB SAMPLE_DIR CHECKER
#        DATA
set -eu
export=$1 import=$2 sheet=$3 gendb=$4 mkdb=$5 sample=$6 checker=$7 rules=$8
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/linden-round-trip.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

validator=yes
perl -MGedcom -e 1 2>/dev/null || {
  echo "libgedcom-perl is not installed: the 5.5.1 files are not validated"
  validator=""
}

validate() {
  [ -n "$validator" ] || return 0
  perl -MGedcom -e '
    my $errors = 0;
    local $SIG{__WARN__} = sub { $errors++; print STDERR @_ };
    my $g = Gedcom->new(gedcom_file => $ARGV[0], read_only => 1);
    exit($g->validate && $errors == 0 ? 0 : 1);' "$1" 2>"$work/validate" ||
    fail "$2 does not validate: $(head -5 "$work/validate")"
  [ -s "$work/validate" ] && fail "$2: $(head -5 "$work/validate")"
  return 0
}

checks7=yes
command -v python3 >/dev/null 2>&1 || {
  echo "python3 is missing: the 7.0 files are not checked"
  checks7=""
}

round_trip() {  # NAME DIR [FORM...]
  name=$1 db=$2
  shift 2
  [ $# -gt 0 ] || set -- "--gedcom 5.5.1" "--charset ansel" "--gedcom 7.0"
  "$sheet" -q --all --notes "$db" >"$work/before.txt"
  for form in "$@"; do
    label="$name $form"
    # shellcheck disable=SC2086
    "$export" -q $form "$db" -o "$work/file.ged" 2>"$work/report" ||
      { fail "$label: export failed: $(cat "$work/report")"; continue; }
    grep -q "not written as it stands" "$work/report" &&
      fail "$label: a sound database reports a loss: $(cat "$work/report")"
    rm -rf "$work/db"
    "$import" -q "$work/file.ged" "$work/db" >"$work/import" 2>&1 ||
      { fail "$label: import failed: $(cat "$work/import")"; continue; }
    # Everything but the submitter, which has no place in the database.
    sed -n '/^Not imported/,$p' "$work/import" | sed 1d |
      grep -v "^  SUBM record: 1$" >"$work/left" &&
      fail "$label: lines the import left out: $(cat "$work/left")"
    "$sheet" -q --all --notes "$work/db" >"$work/after.txt"
    cmp -s "$work/before.txt" "$work/after.txt" ||
      fail "$label: the worksheets differ: $(diff "$work/before.txt" \
        "$work/after.txt" | head -6)"
    case $form in
      *7.0*)
        [ -z "$checks7" ] ||
          python3 "$checker" "$rules" "$work/file.ged" >"$work/check" ||
            fail "$label is no valid GEDCOM 7.0: $(head -5 "$work/check")" ;;
      *) validate "$work/file.ged" "$label" ;;
    esac
  done
}

# --events-from-notes: the events, attributes and citations the import put
# into the notes come back as structures, as many of each as the file had,
# and the file still validates.
events_from_notes() {  # FORM
  label="events from notes $1"
  # shellcheck disable=SC2086
  "$export" -q --events-from-notes $1 "$work/facts" -o "$work/file.ged" \
    2>"$work/report" || { fail "$label: export failed"; return; }
  for tag in OCCU EDUC CENS SOUR; do
    # The records only: the header names its source too.
    want=$(sed '1,/^0 @/d' "$facts" | grep -c "^1 $tag")
    got=$(sed '1,/^0 @/d' "$work/file.ged" | grep -c "^1 $tag")
    [ "$want" = "$got" ] || fail "$label: $got $tag lines, the file had $want"
  done
  case $1 in
    *7.0*)
      [ -z "$checks7" ] ||
        python3 "$checker" "$rules" "$work/file.ged" >"$work/check" ||
          fail "$label is no valid GEDCOM 7.0: $(head -5 "$work/check")" ;;
    *) validate "$work/file.ged" "$label" ;;
  esac
}
facts="$here/../gedcom/testdata/facts.ged"
"$import" -q "$facts" "$work/facts" >/dev/null 2>&1 || fail "facts.ged: import failed"
events_from_notes "--gedcom 5.5.1"
events_from_notes "--gedcom 7.0"

round_trip sample "$sample"
# Spellings that differ only in case keep their own entries.
"$import" -q "$here/testdata/spellings.ged" "$work/spellings" >/dev/null 2>&1 ||
  fail "spellings.ged: import failed"
"$sheet" -q --all "$work/spellings" | grep -q "Worksheet for ANN SMITH" ||
  fail "spellings.ged: ANN and Ann share one name entry"
round_trip spellings "$work/spellings"
"$mkdb" "$here/testdata/every_letter.txt" "$work/letters" >/dev/null
round_trip "every letter" "$work/letters" "--gedcom 5.5.1" "--gedcom 7.0"
for count in 300 5000 32767; do
  "$gendb" --force "$work/gen$count" "$count" 7 >/dev/null
  round_trip "generated $count" "$work/gen$count"
done
[ "$failures" -eq 0 ] || exit 1
echo "round trip: the same worksheets"
