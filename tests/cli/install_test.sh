#!/bin/sh
# SPDX-License-Identifier: MIT
# `cmake --install` into a temporary DESTDIR under another prefix: the
# programs, the manual pages, the documents, the sample database and the
# completions land in their GNU places below the prefix, nothing else is
# installed, and the installed programs work on the installed sample. The
# copyright file holds the licence, and the changelog is CHANGELOG.md in
# Debian's form with the programs' version.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -u
build=$1
source=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/linden-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

prefix=/opt/linden-test
DESTDIR="$work/root" cmake --install "$build" --prefix "$prefix" \
  >"$work/log" 2>&1 || {
  cat "$work/log"
  fail "cmake --install failed"
}
root="$work/root$prefix"
[ -d "$root" ] || { echo "FAIL: nothing installed under the prefix"; exit 1; }
[ "$(ls "$work/root")" = "opt" ] ||
  fail "installed outside the prefix: $(ls "$work/root")"

expected=$(
  cat <<EOF2 | sed '/^$/d' | LC_ALL=C sort
bin/linden
bin/linden-export
bin/linden-gendb
bin/linden-import
bin/linden-mkdb
bin/linden-sheet
share/bash-completion/completions/linden
share/bash-completion/completions/linden-export
share/bash-completion/completions/linden-gendb
share/bash-completion/completions/linden-import
share/bash-completion/completions/linden-mkdb
share/bash-completion/completions/linden-sheet
share/doc/linden/README.md
share/doc/linden/changelog.gz
share/doc/linden/copyright
share/doc/linden/database-tools.md
share/doc/linden/examples/family.txt
share/linden/sample/INDIV2.DAT
share/linden/sample/MARR2.DAT
share/linden/sample/NAME2.DAT
share/linden/sample/NOTES2.DAT
share/man/man1/linden-export.1.gz
share/man/man1/linden-gendb.1.gz
share/man/man1/linden-import.1.gz
share/man/man1/linden-mkdb.1.gz
share/man/man1/linden-sheet.1.gz
share/man/man1/linden.1.gz
share/man/man5/linden.conf.5.gz
EOF2
)
actual=$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' |
  LC_ALL=C sort)
if [ "$actual" != "$expected" ]; then
  fail "the installed tree differs:"
  printf '%s\n' "$expected" >"$work/expected"
  printf '%s\n' "$actual" >"$work/actual"
  diff "$work/expected" "$work/actual"
fi

for program in linden linden-import linden-sheet linden-export linden-mkdb \
    linden-gendb; do
  [ -x "$root/bin/$program" ] || fail "$program is not executable"
  "$root/bin/$program" --version | grep -q "^$program " ||
    fail "the installed $program does not answer --version"
done
for file in "$root"/share/linden/sample/* "$root"/share/man/man*/*; do
  [ "$(stat -c %a "$file")" = 644 ] ||
    fail "$file has mode $(stat -c %a "$file"), not 644"
done

# The installed sample is the database, and the tools read it.
"$root/bin/linden-sheet" "$root/share/linden/sample" 1 >"$work/sheet" ||
  fail "linden-sheet cannot read the installed sample"
grep -q "Worksheet for Johann Friedrich WEBER" "$work/sheet" ||
  fail "the installed sample is not the sample family"
"$root/bin/linden-mkdb" "$root/share/doc/linden/examples/family.txt" \
  "$work/again" || fail "the installed example description is not read"
for name in INDIV2.DAT MARR2.DAT NAME2.DAT NOTES2.DAT; do
  cmp -s "$work/again/$name" "$root/share/linden/sample/$name" ||
    fail "the example description does not give the installed $name"
done

# The pages are the repository's, compressed.
for page in "$root"/share/man/man*/*.gz; do
  name=$(basename "$page" .gz)
  gzip -dc "$page" | cmp -s - "$source/man/$name" ||
    fail "$name.gz is not man/$name"
done
cmp -s "$root/share/bash-completion/completions/linden-sheet" \
  "$source/completions/linden.bash" || fail "the completion is not ours"

# The copyright file in Debian's machine-readable form: the project's line
# of LICENSE, and the licence's text as LICENSE has it.
copyright="$root/share/doc/linden/copyright"
head -1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
  fail "the copyright file is not in the machine-readable format"
holder=$(sed -n 's/^Copyright (c) //p' "$source/LICENSE")
grep -qx "Copyright: $holder" "$copyright" ||
  fail "the copyright file lacks 'Copyright: $holder'"
sed -n '/^Permission is hereby granted/,$p' "$source/LICENSE" >"$work/licence"
[ -s "$work/licence" ] || fail "LICENSE is not the MIT licence"
awk '/^License: /{ body = ($0 == "License: Expat"); next }
  body && /^ / { line = substr($0, 2); print (line == "." ? "" : line) }
  !/^ / { body = 0 }' "$copyright" >"$work/copyright-licence"
cmp -s "$work/licence" "$work/copyright-licence" ||
  fail "the copyright file's licence text is not LICENSE's"

# The changelog: one entry for each release of CHANGELOG.md, the newest
# with the version the programs tell, each signed on its release day.
changelog="$root/share/doc/linden/changelog.gz"
gzip -dc "$changelog" >"$work/changelog" || fail "changelog.gz is not gzip"
version=$("$root/bin/linden-sheet" --version | sed 's/^linden-sheet //')
head -1 "$work/changelog" | grep -qx "linden ($version) unstable; urgency=medium" ||
  fail "the changelog starts '$(head -1 "$work/changelog")', not with $version"
sed -n 's/^## \([^ ]*\) - .*/\1/p' "$source/CHANGELOG.md" >"$work/versions"
sed -n 's/^linden (\([^)]*\)).*/\1/p' "$work/changelog" |
  cmp -s - "$work/versions" || fail "the changelog's versions are not CHANGELOG.md's"
sed -n 's/^## [^ ]* - //p' "$source/CHANGELOG.md" | while read -r day; do
  date -u -R -d "$day"
done >"$work/days"
sed -n 's/^ -- [^<]* <[^@>]*@[^>]*>  //p' "$work/changelog" |
  cmp -s - "$work/days" || fail "the changelog's signature lines are not" \
  "maintainer and release day: $(grep '^ -- ' "$work/changelog")"
awk 'length > 80' "$work/changelog" | grep -v '^ -- ' | grep -q . &&
  fail "changelog lines over 80 characters"

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "install: all passed"
