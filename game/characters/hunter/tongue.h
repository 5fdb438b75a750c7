#pragma once
// The hunter's tongue attack (the tongue power-up of seek mode). While its object is shown and
// after Initialize, it looks every frame for a living survivor in a cone in front of it
// (range in 3D, angle on the horizontal plane), sets the "Attack" trigger of its animation,
// and at the animation's hit moment (the animation event "OnAttackTongue") hands that
// survivor to the hunter, who kills it from a distance. The first qualifying survivor in
// array order wins, not the nearest.

#include <vector>

#include "engine/animation/animation_event_receiver.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/math.h"

namespace Engine {
class Animator;
}
namespace Shadehold::Characters::Survivor {
class Survivor;
}

namespace Shadehold::Characters::Hunter {

struct TongueDef {
    Engine::Animator* animator = nullptr;
    float range = 6;      // world units
    float maxAngle = 30;  // degrees either side of the tongue's forward
};

class Tongue final : public Engine::Component, public Engine::AnimationEventReceiver {
public:
    explicit Tongue(TongueDef def = {});

    // The survivor hit; the hunter kills it.
    Engine::Event<Survivor::Survivor*> OnHit;

    void Initialize(const std::vector<Survivor::Survivor*>& survivors);
    // The attack animation's hit moment.
    void OnAttackTongue();
    // Unsigned angle in degrees between the two directions flattened onto the horizontal plane.
    static float GetAngle(Engine::Vector3 dir1, Engine::Vector3 dir2);

    Survivor::Survivor* SurvivorToAttack() const { return _survivorToAttack.Get(); }

    void OnUpdate() override;

private:
    Engine::Ref<Engine::Animator> _animator;
    float _range;
    float _maxAngle;
    Engine::Ref<Survivor::Survivor> _survivorToAttack;
    std::vector<Engine::Ref<Survivor::Survivor>> _survivors;
    bool _initialized = false;
};

}  // namespace Shadehold::Characters::Hunter
