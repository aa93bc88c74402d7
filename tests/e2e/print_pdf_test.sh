#!/bin/sh
# SPDX-License-Identifier: MIT
# A new user's printer of today: the sample's worksheet of RIN 1 printed
# with `printer format = pdf`, through a print command that refuses the
# first job (the printer message, a key, the whole document again) and to
# the file printer (a numbered file beside its path). The documents are
# read back with pdfinfo and pdftotext.
# Usage: print_pdf_test.sh PROGRAM SAMPLE_DATABASE_DIRECTORY
set -u
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
sample=$2
[ -f "$sample/NAME2.DAT" ] || e2e_fail "no sample database in $sample"
if ! command -v pdfinfo >/dev/null 2>&1 ||
  ! command -v pdftotext >/dev/null 2>&1; then
  echo "pdfinfo and pdftotext (poppler-utils) are not installed; skipped"
  exit 77
fi

# print_rin1 [MESSAGES [LAST_ROW]]: the worksheet of RIN 1 on the printer,
# a key for each printer message, the screen's last row at the pause (where
# the PDF went), and the end through the menus.
print_rin1() {
  e2e_output printer
  e2e_rin 1
  if [ "${1:-0}" -gt 0 ]; then
    e2e_wait_text "The printer is not on.  Turn it on and hit any key"
    e2e_keys k
  fi
  e2e_wait_text "Hit <Enter>"
  [ -n "${2:-}" ] && e2e_wait_row 25 "$2"
  e2e_row 24 | grep -q 'Hit <Enter>' ||
    e2e_fail "the pause is not on row 24: '$(e2e_row 24)'"
  e2e_keys Enter
  e2e_wait_text "Identify Starting Individual"
  e2e_keys 0
  e2e_expect_end 0
}

# expect_worksheet PDF PAPER: two pages of the paper, holding the worksheet.
expect_worksheet() {
  [ -s "$1" ] || e2e_fail "no document $1"
  pdfinfo "$1" >"$WORK/info" 2>&1 || e2e_fail "pdfinfo: $(cat "$WORK/info")"
  grep -q '^Pages: *2$' "$WORK/info" ||
    e2e_fail "$1 is not two pages: $(cat "$WORK/info")"
  grep -q "^Page size:.*($2)" "$WORK/info" ||
    e2e_fail "$1 is not on $2: $(cat "$WORK/info")"
  grep -q '^Title: *Worksheet for Johann Friedrich WEBER$' "$WORK/info" ||
    e2e_fail "$1 has not the worksheet's title: $(cat "$WORK/info")"
  pdftotext -layout "$1" "$WORK/text" || e2e_fail "pdftotext failed on $1"
  for line in "Worksheet for Johann Friedrich WEBER" \
    " at Zürich, Zürich, Zürich, Switzerland" \
    "Spouse: Élise Françoise DUBOIS marriage date: 5 Jun 1873"; do
    grep -qF -- "$line" "$WORK/text" || e2e_fail "$1 lacks \"$line\""
  done
}

cat >"$WORK/command.conf" <<CONF
printer = command if [ -e '$WORK/mark' ]; then cat >'$WORK/job.pdf'; else head -c 100 >/dev/null; touch '$WORK/mark'; exit 1; fi
printer format = pdf
paper = letter
CONF
e2e_start 80 25 env LINDEN_CONFIG="$WORK/command.conf" "$LINDEN" "$sample"
print_rin1 1 "PDF sent to if"
[ -f "$WORK/mark" ] || e2e_fail "the print command was not run"
expect_worksheet "$WORK/job.pdf" letter

printf 'printer = file %s/printed.prn\nprinter format = PDF\npaper = a4\n' \
  "$WORK" >"$WORK/file.conf"
e2e_start 80 25 env LINDEN_CONFIG="$WORK/file.conf" "$LINDEN" "$sample"
print_rin1 0 "PDF written to $WORK/printed-0001.pdf"
[ -e "$WORK/printed.prn" ] && e2e_fail "the printer file itself was written"
expect_worksheet "$WORK/printed-0001.pdf" A4
echo "print pdf: all passed"
