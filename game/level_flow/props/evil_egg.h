#pragma once
// An egg that takes hits (the level's task completions, for one): each TakeDamage lowers its
// health, and at zero or below its shell pieces burst away from the explosion point and the
// slime shows. Every later hit bursts the pieces again.

#include <vector>

#include "engine/core/component.h"

namespace Engine {
class Rigidbody;
class Transform;
}  // namespace Engine

namespace Shadehold::Props {

struct EvilEggDef {
    int health = 3;
    int damage = 1;
    Engine::Transform* explosionPoint = nullptr;  // null: the egg's own transform
    Engine::GameObject* slime = nullptr;
    float explosionForce = 5;                 // metres per second at the explosion point
    std::vector<Engine::Rigidbody*> parts{};  // the shell pieces, kinematic until the burst
};

class EvilEgg final : public Engine::Component {
public:
    static constexpr float ExplosionRadius = 5;
    static constexpr float UpwardsModifier = 1;

    explicit EvilEgg(EvilEggDef def = {});

    int CurrentHealth() const { return _currentHealth; }

    void TakeDamage();
    void DestroyEgg();

    void OnStart() override { _currentHealth = _health; }

private:
    int _health;
    int _damage;
    Engine::Ref<Engine::GameObject> _explosionPoint;
    Engine::Ref<Engine::GameObject> _slime;
    float _explosionForce;
    std::vector<Engine::Ref<Engine::Rigidbody>> _parts;
    int _currentHealth = 0;
};

}  // namespace Shadehold::Props
