/*
 * Hands the same material pointer, not a copy, to the renderers; with none set they keep what they
 * had.
 */
#include "game/level_flow/props/apply_material_to_child.h"

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"

namespace Shadehold::Tools {

void ApplyMaterialToChild::ApplyMaterial() {
    if (!_material) return;
    for (Engine::Renderer* renderer :
         GetGameObject().GetComponentsInChildren<Engine::Renderer>(true))
        renderer->SetSharedMaterial(_material);
}

}  // namespace Shadehold::Tools
