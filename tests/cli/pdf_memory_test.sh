#!/bin/sh
# SPDX-License-Identifier: MIT
# linden-sheet --format pdf --all over 32,767 generated individuals writes
# its document as it is drawn: it runs in an address space of 40 MiB
# (it needs under 25; a document held whole needs more than 60).
#   pdf_memory_test.sh SANITIZED LINDEN-SHEET LINDEN-GENDB
sanitized=$1 sheet=$2 gendb=$3
if [ "$sanitized" = 1 ]; then
  echo "skipped: the sanitizers' shadow memory does not fit a small address space"
  exit 77
fi
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
"$gendb" "$work/db" 32767 >/dev/null || { echo "linden-gendb failed"; exit 1; }
status=0
(ulimit -v 40960 && "$sheet" --quiet --format pdf --all "$work/db" \
  -o "$work/all.pdf") 2>"$work/err" || status=$?
if [ "$status" != 0 ]; then
  echo "linden-sheet ended with $status in 40 MiB: $(cat "$work/err")"
  exit 1
fi
head -c 5 "$work/all.pdf" | grep -q '^%PDF-' || { echo "not a PDF"; exit 1; }
tail -c 16 "$work/all.pdf" | grep -q '%%EOF' || { echo "a PDF cut short"; exit 1; }
exit 0
