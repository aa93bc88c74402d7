#!/bin/sh
# SPDX-License-Identifier: MIT
# Database texts that hold terminal control bytes (ESC sequences that clear
# the screen, move the cursor, set the window title or the colours; BEL, CR,
# LF, the 8-bit CSI) show as code page 437 glyphs on the summary and the
# worksheet, and none of them reaches the terminal raw: the screen around
# them stays whole, the colours are the program's own, the title is
# unchanged.
# Usage: control_bytes_test.sh PROGRAM MKDB
set -u
. "$(dirname "$0")/../e2e/lib.sh"
FAULTS_DIR=$(cd "$(dirname "$0")" && pwd)
# shellcheck disable=SC2034  # the helpers of lib.sh use it
E2E_DIR=$(cd "$FAULTS_DIR/../e2e" && pwd)
e2e_init "$1"
mkdb=$2
ESC=$(printf '\033')

"$mkdb" "$FAULTS_DIR/testdata/hostile_family.txt" "$WORK/db" >/dev/null ||
  e2e_fail "linden-mkdb could not build the hostile family"
: >"$WORK/none.conf"

no_raw_sequences() {
  coloured=$(tmx capture-pane -p -e -t e2e)
  # Red letters or blinking would be the data's own colours.
  for sequence in "${ESC}[31m" "${ESC}[5m"; do
    case "$coloured" in
      *"$sequence"*)
        e2e_fail "the pane holds $(printf '%s' "$sequence" | cat -v)" ;;
    esac
  done
  case "$(e2e_pane '#{pane_title}')" in
    *owned*) e2e_fail "the data set the pane title" ;;
  esac
}

e2e_start 80 25 env LINDEN_CONFIG="$WORK/none.conf" "$LINDEN" "$WORK/db"
e2e_output screen
e2e_keys 1
e2e_wait_text "Which RIN?"
e2e_keys 1 Enter
e2e_wait_text "Is this the individual? (Y/N)"

# The summary: every value in its place, the form around it whole.
e2e_wait_row 1 "$(e2e_repeat ' ' 30)Individual Search"
e2e_wait_row 3 "Surname: ←[2JKURZ•         Given1: Jo♪hn             Sex: M"
row4="Given2: ¢31mX              Given3: ←[31mRED          Title: Dr¢X"
e2e_wait_row 4 "$row4"
e2e_wait_row 7 "Place1: ←]0;owned•                 Place2: Bern◙City"
e2e_wait_row 8 "Place3: ←[H←[2J                    Place4: Ende"
e2e_wait_row 21 "$(e2e_repeat '=' 79)"
no_raw_sequences

# The worksheet on the screen: its end, with the notes.
e2e_keys y
e2e_wait_text "Hit <Enter>"
e2e_wait_row 21 "NOTES:"
e2e_wait_row 23 "Escape ←[H←[2J bell •• CSI ¢2J CR ♪ end."
e2e_screen | grep -qF "  Child: (M) Sohn ←[2JKURZ• ___ ____ 1875 Bern♪◙Neu," ||
  e2e_fail "the child's birth place is not shown as glyphs"
e2e_screen | grep -qF "Spouse: Frau••• ZWEITE marriage date:" ||
  e2e_fail "the spouse's name is not shown as glyphs"
no_raw_sequences

e2e_keys Enter
e2e_wait_text "Identify Starting Individual"
e2e_keys 0
e2e_expect_end 0
echo "control bytes: all passed"
