#!/bin/bash
# The bash completion: what it offers for options, their values and the
# operands of each program, without bash-completion itself.
# Usage: completion_test.sh COMPLETION_SCRIPT
set -u
script=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/linden-completion.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir db dbx
touch dance.ged
. "$script"
failures=0

# offers WORDS... :: EXPECTED: completes the last word of the line.
offers() {
  local words=() expected
  while [[ $1 != :: ]]; do
    words+=("$1")
    shift
  done
  shift
  expected="$*"
  COMP_WORDS=("${words[@]}")
  COMP_CWORD=$((${#words[@]} - 1))
  COMPREPLY=()
  _linden_complete
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' ')
  got=${got% }
  if [[ $got != "$expected" ]]; then
    echo "FAIL: '${words[*]}' offers '$got', not '$expected'"
    failures=$((failures + 1))
  fi
}

offers linden-sheet --o :: --output=
offers linden-sheet --no :: --no-notes --notes
offers linden-sheet d :: db dbx
offers linden-sheet --all d :: db dbx
offers linden-sheet db "" ::
offers linden-sheet --output d :: dance.ged db dbx
offers linden-sheet --output = da :: dance.ged
offers linden-sheet --output = :: dance.ged db dbx
offers linden-sheet -o da :: dance.ged
offers linden-sheet --output x.txt d :: db dbx
offers linden-sheet --f :: --format=
offers linden-sheet --format = :: cp437 pdf utf8
offers linden-sheet --format u :: utf8
offers linden-sheet --format pdf d :: db dbx
offers linden-import --charset = UTF :: UTF-16BE UTF-16LE UTF-8
offers linden-import --charset UTF-8 da :: dance.ged
offers linden-import da :: dance.ged
offers linden-import dance.ged d :: db dbx
offers linden-import -- --v ::
offers linden-import --v :: --verbose --version
offers linden-export --gedcom = :: 5.5.1 7.0
offers linden-export --charset a :: ansel
offers linden-export -o da :: dance.ged
offers linden-export --q :: --quiet
offers linden-export d :: db dbx
offers linden-mkdb --force dance.ged dbx :: dbx
offers linden-gendb dbx "" ::
offers linden dbx d :: db dbx
offers linden --ver :: --version
offers linden-nothing d ::

if ((failures > 0)); then
  echo "$failures failed"
  exit 1
fi
echo "completion: all passed"
