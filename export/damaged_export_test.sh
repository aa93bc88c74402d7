#!/bin/sh
# SPDX-License-Identifier: MIT
# linden-export on the damaged and the hostile family of the fault tests
# (chains in circles, links and a header count past the ends of the files,
# a cut last record, terminal control bytes in every text): each ends
# within bounded time and memory with status 0, reports what it cut or
# replaced by RIN, and writes no control byte; the import reads the file.
#
# Usage: damaged_export_test.sh EXPORT IMPORT MKDB FAULTS_TESTDATA [KB]
# KB bounds the address space (none under the sanitizers, which need more).
set -u
export=$1 import=$2 mkdb=$3 data=$4 limit=${5:-unlimited}
work=$(mktemp -d "${TMPDIR:-/tmp}/linden-export-faults.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# family: name of the description; then the report lines it must hold.
check() {
  family=$1
  shift
  "$mkdb" "$data/$family.txt" "$work/$family" >/dev/null ||
    { fail "linden-mkdb could not build $family"; return; }
  for form in "--gedcom 5.5.1" "--charset ansel" "--gedcom 7.0"; do
    # shellcheck disable=SC2086
    (ulimit -v "$limit"; exec timeout 60 "$export" -q $form "$work/$family" \
      -o "$work/file.ged") 2>"$work/report"
    status=$?
    [ "$status" -eq 0 ] || fail "$family $form: status $status: $(cat "$work/report")"
    LC_ALL=C grep -q '[[:cntrl:]]' "$work/file.ged" &&
      LC_ALL=C tr -d '\n' <"$work/file.ged" | LC_ALL=C grep -q '[[:cntrl:]]' &&
      fail "$family $form: a control byte in the file"
    for line in "$@"; do
      grep -qF "$line" "$work/report" || fail "$family $form: no \"$line\" in $(cat "$work/report")"
    done
    rm -rf "$work/db"
    "$import" -q "$work/file.ged" "$work/db" >"$work/import" 2>&1 ||
      fail "$family $form: the import failed: $(cat "$work/import")"
  done
}

check damaged_family "RIN 1: marriage chain cut where it comes back to MRIN 1" \
  "RIN 5: marriage link past the end (MRIN 900) cut" \
  "MRIN 1: child chain cut where it comes back to RIN 4"
check hostile_family "RIN 1: 2 bytes of the surname written as ?" \
  "of the notes written as ?"
[ "$failures" -eq 0 ] || exit 1
echo "damaged databases: exported, the faults reported"
