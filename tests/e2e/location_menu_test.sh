#!/bin/sh
# SPDX-License-Identifier: MIT
# The program's first screen: the title screen with the location menu box
# at rows 11-17, columns 20-58, in the PC colours on a 16-colour and an
# 8-colour terminal, in any locale; "0.  Return to System" ends the run
# cleanly.
# Usage: location_menu_test.sh PROGRAM
set -u
. "$(dirname "$0")/lib.sh"
. "$E2E_DIR/screens.sh"
e2e_init "$1"

ESC=$(printf '\033')

# The colours as tmux keeps them: the yellow (14) title, the yellow frame
# on light grey (7), the first item highlighted bright white (15) on black.
# A 16-colour terminal shows bright colours as such, an 8-colour one as
# bold.
# check_colours YELLOW WHITE: the escape sequences of the two.
check_colours() {
  coloured=$(tmx capture-pane -p -e -t e2e)
  row6=$(printf '%s\n' "$coloured" | sed -n 6p)
  row11=$(printf '%s\n' "$coloured" | sed -n 11p)
  row12=$(printf '%s\n' "$coloured" | sed -n 12p)
  case "$row6" in
    *"$1 * Linden * "*) ;;
    *) e2e_fail "the title is not yellow: $(echo "$row6" | cat -v)" ;;
  esac
  case "$row11" in
    *"$1${ESC}[47m╔ Where"*) ;;
    *) e2e_fail "the frame is not yellow on grey: $(echo "$row11" | cat -v)" ;;
  esac
  case "$row12" in
    *"$2${ESC}[40m1.  A:   "*) ;;
    *) e2e_fail "item 1 is not white on black: $(echo "$row12" | cat -v)" ;;
  esac
}

for case in "tmux-256color ${ESC}[93m ${ESC}[97m" \
  "screen ${ESC}[1m${ESC}[33m ${ESC}[1m${ESC}[37m"; do
  # shellcheck disable=SC2086
  set -- $case
  e2e_start 80 25 env TERM="$1" "$LINDEN"
  e2e_expect_location_menu
  check_colours "$2" "$3"
  e2e_keys 0
  e2e_expect_end 0
done

# Without a UTF-8 locale the program still draws its characters.
for locale in "LC_ALL=C" "LANG=" "LANG=xx_XX.ISO-8859-1"; do
  e2e_start 80 25 env -u LC_ALL -u LC_CTYPE "$locale" "$LINDEN"
  e2e_expect_location_menu
  e2e_keys 0
  e2e_expect_end 0
done
echo "location menu: all passed"
