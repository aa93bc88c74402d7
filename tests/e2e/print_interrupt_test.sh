#!/bin/sh
# Ctrl-C and SIGTERM end the program with the terminal restored while it
# prints: while the print command has the worksheet (no key is being read
# then) and while the printer message waits for the printer to be fixed.
# Usage: print_interrupt_test.sh PROGRAM SAMPLE_DATABASE_DIRECTORY
set -u
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
sample=$2
[ -f "$sample/NAME2.DAT" ] || e2e_fail "no sample database in $sample"

# print_worksheet: from the output menu to the worksheet of RIN 2 on the
# printer.
print_worksheet() {
  e2e_wait_text "What is the location of the output?"
  e2e_keys 2
  e2e_wait_text "Output to the printer will be:"
  e2e_keys 0
  e2e_wait_text "Identify Starting Individual"
  e2e_keys 1
  e2e_wait_text "Which RIN?"
  e2e_keys 2 Enter
  e2e_wait_text "Is this the individual? (Y/N)"
  e2e_keys y
}

# A print command that takes the worksheet and then does not finish; it
# tells its process id so that the test can end it.
printf 'printer = command echo $$ >%s/printer.pid; exec sleep 600\n' \
  "$WORK" >"$WORK/slow.conf"
printf 'printer = device %s/no-such-port\n' "$WORK" >"$WORK/off.conf"

end_print_command() {
  if [ -s "$WORK/printer.pid" ]; then
    kill "$(cat "$WORK/printer.pid")" 2>/dev/null
    rm -f "$WORK/printer.pid"
  fi
}
trap 'end_print_command; e2e_cleanup' EXIT

for case in "C-c 130" "TERM 143"; do
  # shellcheck disable=SC2086
  set -- $case
  e2e_start 80 25 env LINDEN_CONFIG="$WORK/slow.conf" "$LINDEN" "$sample"
  print_worksheet
  e2e_until "$E2E_TIMEOUT" test -s "$WORK/printer.pid" ||
    e2e_fail "the print command did not start"
  if [ "$1" = C-c ]; then e2e_keys C-c; else kill -s "$1" "$(e2e_pid)"; fi
  e2e_expect_end "$2"
  end_print_command

  e2e_start 80 25 env LINDEN_CONFIG="$WORK/off.conf" "$LINDEN" "$sample"
  print_worksheet
  e2e_wait_text "The printer is not on.  Turn it on and hit any key"
  if [ "$1" = C-c ]; then e2e_keys C-c; else kill -s "$1" "$(e2e_pid)"; fi
  e2e_expect_end "$2"
done
echo "print interrupt: all passed"
