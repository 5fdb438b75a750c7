#!/usr/bin/env bash
# Builds the Debian package from a Release build, installs it with apt (as root: into the
# real system), runs the installed game from an unrelated folder, removes the package and
# checks that none of its files is left. Not part of `make test`: the package takes a
# Release build and changes the system.
#
# Usage: packaging/check-package.sh [BUILD_DIR]   (default: build/release, from make build-release)
set -euo pipefail

build="$(cd "${1:-build/release}" && pwd)"
fail() { echo "check-package: $*" >&2; exit 1; }
[ "$(id -u)" -eq 0 ] || fail "installs into the system: run it as root"

cd "$build"
rm -f shadehold_*.deb
cpack -G DEB >/dev/null
deb="$(ls "$build"/shadehold_*.deb)"
echo "check-package: $(basename "$deb")"
echo "  Depends: $(dpkg-deb -f "$deb" Depends)"
echo "  Recommends: $(dpkg-deb -f "$deb" Recommends)"
files="$(mktemp)"
work="$(mktemp -d)"
trap 'rm -rf "$files" "$work"' EXIT
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }' >"$files"

export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq "$deb" >/dev/null
cd "$work"
export SHADEHOLD_DATA_DIR="$work/data"
mkdir "$SHADEHOLD_DATA_DIR"
[ "$(command -v shadehold)" = /usr/bin/shadehold ] || fail "shadehold is not on the PATH"
shadehold check-assets >/dev/null || fail "the installed check-assets fails"
[ "$(shadehold levels --json | wc -l)" -gt 0 ] || fail "the installed levels lists nothing"
man -w shadehold >/dev/null || fail "man finds no page"
desktop-file-validate /usr/share/applications/shadehold.desktop || fail "the desktop entry"
echo "check-package: installed; check-assets and levels run from $work"

apt-get remove -y -qq shadehold >/dev/null
left=0
while read -r file; do
  if [ -e "$file" ]; then echo "check-package: left behind: $file" >&2; left=1; fi
done <"$files"
[ -e /usr/share/shadehold ] && { echo "check-package: left behind: /usr/share/shadehold" >&2; left=1; }
dpkg-query -W -f='${Status}\n' shadehold 2>/dev/null | grep -q 'install ok installed' &&
  fail "still installed after apt-get remove"
[ "$left" -eq 0 ] || exit 1
echo "check-package: removed; nothing of it is left"
