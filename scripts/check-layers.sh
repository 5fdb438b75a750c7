#!/usr/bin/env bash
# Fails when an include crosses the layers: app -> content -> game -> engine -> libraries,
# one way only, and only engine/ includes the engine-level outside libraries (Bullet,
# Recast/Detour, SQLite, SDL, OpenGL and its loaders). glm, fmt and nlohmann may be
# included anywhere.
#
# A file's layer is its top folder. Tests, benchmarks and fuzz targets take the layer of the
# folder they mirror: tests/game/... is game, bench/physics/... (an engine module's name) is
# engine; one that mirrors no layer is app-level. A benchmark that measures a raw outside
# library beside our layer is named in RAW_LIBRARY_BENCHES.
#
# Usage: check-layers.sh [source root]   (default: the tree this script is in)
# Prints "file:line: <why>: <include line>" per violation; exits 1 if there is any.
set -euo pipefail

root="${1:-$(dirname "$0")/..}"
cd "$root"

# folder:library it may include although it is not in engine/
RAW_LIBRARY_BENCHES="bench/world:recast"

folders=()
for folder in engine game content app tests bench fuzz; do
  [ -d "$folder" ] && folders+=("$folder")
done
[ ${#folders[@]} -eq 0 ] && { echo "check-layers: no source folders under $root" >&2; exit 2; }

# Sub-folder names of each layer, so a mirror folder named after one finds its layer.
modules() { [ -d "$1" ] && find "$1" -mindepth 1 -maxdepth 1 -type d -printf '%f ' || true; }

# grep finding nothing (status 1) is a clean tree; status 2 is an error.
{ grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
    --include='*.inl' '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "${folders[@]}" ||
    [ $? -eq 1 ]; } |
  awk -v engineModules="$(modules engine)" -v gameModules="$(modules game)" \
      -v contentModules="$(modules content)" -v rawBenches="$RAW_LIBRARY_BENCHES" '
function words(text, set,    n, list, i) {
  n = split(text, list, /[[:space:]]+/)
  for (i = 1; i <= n; i++) if (list[i] != "") set[list[i]] = 1
}
BEGIN {
  rank["engine"] = 1; rank["game"] = 2; rank["content"] = 3; rank["app"] = 4
  mirror["tests"] = 1; mirror["bench"] = 1; mirror["fuzz"] = 1
  words(engineModules, inEngine); words(gameModules, inGame); words(contentModules, inContent)
  n = split(rawBenches, pairs, /[[:space:]]+/)
  for (i = 1; i <= n; i++) {
    split(pairs[i], pair, ":")
    if (pair[1] != "") rawAllowed[pair[1] SUBSEP pair[2]] = 1
  }
  found = 0
}
function layerOf(path,    part) {
  split(path, part, "/")
  if (part[1] in rank) return part[1]
  if (part[2] in rank) return part[2]
  if (part[2] in inEngine) return "engine"
  if (part[2] in inGame) return "game"
  if (part[2] in inContent) return "content"
  return "app"
}
# The engine-level library a header belongs to, or "" for any other header.
function libraryOf(header) {
  if (header ~ /^(bullet\/|BulletCollision\/|BulletDynamics\/|BulletSoftBody\/|LinearMath\/)/ ||
      header ~ /^bt[A-Z][A-Za-z0-9]*\.h$/) return "bullet"
  if (header ~ /^(recastnavigation\/)?(Recast|Detour|DebugDraw|RecastDebugDraw|DetourDebugDraw)[A-Za-z0-9]*\.h$/)
    return "recast"
  if (header ~ /^(sqlite3|sqlite3ext)\.h$/) return "sqlite"
  if (header ~ /^(SDL2\/)?SDL[A-Za-z0-9_]*\.h$/) return "sdl"
  if (header ~ /^(GL|GLES|GLES2|GLES3|EGL|KHR|epoxy)\//) return "opengl"
  return ""
}
function report(why) {
  printf "%s:%s: %s: %s\n", file, line, why, text
  found = 1
}
{
  # grep prints file:line:text; the text may hold colons of its own.
  i = index($0, ":"); file = substr($0, 1, i - 1); rest = substr($0, i + 1)
  i = index(rest, ":"); line = substr(rest, 1, i - 1); text = substr(rest, i + 1)
  sub(/^[[:space:]]+/, "", text); sub(/[[:space:]]+$/, "", text)
  if (!match(text, /[<"][^>"]+[>"]/)) next
  header = substr(text, RSTART + 1, RLENGTH - 2)
  layer = layerOf(file)

  if (file ~ /^content\/autopilot\//) {
    if (header ~ /^game\/characters\//) report("the autopilot reads no character")
    else if (file !~ /^content\/autopilot\/perception\.(h|cpp)$/ &&
             header ~ /^(engine\/(render|physics|audio|navigation)|game\/(level_flow|power_ups)|content\/audio)\//)
      report("only the autopilot\047s perception reads the world")
  }

  # Our own headers, test helpers included, carry the layer of where they live.
  split(header, head, "/")
  if ((head[1] in rank) || (head[1] in mirror)) {
    included = layerOf(header)
    if (rank[included] > rank[layer]) report(layer " may not include " included)
    next
  }
  library = libraryOf(header)
  if (library == "" || layer == "engine") next
  split(file, part, "/")
  if (((part[1] "/" part[2]) SUBSEP library) in rawAllowed) next
  report("only engine may include " library)
}
END { exit found }
'
