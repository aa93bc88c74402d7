#!/bin/bash
# SPDX-License-Identifier: MIT
# The bash completion: what it offers for options, their values and the
# operands of each program, without bash-completion itself; then, for
# every program given, that it offers the long options of its --help and,
# for each option with a fixed set of values, the values the program takes
# (in each of its modes), all of them named in --help.
# Usage: completion_test.sh COMPLETION_SCRIPT SAMPLE_DIR PROGRAM...
set -u
script=$1
sample=$2
shift 2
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
offers linden-sheet --gaps --format = :: csv text
offers linden-sheet --gaps --all db --format c :: csv
offers linden-sheet -- --gaps --format = :: cp437 pdf utf8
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

# completed WORDS...: what the completion offers for the last word, sorted,
# one a line.
completed() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMPREPLY=()
  _linden_complete
  printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort
}

# try PROGRAM MODE OPTION VALUE: runs PROGRAM with OPTION=VALUE in MODE
# (an option or nothing) as far as its usage check; prints its status.
try() {
  local program=$1 mode=$2 option=$3 value=$4
  case ${program##*/} in
    linden-sheet)
      "$program" $mode "$option=$value" -o "$work/out" "$sample" 1 ;;
    linden-import)
      "$program" $mode "$option=$value" "$work/none.ged" "$work/import" ;;
    linden-export)
      "$program" -q $mode "$option=$value" -o "$work/out.ged" "$sample" ;;
    *)
      "$program" $mode "$option=$value" "$work/none" "$work/none" ;;
  esac >/dev/null 2>"$work/error" </dev/null
  echo $?
}

# The modes in which an option's values differ.
modes_of() {
  case ${1##*/} in
    linden-sheet) printf '%s\n' "" --gaps ;;
    *) echo "" ;;
  esac
}

for program in "$@"; do
  name=${program##*/}
  "$program" --help >"$work/help" 2>&1 || {
    echo "FAIL: $name --help"
    failures=$((failures + 1))
    continue
  }
  # --help's long options, with "=" where they take a value.
  grep -o -- '--[a-z][a-z0-9-]*=\?' "$work/help" | sed 's/=$//' |
    LC_ALL=C sort -u >"$work/long"
  while read -r option; do
    if grep -q -- "$option=" "$work/help"; then echo "$option="; else echo "$option"; fi
  done <"$work/long" >"$work/expected"
  completed "$name" -- >"$work/offered"
  if ! cmp -s "$work/expected" "$work/offered"; then
    echo "FAIL: $name: the completion's options differ from --help's:"
    diff "$work/expected" "$work/offered"
    failures=$((failures + 1))
  fi

  # Each option with a value: a refused value makes the program name the
  # values it knows; the completion offers those it takes in each mode.
  for option in $(grep '=$' "$work/expected" | sed 's/=$//'); do
    try "$program" "" "$option" zz-not-a-value >/dev/null
    known=$(sed -n "s/.*($option takes \(.*\))\$/\1/p" "$work/error" |
      sed 's/,\| or / /g')
    if [[ -z $known ]]; then
      # A free value: a file.
      completed "$name" "$option" = "da" >"$work/offered"
      [[ $(cat "$work/offered") == dance.ged ]] || {
        echo "FAIL: $name $option= offers '$(cat "$work/offered")', not files"
        failures=$((failures + 1))
      }
      continue
    fi
    while read -r mode; do
      for value in $known; do
        [[ $(try "$program" "$mode" "$option" "$value") != 2 ]] && echo "$value"
      done | LC_ALL=C sort >"$work/taken"
      completed "$name" $mode "$option" = "" >"$work/offered"
      if ! cmp -s "$work/taken" "$work/offered"; then
        echo "FAIL: '$name $mode $option=' offers $(echo $(cat "$work/offered")), the program takes $(echo $(cat "$work/taken"))"
        failures=$((failures + 1))
      fi
      for value in $(cat "$work/taken"); do
        grep -qw -- "$value" "$work/help" || {
          echo "FAIL: $name --help does not name $option's value $value"
          failures=$((failures + 1))
        }
      done
    done < <(modes_of "$program")
  done
done

if ((failures > 0)); then
  echo "$failures failed"
  exit 1
fi
echo "completion: all passed"
