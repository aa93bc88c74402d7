#!/bin/sh
# SPDX-License-Identifier: MIT
# lintian on the Debian package that `cpack -G DEB` makes from the build:
# no error and no warning. A hardened build (LINDEN_HARDENING) must also
# be free of the informational tags of missing hardening and of sections
# that stripping takes out; the other informational tags are listed.
# Skipped (77) where lintian or dpkg-shlibdeps is missing.
# Usage: lintian_test.sh BUILD_DIR HARDENED(ON|OFF)
set -u
build=$1
hardened=$2
for tool in lintian dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is not installed (Debian's lintian, dpkg-dev); skipped"
    exit 77
  fi
done
work=$(mktemp -d "${TMPDIR:-/tmp}/linden-lintian.XXXXXX")
trap 'rm -rf "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/log" 2>&1 ||
  { cat "$work/log"; echo "FAIL: cpack failed"; exit 1; }
set -- "$work"/linden_*.deb
[ -f "$1" ] || { cat "$work/log"; echo "FAIL: no package made"; exit 1; }

lintian --fail-on none --display-info --pedantic "$1" >"$work/tags" \
  2>"$work/errors"
status=$?
if [ "$status" -ne 0 ]; then
  cat "$work/errors"
  echo "FAIL: lintian ended with status $status"
  exit 1
fi
cat "$work/tags"
failures=0
# Strings that the compiler keeps in pieces ("for mor" of "for more")
# are spelling errors to lintian; they are informational and stay.
if grep -q '^[EW]: ' "$work/tags"; then
  echo "FAIL: lintian reports errors or warnings"
  failures=1
fi
# linden-import calls memcpy and read only with sizes known at run time, so
# fortify has nothing to check in it, which lintian cannot tell.
if [ "$hardened" = ON ] &&
  grep -E '^[IP]: .*(hardening-no-|binary-has-unneeded-section)' "$work/tags" |
  grep -vq 'hardening-no-fortify-functions \[usr/bin/linden-import\]'; then
  echo "FAIL: the hardened build lacks hardening or is not stripped whole"
  failures=1
fi
[ "$failures" -eq 0 ] || exit 1
echo "lintian: no errors, no warnings ($(grep -c '^[IP]: ' "$work/tags") informational)"
