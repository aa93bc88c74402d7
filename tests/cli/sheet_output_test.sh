#!/bin/sh
# SPDX-License-Identifier: MIT
# linden-sheet's failures from outside: each message names the file and the
# system's reason, and --output's old file survives a failed run and the
# signals that end one (SIGTERM, SIGINT, SIGHUP), with nothing left beside
# it.
# Usage: sheet_output_test.sh SAMPLE_DIR LINDEN_SHEET LINDEN_GENDB SANITIZED
#   SANITIZED is 1 for a build under the sanitizers (no memory limit then).
set -u
sample=$(cd "$1" && pwd)
sheet=$2
gendb=$3
sanitized=$4
work=$(mktemp -d "${TMPDIR:-/tmp}/linden-sheet-output.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Only the names given are in the folder: no temporary file is left.
only() {
  folder=$1
  shift
  [ "$(ls -A "$folder" | tr '\n' ' ')" = "$* " ] ||
    fail "$folder holds $(ls -A "$folder" | tr '\n' ' '), not $*"
}

# A missing file of the database: its path and why, beside the number.
mkdir "$work/no-notes" && cp "$sample"/*.DAT "$work/no-notes/" &&
  rm "$work/no-notes/NOTES2.DAT" || fail "cannot copy the sample"
"$sheet" "$work/no-notes" 1 >/dev/null 2>"$work/err"
[ $? = 1 ] || fail "no NOTES2.DAT: status not 1"
grep -qx "  $work/no-notes/NOTES2.DAT: No such file or directory" \
  "$work/err" || fail "no NOTES2.DAT: $(cat "$work/err")"
# and the run it stopped leaves --output's old file as it was.
mkdir "$work/stopped" && echo old >"$work/stopped/out.txt"
"$sheet" -o "$work/stopped/out.txt" "$work/no-notes" 1 2>/dev/null
[ "$(cat "$work/stopped/out.txt")" = old ] ||
  fail "no NOTES2.DAT: the old --output was changed"
only "$work/stopped" out.txt

# A full disk: a device is written directly and named.
if [ -w /dev/full ]; then
  "$sheet" -o /dev/full "$sample" 1 2>"$work/err"
  [ $? = 1 ] || fail "/dev/full: status not 1"
  grep -qx 'linden-sheet: cannot write the worksheets to /dev/full: No space left on device' \
    "$work/err" || fail "/dev/full: $(cat "$work/err")"
else
  echo "skipped: /dev/full is missing"
fi

# A file past the size limit, for the worksheets and the plan: the old file
# stays as it was.
mkdir "$work/limit"
for what in worksheets plan; do
  echo old >"$work/limit/out.txt"
  option=
  [ $what = plan ] && option=--gaps
  (
    ulimit -f 1
    exec "$sheet" $option -o "$work/limit/out.txt" --all "$sample" \
      2>"$work/err"
  )
  [ $? = 1 ] || fail "ulimit -f, $what: status not 1"
  grep -qx "linden-sheet: cannot write the $what to $work/limit/out.txt: File too large" \
    "$work/err" || fail "ulimit -f, $what: $(cat "$work/err")"
  [ "$(cat "$work/limit/out.txt")" = old ] ||
    fail "ulimit -f, $what: the old file was changed"
  only "$work/limit" out.txt
done

# A run that succeeds replaces the file, through a link to it too.
echo old >"$work/limit/real.txt" && ln -s real.txt "$work/limit/link.txt"
"$sheet" -o "$work/limit/link.txt" "$sample" 1 2>"$work/err" ||
  fail "through a link: $(cat "$work/err")"
grep -q 'Worksheet for Johann Friedrich WEBER' "$work/limit/real.txt" ||
  fail "through a link: the file it leads to was not written"
[ -L "$work/limit/link.txt" ] || fail "through a link: the link was replaced"

# A signal during a long PDF run: the old file stays, the new one goes.
"$gendb" "$work/big" 6000 >/dev/null || fail "no big database"
mkdir "$work/signal"
for signal in TERM INT HUP; do
  echo old >"$work/signal/out.pdf"
  # A background job of a shell ignores SIGINT unless told otherwise.
  env --default-signal="$signal" "$sheet" --format pdf --all -q \
    -o "$work/signal/out.pdf" "$work/big" 2>"$work/err" &
  pid=$!
  tries=0
  until ls -A "$work/signal" | grep -q '^\.out\.pdf\.'; do
    tries=$((tries + 1))
    [ $tries -gt 400 ] && break
    sleep 0.02
  done
  kill -s "$signal" $pid
  wait $pid
  status=$?
  [ "$status" -gt 128 ] || fail "SIG$signal: status $status"
  [ "$(cat "$work/signal/out.pdf")" = old ] ||
    fail "SIG$signal: the old file was changed"
  only "$work/signal" out.pdf
done

# Memory that runs out: never an abort. Either the plan is written whole,
# or the run says so and the old file stays (64 MB of address space, below
# what the plan of the big database needed as it was first made).
if [ "$sanitized" = 1 ]; then
  echo "skipped under the sanitizers: the memory limit"
else
  "$gendb" "$work/largest" 32767 >/dev/null || fail "no largest database"
  mkdir "$work/memory" && echo old >"$work/memory/plan.txt"
  (
    ulimit -v 64000
    exec "$sheet" --gaps --all -o "$work/memory/plan.txt" "$work/largest" \
      2>"$work/err"
  )
  status=$?
  case $status in
    0) grep -q '^Research plan: ' "$work/memory/plan.txt" ||
      fail "out of memory: status 0 without the plan" ;;
    1) grep -qx "linden-sheet: cannot write the plan to $work/memory/plan.txt: Cannot allocate memory" \
      "$work/err" || fail "out of memory: $(cat "$work/err")"
      [ "$(cat "$work/memory/plan.txt")" = old ] ||
        fail "out of memory: the old file was changed" ;;
    *) fail "out of memory: status $status: $(cat "$work/err")" ;;
  esac
  only "$work/memory" plan.txt
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "sheet output: all passed"
