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

# e2e_expect_location_menu: the title screen with the location menu over
# it, every row checked.
e2e_expect_location_menu() {
  e2e_wait_row 11 "$LOCATION_ROW_11"
  for row in 1 2 3 4 5 9 10 18 19 23 24; do
    [ "$(e2e_row "$row")" = "$(shade 80)" ] || e2e_fail "row $row is not shaded"
  done
  [ "$(e2e_row 6)" = "$TITLE_ROW_6" ] || e2e_fail "row 6 is not the title"
  [ "$(e2e_row 7)" = "$TITLE_ROW_7" ] || e2e_fail "row 7 is not the title"
  [ "$(e2e_row 8)" = "$TITLE_ROW_8" ] || e2e_fail "row 8 is not the title"
  for row in 12 13 14 15 16 17; do
    expected=""
    eval "expected=\$LOCATION_ROW_$row"
    [ "$(e2e_row "$row")" = "$expected" ] ||
      e2e_fail "row $row is not '$expected'"
  done
  e2e_row 20 | grep -q 'registered trademarks' ||
    e2e_fail "row 20 is not the trademark notice"
  [ -z "$(e2e_row 25)" ] || e2e_fail "row 25 is not blank"
}
