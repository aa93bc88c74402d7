#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs the program in a test pane. Marks the screen before it starts,
# records its process id, then its exit status and whether the terminal
# modes came back as they were, and keeps the pane open for the test.
# Usage: wrap.sh WORKDIR COMMAND [ARGUMENT...]
work=$1
shift
# Ctrl-C reaches the whole foreground group, a closed pane hangs up the
# whole session: the wrapper outlives both to record the status.
trap : INT HUP
printf 'BEFORE-LINDEN\n'
modes=$(stty -g)
sh -c 'echo $$ > "$0/pid"; exec "$@"' "$work" "$@"
status=$?
if [ "$(stty -g)" = "$modes" ]; then tty=restored; else tty=changed; fi
printf 'AFTER-LINDEN\n'
printf 'status=%s tty=%s\n' "$status" "$tty" > "$work/status.new"
mv "$work/status.new" "$work/status"
# Keep the pane for the test to read, unless the terminal is gone; the
# test's tmux server ends the sleep.
if stty -g >/dev/null 2>&1; then exec sleep 600; fi
