#!/usr/bin/env bash
# The layering check on a small planted tree: it reports every violation with file and line
# and exits 1, and it passes the same tree once the violations are gone.
# Usage: check-layers-test.sh <path to check-layers.sh>
set -euo pipefail

check="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT

plant() {  # plant <file> <lines...>
  mkdir -p "$tree/$(dirname "$1")"
  local file="$1"
  shift
  printf '%s\n' "$@" >"$tree/$file"
}

# Allowed: each layer includes itself and the layers below; glm, fmt and nlohmann anywhere;
# engine includes the engine-level libraries; mirrors of engine may too.
plant engine/physics/world.cpp '#include "engine/physics/world.h"' '#include <btBulletDynamicsCommon.h>'
plant engine/storage/store.cpp '#include <sqlite3.h>' '#include <fmt/format.h>'
plant engine/render/gl.cpp '#include <epoxy/gl.h>' '#include <SDL2/SDL.h>' '#include <glm/glm.hpp>'
plant game/level_flow/map.h '#include "engine/physics/world.h"' '#include <nlohmann/json.hpp>'
plant content/levels/builder.cpp '#include "game/level_flow/map.h"' '  #  include "engine/core/log.h"'
plant app/main.cpp '#include "content/levels/builder.h"' '#include <CLI/CLI.hpp>'
plant tests/engine/storage/store_test.cpp '#include <sqlite3.h>' '#include "tests/engine/util.h"'
plant bench/physics/physics_bench.cpp '#include <btBulletCollisionCommon.h>'
plant bench/world/nav_bench.cpp '#include <Recast.h>' '#include "content/levels/builder.h"'
plant game/interface/page.cpp '// #include "content/levels/builder.h" in a comment is no include'
plant content/autopilot/perception.cpp '#include "engine/render/camera.h"' '#include "game/level_flow/map.h"'
plant content/autopilot/pilot.cpp '#include "content/autopilot/perception.h"' '#include "game/interface/gameplay/gameplay_page.h"'

# Violations, one per line below in the order the check prints them (sorted here).
plant engine/core/runtime.cpp '#include "engine/core/runtime.h"' '#include "game/services/channel.h"'
plant engine/ui/text.h '#include "content/levels/builder.h"' '#include <app/main.h>'
plant game/game_data/wallet.cpp '#include "game/interface/overlay.h"' '#include "content/levels/builder.h"'
plant game/interface/ui.cpp '#include <SDL.h>' '#include "app/main.h"'
plant game/level_flow/nav.cpp '#include <recastnavigation/DetourNavMesh.h>' '#include <GL/gl.h>'
plant content/levels/loader.cpp '#include "sqlite3.h"' '#include "app/asset_kinds.h"'
plant app/asset_kinds.cpp '#include <BulletCollision/btShape.h>'
plant tests/game/level_flow/map_test.cpp '#include "content/levels/builder.h"' '#include <SDL2/SDL_video.h>'
plant tests/engine/ui/ui_test.cpp '#include "tests/game/interface/util.h"'
plant bench/world/raw_bench.cpp '#include <btBulletDynamicsCommon.h>'
plant fuzz/level_loader_fuzz.cpp '#include <sqlite3.h>'
plant content/autopilot/hide_pilot.cpp '#include "game/characters/hunter/hunter_ai.h"' '#include "engine/physics/physics.h"'
plant content/autopilot/perception.h '#include "game/characters/survivor/survivor.h"'
plant content/autopilot/seek_pilot.cpp '#include "game/level_flow/map.h"' '#include "content/audio/sound_synth.h"' '#include "engine/navigation/nav_mesh.h"'

expected="app/asset_kinds.cpp:1: only engine may include bullet: #include <BulletCollision/btShape.h>
bench/world/raw_bench.cpp:1: only engine may include bullet: #include <btBulletDynamicsCommon.h>
content/autopilot/hide_pilot.cpp:1: the autopilot reads no character: #include \"game/characters/hunter/hunter_ai.h\"
content/autopilot/hide_pilot.cpp:2: only the autopilot's perception reads the world: #include \"engine/physics/physics.h\"
content/autopilot/perception.h:1: the autopilot reads no character: #include \"game/characters/survivor/survivor.h\"
content/autopilot/seek_pilot.cpp:1: only the autopilot's perception reads the world: #include \"game/level_flow/map.h\"
content/autopilot/seek_pilot.cpp:2: only the autopilot's perception reads the world: #include \"content/audio/sound_synth.h\"
content/autopilot/seek_pilot.cpp:3: only the autopilot's perception reads the world: #include \"engine/navigation/nav_mesh.h\"
content/levels/loader.cpp:1: only engine may include sqlite: #include \"sqlite3.h\"
content/levels/loader.cpp:2: content may not include app: #include \"app/asset_kinds.h\"
engine/core/runtime.cpp:2: engine may not include game: #include \"game/services/channel.h\"
engine/ui/text.h:1: engine may not include content: #include \"content/levels/builder.h\"
engine/ui/text.h:2: engine may not include app: #include <app/main.h>
fuzz/level_loader_fuzz.cpp:1: only engine may include sqlite: #include <sqlite3.h>
game/game_data/wallet.cpp:2: game may not include content: #include \"content/levels/builder.h\"
game/interface/ui.cpp:1: only engine may include sdl: #include <SDL.h>
game/interface/ui.cpp:2: game may not include app: #include \"app/main.h\"
game/level_flow/nav.cpp:1: only engine may include recast: #include <recastnavigation/DetourNavMesh.h>
game/level_flow/nav.cpp:2: only engine may include opengl: #include <GL/gl.h>
tests/engine/ui/ui_test.cpp:1: engine may not include game: #include \"tests/game/interface/util.h\"
tests/game/level_flow/map_test.cpp:1: game may not include content: #include \"content/levels/builder.h\"
tests/game/level_flow/map_test.cpp:2: only engine may include sdl: #include <SDL2/SDL_video.h>"

fail() {
  echo "check-layers-test: $1" >&2
  exit 1
}

status=0
actual="$("$check" "$tree" | sort)" || status=$?
[ "$status" -eq 1 ] || fail "expected exit status 1 on planted violations, got $status"
if [ "$actual" != "$expected" ]; then
  diff <(echo "$expected") <(echo "$actual") >&2 || true
  fail "reported violations differ from the planted ones (< expected, > reported)"
fi

# The same tree without the violating files passes and prints nothing.
echo "$expected" | cut -d: -f1 | sort -u | while read -r planted; do rm "$tree/$planted"; done
status=0
actual="$("$check" "$tree")" || status=$?
[ "$status" -eq 0 ] || fail "expected exit status 0 on a clean tree, got $status: $actual"
[ -z "$actual" ] || fail "a clean tree printed: $actual"
echo "check-layers-test: $(echo "$expected" | wc -l) planted violations reported, clean tree passes"
