#!/bin/sh
# SPDX-License-Identifier: MIT
# The Debian package: `cpack -G DEB` from the build makes linden_*.deb with
# its name, version, maintainer, section, description, Depends computed
# from the shared libraries and Recommends bash-completion, the changelog
# and copyright file in its documents; `dpkg-deb -c` lists the installed tree under
# /usr. Skipped (77) where dpkg-deb or dpkg-shlibdeps is missing.
# Usage: package_test.sh BUILD_DIR VERSION
set -u
build=$1
version=$2
for tool in dpkg-deb dpkg-shlibdeps; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "$tool is not installed (Debian's dpkg-dev); skipped"
    exit 77
  fi
done
work=$(mktemp -d "${TMPDIR:-/tmp}/linden-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/log" 2>&1 ||
  { cat "$work/log"; echo "FAIL: cpack failed"; exit 1; }
arch=$(dpkg --print-architecture)
deb="$work/linden_${version}_$arch.deb"
[ -f "$deb" ] || { cat "$work/log"; ls "$work"; echo "FAIL: no $deb"; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = linden ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = misc ] || fail "Section: $(field Section)"
field Maintainer | grep -Eq '^.+ <.+@.+>$' ||
  fail "Maintainer: $(field Maintainer)"
field Description | head -1 | grep -q 'Personal Ancestral File' ||
  fail "Description: $(field Description | head -1)"
[ "$(field Description | wc -l)" -gt 3 ] || fail "no long description"
field Description | awk 'length > 80 { exit 1 }' ||
  fail "description lines over 80 characters"
[ "$(field Recommends)" = bash-completion ] ||
  fail "Recommends: $(field Recommends)"
depends=$(field Depends)
for library in libc6 libncursesw6 libstdc++6 libcairo2 libfreetype6 \
  fonts-dejavu-core; do
  echo "$depends" | grep -q "$library" ||
    fail "Depends lacks $library: $depends"
done

dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./||' >"$work/list"
for path in usr/bin/linden usr/bin/linden-import usr/bin/linden-sheet usr/bin/linden-export \
  usr/bin/linden-mkdb usr/bin/linden-gendb usr/share/man/man1/linden.1.gz \
  usr/share/man/man5/linden.conf.5.gz usr/share/doc/linden/README.md \
  usr/share/linden/sample/NAME2.DAT \
  usr/share/bash-completion/completions/linden-sheet; do
  grep -qx "$path" "$work/list" || fail "the package lacks /$path"
done
grep -q '^usr/local' "$work/list" && fail "the package installs in /usr/local"
dpkg-deb -c "$deb" | grep 'usr/bin/linden$' | grep -q '^-rwxr-xr-x root/root' ||
  fail "linden is not an executable of root: $(dpkg-deb -c "$deb" | grep 'bin/linden$')"

# The programs are stripped (the package carries no debugging data).
dpkg-deb -x "$deb" "$work/root"
if command -v file >/dev/null 2>&1; then
  file "$work/root/usr/bin/linden" | grep -q 'not stripped' &&
    fail "linden is not stripped"
fi
[ -f "$work/root/usr/share/doc/linden/copyright" ] || fail "no copyright file"
gzip -dc "$work/root/usr/share/doc/linden/changelog.gz" | head -1 |
  grep -q "^linden ($version) " || fail "the changelog is not of $version"
"$work/root/usr/bin/linden-sheet" --version | grep -q "^linden-sheet $version$" ||
  fail "the packaged linden-sheet does not run"
# apt finds every package the Depends names (nothing is installed).
if command -v apt-get >/dev/null 2>&1; then
  apt-get install -s "$deb" >"$work/apt" 2>&1 ||
    fail "apt-get cannot install the package: $(tail -5 "$work/apt")"
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "package: all passed ($(basename "$deb"), Depends: $depends)"
