/*
 * Picks one survivor in front of the tongue and holds it until the attack animation reports its
 * hit, then announces it to the listeners of OnHit. The held survivor is the state shared by the
 * two steps: while it is set, no other is picked and the trigger is not set again.
 */
#include "game/characters/hunter/tongue.h"

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "game/characters/character.h"
#include "game/characters/survivor/survivor.h"

namespace Shadehold::Characters::Hunter {

using Engine::Vector3;

namespace {
const int AttackTrigger = Engine::Animator::StringToHash("Attack");
}

Tongue::Tongue(TongueDef def)
    : _animator(def.animator), _range(def.range), _maxAngle(def.maxAngle) {
    // The hit comes from the attack animation, as a named event of the animator on this object.
    HandleAnimationEvent("OnAttackTongue", [this] { OnAttackTongue(); });
}

void Tongue::Initialize(const std::vector<Survivor::Survivor*>& survivors) {
    _survivors.assign(survivors.begin(), survivors.end());
    _initialized = true;
}

// Height is dropped before normalizing, so a target straight ahead but higher gives 0 degrees.
float Tongue::GetAngle(Vector3 dir1, Vector3 dir2) {
    dir1.y = 0;
    dir2.y = 0;
    return Engine::Math::Angle(Engine::Math::Normalize(dir1), Engine::Math::Normalize(dir2));
}

void Tongue::OnUpdate() {
    if (!_initialized) return;
    const Vector3 position = GetTransform().Position();
    for (const Engine::Ref<Survivor::Survivor>& ref : _survivors) {
        Survivor::Survivor* survivor = ref.Get();
        if (!survivor || survivor->IsDead || _survivorToAttack) continue;
        const Vector3 offset = survivor->GetTransform().Position() - position;
        // Distance keeps the height that the angle ignores: an offset 4 ahead and 5 up is about
        // 6.4 long, beyond a range of 6.
        if (IsWithinCone(Engine::Math::Magnitude(offset),
                         GetAngle(GetTransform().Forward(), offset), _range, _maxAngle)) {
            _survivorToAttack = survivor;
            if (Engine::Animator* animator = _animator.Get()) animator->SetTrigger(AttackTrigger);
            return;
        }
    }
}

void Tongue::OnAttackTongue() {
    Survivor::Survivor* survivor = _survivorToAttack.Get();
    if (!survivor) return;
    // Cleared before the listeners run, so they already find no pending target; the local pointer
    // still carries the survivor to them.
    _survivorToAttack.Reset();
    OnHit.Invoke(survivor);
}

}  // namespace Shadehold::Characters::Hunter
