#!/bin/sh
# SPDX-License-Identifier: MIT
# scripts/add-spdx-headers: with --tree, every file git tracks in SOURCE_DIR
# that is C++, CMake, shell or Python source starts with the licence line
# (skipped, 77, outside a git checkout); without, the script on a table of
# small files: where the line goes in each language, which files it
# leaves alone, that a second run changes nothing and modes are kept.
# Usage: spdx_test.sh SOURCE_DIR [--tree]
set -u
source=$1
script=$source/scripts/add-spdx-headers

if [ "${2-}" = --tree ]; then
  if ! command -v git >/dev/null 2>&1 ||
    ! git -C "$source" rev-parse --show-toplevel >/dev/null 2>&1; then
    echo "not a git checkout (or no git); skipped"
    exit 77
  fi
  cd "$source" && exec sh "$script" --check
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/linden-spdx.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# case NAME BEFORE AFTER: the file NAME holding BEFORE holds AFTER after
# the script (printf formats; "=" for unchanged).
set -- \
  a.cc 'int x;\n' '// SPDX-License-Identifier: MIT\nint x;\n' \
  a.h '// What a is.\n' '// SPDX-License-Identifier: MIT\n// What a is.\n' \
  CMakeLists.txt 'project(a)\n' '# SPDX-License-Identifier: MIT\nproject(a)\n' \
  a.cmake '' '# SPDX-License-Identifier: MIT\n' \
  a.sh '#!/bin/sh\necho a\n' '#!/bin/sh\n# SPDX-License-Identifier: MIT\necho a\n' \
  a.bash 'complete -F f a' '# SPDX-License-Identifier: MIT\ncomplete -F f a' \
  run '#!/usr/bin/env bash\nx\n' '#!/usr/bin/env bash\n# SPDX-License-Identifier: MIT\nx\n' \
  a.py '#!/usr/bin/env python3\n# -*- coding: utf-8 -*-\nx = 1\n' \
  '#!/usr/bin/env python3\n# -*- coding: utf-8 -*-\n# SPDX-License-Identifier: MIT\nx = 1\n' \
  b.sh '#!/bin/sh\n# SPDX-License-Identifier: MIT\n' = \
  c.sh '# SPDX-License-Identifier: MIT\n' = \
  a.ged '0 HEAD\n1 CHAR UTF-8\n' = \
  family.txt 'individual 1\n' = \
  a.tsv 'a\tb\n' = \
  a.json '{}\n' = \
  a.1 '.TH A 1\n' = \
  notes 'just text\n' = \
  tool '#!/usr/bin/perl\n' =
count=0
while [ $# -ge 3 ]; do
  count=$((count + 1))
  mkdir "$work/$count"
  printf "$2" >"$work/$count/$1"
  if [ "$3" = = ]; then printf "$2"; else printf "$3"; fi >"$work/$count/expected"
  chmod 755 "$work/$count/$1"
  shift 3
done
cd "$work" && sh "$script" */* >"$work/log" 2>&1 || fail "the script failed: $(cat "$work/log")"
for dir in $(seq "$count"); do
  file=$(ls "$dir" | grep -v '^expected$')
  cmp -s "$dir/$file" "$dir/expected" ||
    fail "$file: '$(cat "$dir/$file")', not '$(cat "$dir/expected")'"
  [ "$(stat -c %a "$dir/$file")" = 755 ] || fail "$file lost its mode"
done
sh "$script" --check */* >/dev/null 2>&1 || fail "--check after the run fails"
printf 'int y;\n' >"$work/1/b.cc"
printf 'int y;\n' >"$work/1/expected"
[ "$(sh "$script" --check 1/b.cc 2>/dev/null)" = 1/b.cc ] ||
  fail "--check does not name a file without the line"
sh "$script" --check 1/b.cc >/dev/null 2>&1 && fail "--check passes a missing line"
cmp -s 1/b.cc 1/expected || fail "--check changed a file"

[ "$failures" -eq 0 ] || { echo "$failures failed"; exit 1; }
echo "spdx: all passed"
