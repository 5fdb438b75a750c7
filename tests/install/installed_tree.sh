#!/usr/bin/env bash
# Installs a built tree into a temporary prefix, checks what a desktop needs is there (the
# executable, its assets, the desktop entry, the icons, the manual page), moves the whole
# tree elsewhere and runs it from an unrelated folder: it must find its own assets.
#
# Usage: installed_tree.sh BUILD_DIR
set -euo pipefail

build="${1:?usage: installed_tree.sh BUILD_DIR}"
work="$(mktemp -d "${TMPDIR:-/tmp}/shadehold-install-XXXXXX")"
trap 'rm -rf "$work"' EXIT
fail() { echo "installed_tree: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/first" >/dev/null

prefix="$work/first"
[ -x "$prefix/bin/shadehold" ] || fail "no bin/shadehold"
[ -f "$prefix/share/shadehold/assets/tuning.json" ] || fail "no assets in share/shadehold/assets"
desktop="$prefix/share/applications/shadehold.desktop"
[ -f "$desktop" ] || fail "no desktop entry"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "the desktop entry does not validate"
fi
for size in 16 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/shadehold.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  read -r width height < <(od -An -tu1 -j16 -N8 "$icon" |
    awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
  [ "$width" = "$size" ] && [ "$height" = "$size" ] || fail "$icon is ${width}x${height}"
done
man="$prefix/share/man/man6/shadehold.6"
[ -f "$man" ] || fail "no manual page"
grep -q '^\.TH SHADEHOLD 6' "$man" || fail "the manual page has no title line"
grep -q '^\.SS simulate' "$man" || fail "the manual page lacks the simulate command"

# Moved as a whole, run from a folder that has nothing to do with it or the source tree.
mv "$work/first" "$work/moved"
game="$work/moved/bin/shadehold"
mkdir "$work/elsewhere"
cd "$work/elsewhere"
unset SHADEHOLD_ASSETS_DIR
export SHADEHOLD_DATA_DIR="$work/data"
mkdir "$SHADEHOLD_DATA_DIR"
"$game" check-assets >/dev/null || fail "check-assets fails in the moved tree"
# A level taken out of the moved tree's own assets shows it reads those, not the source tree's.
levels_before="$("$game" levels --json | wc -l)"
rm "$work/moved/share/shadehold/assets/levels/level_12.json"
levels_after="$("$game" levels --json | wc -l)"
[ "$levels_after" -eq $((levels_before - 1)) ] ||
  fail "levels lists $levels_after levels after one of $levels_before was removed from the moved tree"
# check-assets too checks the moved tree's own files.
cp "$work/moved/share/shadehold/assets/tuning.json" "$work/tuning.json"
echo '{' >"$work/moved/share/shadehold/assets/tuning.json"
if "$game" check-assets >/dev/null 2>&1; then fail "check-assets does not check the moved tree's assets"; fi
cp "$work/tuning.json" "$work/moved/share/shadehold/assets/tuning.json"
"$game" simulate --level level_01 --mode hide --runs 1 --json >"$work/run.jsonl" ||
  fail "simulate fails in the moved tree"
grep -q '"assets_digest":"[0-9a-f]\{64\}"' "$work/run.jsonl" || fail "the record has no assets digest"
echo "installed_tree: the installed tree works where it was moved"
