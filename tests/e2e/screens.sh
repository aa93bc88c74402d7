# SPDX-License-Identifier: MIT
# shellcheck shell=sh disable=SC2034
# The screens the end-to-end tests expect of the program, row by row as
# tmux shows them (trailing blanks dropped).

shade() { e2e_repeat "$SHADE" "$1"; }
rule() { e2e_repeat '═' "$1"; }

MENU_TITLE=' Where is the PAF database located? '
MENU_FOOTER=' <Character> ↑ ↓ or ◄─┘'

TITLE_ROW_6="$(shade 27) * Linden * $(shade 41)"
TITLE_ROW_7="$(shade 30) *     for     * $(shade 33)"
TITLE_ROW_8="$(shade 24) Personal Ancestral File (tm) $(shade 26)"

# menu_item TEXT: one item row of the location menu box (columns 20-58).
menu_item() {
  printf '%s║ %-35s ║%s' "$(shade 19)" "$1" "$(shade 22)"
}

LOCATION_ROW_11="$(shade 19)╔${MENU_TITLE}═╗$(shade 22)"
LOCATION_ROW_12="$(menu_item '1.  A:')"
LOCATION_ROW_13="$(menu_item '2.  B:')"
LOCATION_ROW_14="$(menu_item '3.  C:\PAF\DATA')"
LOCATION_ROW_15="$(menu_item '4.  Other')"
LOCATION_ROW_16="$(menu_item '0.  Return to System')"
LOCATION_ROW_17="$(shade 19)╚$(rule 7)${MENU_FOOTER}$(rule 7)╝$(shade 22)"

# location_menu_shown: true when one look at the pane finds the title
# screen with the location menu over it, every row checked; else MISMATCH
# tells the first row that differs.
location_menu_shown() {
  screen=$(e2e_screen)
  MISMATCH=""
  for row in 1 2 3 4 5 9 10 18 19 23 24; do
    [ "$(screen_row "$row")" = "$(shade 80)" ] ||
      { MISMATCH="row $row is not shaded"; return 1; }
  done
  [ "$(screen_row 6)" = "$TITLE_ROW_6" ] ||
    { MISMATCH="row 6 is not the title"; return 1; }
  [ "$(screen_row 7)" = "$TITLE_ROW_7" ] ||
    { MISMATCH="row 7 is not the title"; return 1; }
  [ "$(screen_row 8)" = "$TITLE_ROW_8" ] ||
    { MISMATCH="row 8 is not the title"; return 1; }
  for row in 11 12 13 14 15 16 17; do
    expected=""
    eval "expected=\$LOCATION_ROW_$row"
    [ "$(screen_row "$row")" = "$expected" ] ||
      { MISMATCH="row $row is not '$expected'"; return 1; }
  done
  screen_row 20 | grep -q 'registered trademarks' ||
    { MISMATCH="row 20 is not the trademark notice"; return 1; }
  [ -z "$(screen_row 25)" ] || { MISMATCH="row 25 is not blank"; return 1; }
}
screen_row() { printf '%s\n' "$screen" | sed -n "${1}p"; }

# e2e_expect_location_menu: the title screen with the location menu over
# it, every row checked. The program may still be drawing it when it first
# shows (after a start or a resize): the rows are looked at again until all
# are right at once.
e2e_expect_location_menu() {
  MISMATCH="the pane was never looked at"
  e2e_until "$E2E_TIMEOUT" location_menu_shown || e2e_fail "$MISMATCH"
}
