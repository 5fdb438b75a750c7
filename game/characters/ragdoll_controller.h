#pragma once
// Switches a killed survivor's body from animation to physics: while off, the limbs are
// kinematic and collider-less and the animation plays; once on, the animation stops and the
// body falls as rigid bodies. Off from creation until the survivor's death.

#include <vector>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/physics/rigidbody.h"

namespace Engine {
class Animator;
class Collider;
}  // namespace Engine

namespace Shadehold::Base {

struct RagdollControllerDef {
    Engine::Animator* animator = nullptr;
    std::vector<Engine::Rigidbody*> rigidbodies{};  // the limbs
    std::vector<Engine::Collider*> colliders{};     // the limbs' colliders
    Engine::Rigidbody* mainRigidbody = nullptr;
};

class RagdollController final : public Engine::Component {
public:
    explicit RagdollController(RagdollControllerDef def = {});

    bool IsActive = false;

    void Activate();
    void Deactivate();
    // Limb colliders and bodies on, limbs and main body dynamic and the animation off when
    // active; the reverse when not (the limbs' bodies switched off, not only kinematic).
    void SetActive(bool isActive);
    void AddForce(Engine::Vector3 force, Engine::ForceMode mode);
    // Takes every rigid body and collider among the children as the limbs.
    void GetRagdollComponents();

    void OnCreate() override;

private:
    Engine::Ref<Engine::Animator> _animator;
    std::vector<Engine::Ref<Engine::Rigidbody>> _rigidbodies;
    std::vector<Engine::Ref<Engine::Collider>> _colliders;
    Engine::Ref<Engine::Rigidbody> _mainRigidbody;
};

}  // namespace Shadehold::Base
