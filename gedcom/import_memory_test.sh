#!/bin/sh
# SPDX-License-Identifier: MIT
# Inputs far beyond what the database holds import within a fixed memory:
# 65,000 individuals, 2,000,000 one-line NOTE records, 2,000,000 INDI
# lines, 2,000,000 lines of distinct custom tags, 32,767 families of 100
# children each. The limit is 120 MB of address space: about 50 MB the program
# needs to start (its libraries mapped) and 64 MiB for the import, far
# below what keeping every record would take.
# usage: import_memory_test.sh LINDEN-IMPORT WORKDIR
import="$1"
work="$2/memory-$$"
rm -rf "$work" && mkdir -p "$work" || exit 1
status=0
for case in persons notes indi tags children; do
  awk -v case="$case" 'BEGIN {
    print "0 HEAD"; print "1 CHAR UTF-8"
    if (case == "persons") {
      for (i = 1; i <= 65000; i++) {
        print "0 @I" i "@ INDI"; print "1 NAME John /Smith" i "/"
        print "1 BIRT"; print "2 PLAC Paragould, Greene, Arkansas"
        print "1 FAMS @F" i "@"
      }
    } else if (case == "notes") {
      for (i = 1; i <= 2000000; i++) print "0 @N" i "@ NOTE some text " i
    } else if (case == "indi") {
      for (i = 1; i <= 2000000; i++) print "0 @I" i "@ INDI"
    } else if (case == "children") {
      for (f = 1; f <= 32767; f++) {
        print "0 @F" f "@ FAM"
        for (i = 1; i <= 100; i++) print "1 CHIL @I" i "@"
      }
    } else {
      for (p = 1; p <= 1000; p++) {
        print "0 @I" p "@ INDI"
        for (i = 1; i <= 2000; i++) print "1 _T" p "X" i " x"
      }
    }
    print "0 TRLR" }' > "$work/$case.ged"
  (ulimit -v 120000; "$import" -q "$work/$case.ged" "$work/$case" \
    > "$work/$case.out" 2>&1)
  result=$?
  said="records beyond what the database holds"
  [ "$case" = tags ] && said="^  structures beyond the first 1000: 1999000$"
  if [ $result -ne 0 ] || ! grep -q "$said" "$work/$case.out"; then
    echo "$case: status $result"; cat "$work/$case.out"; status=1
  fi
  rm -rf "$work/$case.ged" "$work/$case"
done
rm -rf "$work"
exit $status
