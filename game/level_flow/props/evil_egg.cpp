/*
 * Counts hits against the egg's health and, when it reaches zero or less, blows the parts outward
 * and shows the slime. With health 100 and damage 40 the third hit does it, at -20.
 */
#include "game/level_flow/props/evil_egg.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"

namespace Shadehold::Props {

EvilEgg::EvilEgg(EvilEggDef def)
    : _health(def.health),
      _damage(def.damage),
      _explosionPoint(def.explosionPoint ? &def.explosionPoint->GetGameObject() : nullptr),
      _slime(def.slime),
      _explosionForce(def.explosionForce),
      _parts(def.parts.begin(), def.parts.end()),
      _currentHealth(def.health) {}

void EvilEgg::TakeDamage() {
    _currentHealth -= _damage;
    if (_currentHealth <= 0) DestroyEgg();
}

void EvilEgg::DestroyEgg() {
    Engine::GameObject* point = _explosionPoint.Get();
    const Engine::Vector3 center =
        point ? point->GetTransform().Position() : GetTransform().Position();
    for (const auto& ref : _parts) {
        Engine::Rigidbody* part = ref.Get();
        if (!part) continue;
        // A kinematic body does not react to forces, so this must come before the push.
        // VelocityChange ignores mass, so heavy and light parts fly alike.
        part->SetKinematic(false);
        part->AddExplosionForce(_explosionForce, center, ExplosionRadius, UpwardsModifier,
                                Engine::ForceMode::VelocityChange);
    }
    if (Engine::GameObject* slime = _slime.Get()) slime->SetActive(true);
}

}  // namespace Shadehold::Props
