#!/bin/sh
# SPDX-License-Identifier: MIT
# A terminal smaller than 80 x 25 gets a message instead of the screen, and
# keys typed meanwhile are not taken; once it is large enough the screen is
# drawn whole again, and any later resize redraws it.
# Usage: resize_test.sh PROGRAM
set -u
. "$(dirname "$0")/lib.sh"
. "$E2E_DIR/screens.sh"
e2e_init "$1"

e2e_start 60 20 "$LINDEN"
e2e_wait_joined "Linden needs a terminal of at least 80 x 25 characters;\
 this one is 60 x 20. Enlarge the window."
e2e_resize 80 25
e2e_expect_location_menu

# Too narrow by one column: the message again. "0" would end the program
# if it reached the menu. It is read before the next resize: a key still
# unread at a resize comes after it, and might reach the menu.
e2e_resize 79 25
e2e_wait_joined "this one is 79 x 25. Enlarge the window."
e2e_type_read 0
e2e_resize 80 24
e2e_wait_joined "this one is 80 x 24. Enlarge the window."
e2e_resize 100 30
e2e_expect_location_menu
has_status && e2e_fail "a key typed on the message reached the program"

# Larger than needed: the screen stays at the top left.
[ "$(e2e_row 26)" = "" ] || e2e_fail "row 26 is not blank"
e2e_resize 80 25
e2e_expect_location_menu
e2e_keys 0
e2e_expect_modes_back 0
echo "resize: all passed"
