#!/bin/sh
# SPDX-License-Identifier: MIT
# The command line names the database directory as one text: all words
# joined with single blanks, leading blanks dropped, letters in capitals
# (found again without regard to case), host UTF-8 names in the program's
# own characters. With it the location menu is skipped.
# Usage: command_line_test.sh PROGRAM SAMPLE_DATABASE_DIRECTORY
set -u
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
sample=$2
[ -f "$sample/NAME2.DAT" ] || e2e_fail "no sample database in $sample"

mkdir "$WORK/my sample" "$WORK/Zürich" || e2e_fail "no test directories"
cp "$sample"/*.DAT "$WORK/my sample/" || e2e_fail "cannot copy the sample"
cp "$sample"/*.DAT "$WORK/Zürich/" || e2e_fail "cannot copy the sample"

# accepted ARGUMENT...: the program goes straight to the output menu.
accepted() {
  e2e_start 80 25 "$LINDEN" "$@"
  e2e_wait_text "What is the location of the output?"
  shows_text "Where is the PAF database located?" &&
    e2e_fail "the location menu was shown for: $*"
  e2e_keys 0
  e2e_expect_end 0
}

accepted "$sample"
accepted "   $sample"
accepted "$WORK/my" "sample"
accepted "$WORK/zürich"

# A platform configuration that cannot be read is told on the shell's
# screen, and the run goes on without it.
e2e_start 80 25 env LINDEN_CONFIG="$WORK/none.conf" "$LINDEN" "$sample"
e2e_wait_text "What is the location of the output?"
e2e_keys 0
e2e_expect_modes_back 0
message="linden: $WORK/none.conf: cannot be read: No such file or directory"
tmx capture-pane -p -J -t e2e | grep -qF "$message" ||
  e2e_fail "the problem with the configuration was not told"

# A directory that is not there: the message, then the location menu.
e2e_start 80 25 "$LINDEN" "$WORK/no such directory"
e2e_wait_text "The directory you have selected does not exist."
e2e_keys x
e2e_wait_text "Where is the PAF database located?"
e2e_keys 0
e2e_expect_end 0
echo "command line: all passed"
