/*
 * Hands its own object to the scene manager on creation so that later loads keep it.
 */
#include "game/level_flow/core/do_not_destroy_on_load.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace Core {

void DoNotDestroyOnLoad::OnCreate() {
    Engine::Runtime::Current().Scenes().KeepAcrossLoads(GetGameObject());
}

}  // namespace Core
