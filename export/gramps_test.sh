#!/bin/sh
# Gramps reads each 5.5.1 export (UTF-8 and ANSEL) of the sample and of a
# generated database with no warning but for Linden's own tags. Skipped
# (status 77) where gramps is not installed.
#
# Usage: gramps_test.sh EXPORT GENDB SAMPLE_DIR
set -u
export=$1 gendb=$2 sample=$3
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
[ "$failures" -eq 0 ] || exit 1
echo "gramps: no warning but for Linden's own tags"
