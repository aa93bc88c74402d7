#!/bin/sh
# SPDX-License-Identifier: MIT
# The options answered without a terminal, the options refused, and the
# refusal to run when standard output is not a terminal.
# Usage: options_test.sh PROGRAM VERSION
set -u
linden=$1
version=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/linden-e2e.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# run ARGUMENT...: the program's status, stdout and stderr into $work.
run() {
  "$linden" "$@" >"$work/out" 2>"$work/err" </dev/null
  status=$?
}

run --help
[ "$status" = 0 ] || fail "--help ended with $status"
grep -q '^Usage: linden \[DIRECTORY\]$' "$work/out" || fail "--help: no usage"
grep -q 'Personal Ancestral File' "$work/out" || fail "--help: no description"
grep -q 'LINDEN.CFG' "$work/out" || fail "--help: no word of LINDEN.CFG"
grep -q 'linden.conf' "$work/out" ||
  fail "--help: no word of where the platform configuration lives"
[ -s "$work/err" ] && fail "--help wrote to stderr: $(cat "$work/err")"

run --version
[ "$status" = 0 ] || fail "--version ended with $status"
[ "$(cat "$work/out")" = "linden $version" ] ||
  fail "--version printed '$(cat "$work/out")', not 'linden $version'"

# Options the program does not take: status 2, a message, no output.
for arguments in "--frobnicate" "--help extra" "C:\\PAF --version" \
  "--HELP"; do
  # shellcheck disable=SC2086
  run $arguments
  [ "$status" = 2 ] || fail "'$arguments' ended with $status, not 2"
  [ -s "$work/out" ] && fail "'$arguments' wrote to stdout"
  grep -q '^linden: ' "$work/err" || fail "'$arguments': no message"
  grep -q "linden --help" "$work/err" || fail "'$arguments': no hint"
done

# Standard output (and input) not a terminal: one line on stderr, status
# 2, and not one byte of terminal control written anywhere.
for arguments in "" "C:\\PAF\\DATA"; do
  # shellcheck disable=SC2086
  run $arguments
  [ "$status" = 2 ] || fail "without a terminal '$arguments' ended $status"
  [ -s "$work/out" ] &&
    fail "without a terminal stdout got: $(od -c "$work/out")"
  [ "$(wc -l <"$work/err")" = 1 ] || fail "not one line: $(cat "$work/err")"
  grep -q '^linden: .*terminal' "$work/err" ||
    fail "the message does not say why: $(cat "$work/err")"
done

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "options: all passed"
