#pragma once
// The animator controllers of the characters, built once per set of templates and shared
// by every character made from them.
//
// Survivor: the bot body's "Idle", "Run", "Victory" and the player's hands' "HandsIdle",
// "HandsRun", "HandsWorks", "HandsHit", "HandsAttack" (the spray attack, with the events
// "StartGasSpraying" and "StopGasSpraying"), each entered by the trigger of its name; a
// second layer holds the prop in hand by the bools "GasSpray" and "Flashlight".
// Hunter skin: "Idle", "Run", "Attack", "Stun", "KillPlayer", "Victory" by their triggers.
// Tongue: "Attack" by its trigger, with the hit event "OnAttackTongue".
// Kill scene (one per skin, the player's death in hide mode): "KillPlayer" by its trigger,
// with the hit event "OnPlayerKill".

#include <memory>

#include "engine/animation/animator_controller.h"

namespace Shadehold::Content {

struct CharacterAnimators {
    std::shared_ptr<const Engine::AnimatorController> survivor;
    std::shared_ptr<const Engine::AnimatorController> hunterSkin;
    std::shared_ptr<const Engine::AnimatorController> tongue;
    std::shared_ptr<const Engine::AnimatorController> killScene;
};

// Normalised times of the animation events.
inline constexpr float GasSprayStartTime = 0.25f;
inline constexpr float GasSprayStopTime = 0.9f;
inline constexpr float TongueHitTime = 0.5f;
// Seconds of the hands' "HandsAttack" (the spray attack) state.
inline constexpr float SprayAttackLength = 1.2f;
inline constexpr float KillHitTime = 0.45f;
// Seconds of the kill scene's "KillPlayer" state.
inline constexpr float KillSceneLength = 2.2f;

CharacterAnimators BuildCharacterAnimators();

}  // namespace Shadehold::Content
