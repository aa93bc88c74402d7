#!/bin/sh
# SPDX-License-Identifier: MIT
# The manual pages: groff -ww (and man --warnings, where man is installed)
# format each without a warning, and each program's page and its bash
# completion know every option its --help names.
# Usage: man_pages_test.sh SOURCE_DIR PROGRAM...
set -u
source=$(cd "$1" && pwd)
shift
work=$(mktemp -d "${TMPDIR:-/tmp}/linden-man.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

if ! command -v groff >/dev/null 2>&1; then
  echo "groff is not installed (Debian's groff-base); skipped"
  exit 77
fi

pages=0
for page in "$source"/man/*.[1-8]; do
  pages=$((pages + 1))
  name=$(basename "$page")
  LC_ALL=C.UTF-8 groff -ww -man -Tutf8 -z "$page" >"$work/out" 2>&1 ||
    fail "groff failed on $name"
  [ -s "$work/out" ] && fail "groff -ww on $name: $(cat "$work/out")"
  if command -v man >/dev/null 2>&1; then
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" \
      >/dev/null 2>"$work/out" || fail "man -l failed on $name"
    [ -s "$work/out" ] && fail "man --warnings -l $name: $(cat "$work/out")"
  fi
done
[ "$pages" = 7 ] || fail "$pages pages, not 7"

# options_of PROGRAM: the long options its --help names, one a line.
options_of() {
  "$1" --help | grep -oE -- '--[a-z][a-z0-9-]*' | LC_ALL=C sort -u
}

for program in "$@"; do
  name=$(basename "$program")
  page="$source/man/$name.1"
  [ -f "$page" ] || { fail "no page for $name"; continue; }
  # The page as text, on long lines without hyphenation.
  LC_ALL=C groff -man -Tascii -rLL=300n -rHY=0 -P-c -P-b -P-u "$page" \
    2>/dev/null >"$work/page"
  # What the completion offers after "NAME --".
  bash -c '. "$1"; COMP_WORDS=("$2" --); COMP_CWORD=1; _linden_complete
    printf "%s\n" "${COMPREPLY[@]}"' sh "$source/completions/linden.bash" \
    "$name" | sed 's/=$//' | LC_ALL=C sort -u >"$work/completed"
  options=$(options_of "$program")
  [ -n "$options" ] || fail "$name --help names no option"
  for option in $options; do
    grep -qF -- "$option" "$work/page" || fail "$name.1 lacks $option"
    grep -qx -- "$option" "$work/completed" ||
      fail "the completion of $name lacks $option"
  done
  for option in $(cat "$work/completed"); do
    echo "$options" | grep -qx -- "$option" ||
      fail "the completion of $name offers $option, which --help lacks"
  done
done

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "man pages: all passed"
