#!/bin/sh
# SPDX-License-Identifier: MIT
# Ctrl-C, SIGTERM, SIGHUP and a closed terminal end the program with the
# terminal restored while it prints: while the print command has the
# worksheet (no key is being read then) and while the printer message waits
# for the printer to be fixed. The print command never outlives the
# program: its whole process group is gone when the program has ended, also
# when it ignores SIGTERM, and also what a command that exited left running.
# Usage: print_interrupt_test.sh PROGRAM SAMPLE_DATABASE_DIRECTORY
set -u
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
sample=$2
[ -f "$sample/NAME2.DAT" ] || e2e_fail "no sample database in $sample"

# print_worksheet: from the output menu to the worksheet of RIN 2 on the
# printer.
print_worksheet() {
  e2e_output printer
  e2e_rin 2
}

# Print commands that take the worksheet and then do not finish, the shell
# waiting for its sleep as in `sh -c 'sleep 1001'`; each tells its process
# group (the shell's process id) so that the test can look for it. The
# stubborn one ignores the signals that end a run.
printf 'printer = command echo $$ >%s/printer.pid; sleep 600; :\n' \
  "$WORK" >"$WORK/slow.conf"
printf '%s%s/printer.pid; sleep 600; :\n' \
  'printer = command trap "" TERM HUP INT; echo $$ >' "$WORK" \
  >"$WORK/stubborn.conf"
# A print command that prints and exits, leaving a process behind.
printf 'printer = command sleep 600 & echo $! >%s/printer.pid; %s\n' \
  "$WORK" 'cat >/dev/null' >"$WORK/leaves.conf"
printf 'printer = device %s/no-such-port\n' "$WORK" >"$WORK/off.conf"

# A test that failed leaves nothing running either.
end_print_command() {
  if [ -s "$WORK/printer.pid" ]; then
    kill -s KILL -- "-$(cat "$WORK/printer.pid")" 2>/dev/null
    kill -s KILL "$(cat "$WORK/printer.pid")" 2>/dev/null
    rm -f "$WORK/printer.pid"
  fi
}
trap 'end_print_command; e2e_cleanup' EXIT

# stop HOW: a key typed ("C-c"), a signal sent to the program, or the
# terminal closed ("close").
stop() {
  case "$1" in
    C-*) e2e_keys "$1" ;;
    close) tmx kill-session -t e2e ;;
    *) kill -s "$1" "$(e2e_pid)" ;;
  esac
}

# expect_stopped HOW STATUS: the program ended with the status, and gave
# the terminal back where there still is one.
expect_stopped() {
  if [ "$1" != close ]; then
    e2e_expect_end "$2"
    return
  fi
  e2e_until "$E2E_TIMEOUT" has_status ||
    e2e_fail "the program went on after its terminal had gone"
  case "$(cat "$WORK/status")" in
    "status=$2 "*) ;;
    *) e2e_fail "a closed terminal ended with $(cat "$WORK/status")" ;;
  esac
}

group_gone() { ! kill -s 0 -- "-$1" 2>/dev/null; }
process_gone() { ! kill -s 0 "$1" 2>/dev/null; }

# expect_print_command_gone: nothing of the print command is left.
expect_print_command_gone() {
  pid=$(cat "$WORK/printer.pid")
  e2e_until "$E2E_TIMEOUT" group_gone "$pid" ||
    e2e_fail "the print command's process group $pid outlived the program"
  e2e_until "$E2E_TIMEOUT" process_gone "$pid" ||
    e2e_fail "the print command's process $pid outlived the program"
  rm -f "$WORK/printer.pid"
}

for case in "C-c 130 slow" "TERM 143 slow" "HUP 129 stubborn" \
  "close 129 stubborn"; do
  # shellcheck disable=SC2086
  set -- $case
  e2e_start 80 25 env LINDEN_CONFIG="$WORK/$3.conf" "$LINDEN" "$sample"
  print_worksheet
  e2e_until "$E2E_TIMEOUT" test -s "$WORK/printer.pid" ||
    e2e_fail "the print command did not start"
  group_gone "$(cat "$WORK/printer.pid")" &&
    e2e_fail "the print command is not in a process group of its own"
  stop "$1"
  expect_stopped "$1" "$2"
  expect_print_command_gone

  e2e_start 80 25 env LINDEN_CONFIG="$WORK/off.conf" "$LINDEN" "$sample"
  print_worksheet
  e2e_wait_text "The printer is not on.  Turn it on and hit any key"
  stop "$1"
  expect_stopped "$1" "$2"
done

# Through the menus: what the command left running is gone at the end.
e2e_start 80 25 env LINDEN_CONFIG="$WORK/leaves.conf" "$LINDEN" "$sample"
print_worksheet
e2e_wait_text "Hit <Enter>"
e2e_keys Enter
e2e_wait_text "Identify Starting Individual"
e2e_keys 0
e2e_expect_end 0
expect_print_command_gone
echo "print interrupt: all passed"
