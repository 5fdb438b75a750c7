/*
 * Holds the parts of one monster look as refs and shared clips, and hands them out to whoever
 * shows the skin.
 */
#include "game/characters/hunter/hunter_skin.h"

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "game/characters/player_death_animator.h"

namespace Shadehold::Characters::Hunter {

namespace {
// Lets the constructor store a point's game object instead of its transform; a null point stays
// null, which the accessors below rely on.
Engine::GameObject* ObjectOf(Engine::Transform* transform) {
    return transform ? &transform->GetGameObject() : nullptr;
}
}  // namespace

HunterSkin::HunterSkin(HunterSkinDef def)
    : _animator(def.animator),
      _playerDeathAnimator(def.playerDeathAnimator),
      _bodyParts(def.bodyParts.begin(), def.bodyParts.end()),
      _audioHunting(std::move(def.audioHunting)),
      _audioChasing(std::move(def.audioChasing)),
      _audioKillPlayer(std::move(def.audioKillPlayer)),
      _winSound(std::move(def.winSound)),
      _keyPoint(ObjectOf(def.keyPoint)),
      _cameraPoint(ObjectOf(def.cameraPoint)) {}

// Returns a reference, so it needs a fallback when the point was not given or its ref is empty;
// CameraPoint works the same way.
Engine::Transform& HunterSkin::KeyPoint() const {
    Engine::GameObject* point = _keyPoint.Get();
    return point ? point->GetTransform() : GetTransform();
}

Engine::Transform& HunterSkin::CameraPoint() const {
    Engine::GameObject* point = _cameraPoint.Get();
    return point ? point->GetTransform() : GetTransform();
}

// Switches the listed parts only, so the skin's own object stays active unless it is listed
// itself.
void HunterSkin::ShowBody(bool show) {
    for (const auto& part : _bodyParts) {
        if (Engine::GameObject* object = part.Get()) object->SetActive(show);
    }
}

}  // namespace Shadehold::Characters::Hunter
