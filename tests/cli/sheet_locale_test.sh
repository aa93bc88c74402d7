#!/bin/sh
# SPDX-License-Identifier: MIT
# Which bytes linden-sheet writes to a file or a pipe, as the locale, the
# printer and --format choose them: UTF-8 where the locale's character set
# is UTF-8, else code page 437; --printer keeps the printer's bytes; a
# format given counts over both; the research plan is UTF-8 in any locale.
# A Latin-1 locale is made with localedef where the system has none.
# Usage: sheet_locale_test.sh SAMPLE_DIR LINDEN_SHEET
set -u
sample=$(cd "$1" && pwd)
sheet=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/linden-sheet-locale.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# The Latin-1 locale: the system's, else one made here.
latin1=
for name in de_CH.ISO-8859-1 de_CH.iso88591 en_US.ISO-8859-1 en_US.iso88591; do
  if [ "$(LC_ALL=$name locale charmap 2>/dev/null)" = ISO-8859-1 ]; then
    latin1=$name
    break
  fi
done
if [ -z "$latin1" ] && command -v localedef >/dev/null &&
  mkdir "$work/locales" &&
  localedef -i de_CH -f ISO-8859-1 "$work/locales/de_CH.ISO-8859-1" \
    >/dev/null 2>&1; then
  export LOCPATH="$work/locales"
  latin1=de_CH.ISO-8859-1
fi
utf8=C.UTF-8
[ "$(LC_ALL=$utf8 locale charmap 2>/dev/null)" = UTF-8 ] || utf8=

# Each row: LOCALE | ARGUMENTS | THE SAME BYTES AS, in the C locale
#   LOCALE is utf8, C or latin1 (a row whose locale is missing is skipped).
table() {
  cat <<'EOF2'
utf8   |                      | --format utf8
C      |                      | --format cp437
latin1 |                      | --format cp437
utf8   | --printer            | --printer --format cp437
latin1 | --printer            | --printer --format cp437
utf8   | --format cp437       | --format cp437
C      | --format utf8        | --format utf8
latin1 | --utf8               | --format utf8
C      | --printer --utf8     | --printer --format utf8
utf8   | --gaps               | --gaps
latin1 | --gaps --format csv  | --gaps --format csv
EOF2
}

skipped=0
table | while IFS='|' read -r locale arguments reference; do
  locale=$(echo "$locale" | tr -d ' ')
  case $locale in
    utf8) name=$utf8 ;;
    latin1) name=$latin1 ;;
    *) name=$locale ;;
  esac
  if [ -z "$name" ]; then
    echo "skipped: no $locale locale on this system for '$arguments'"
    continue
  fi
  # shellcheck disable=SC2086
  LC_ALL=$name "$sheet" $arguments "$sample" 1 >"$work/got" 2>"$work/err" ||
    echo "FAIL: $locale $arguments: $(cat "$work/err")"
  # shellcheck disable=SC2086
  LC_ALL=C "$sheet" $reference "$sample" 1 >"$work/want" 2>&1
  cmp -s "$work/got" "$work/want" ||
    echo "FAIL: $locale '$arguments' is not what '$reference' writes"
done >"$work/results"
grep . "$work/results"
failures=$((failures + $(grep -c '^FAIL' "$work/results")))

# The two forms are told apart by the sample's Zürich (and the plan is
# UTF-8).
LC_ALL=C "$sheet" --format utf8 "$sample" 1 | grep -q 'Zürich' ||
  fail "--format utf8 has no Zürich"
LC_ALL=C "$sheet" --gaps "$sample" 1 | iconv -f UTF-8 -t UTF-8 >/dev/null ||
  fail "the plan in the C locale is no UTF-8"
LC_ALL=C "$sheet" "$sample" 1 | grep -q 'Zürich' &&
  fail "the C locale gave UTF-8"

# --help names the default the locale gives.
LC_ALL=C "$sheet" --help | grep -q "here: cp437" ||
  fail "--help in the C locale: $(LC_ALL=C "$sheet" --help | tail -2)"
if [ -n "$utf8" ]; then
  LC_ALL=$utf8 "$sheet" --help | grep -q "here: utf8" ||
    fail "--help in $utf8: $(LC_ALL=$utf8 "$sheet" --help | tail -2)"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "sheet locale: all passed"
