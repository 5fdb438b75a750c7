#pragma once
// What the characters' test scenes are made of: animator controllers whose named events fire
// at set moments, sound clips, and test kinds of the aimed power-ups that arm and disarm the
// survivor as the real kinds do.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"
#include "game/characters/hunter/hunter.h"
#include "game/characters/survivor/survivor.h"
#include "game/power_ups/flashlight.h"
#include "game/power_ups/gas_spray.h"

namespace CharacterTest {

using namespace Engine;
using Shadehold::Characters::Hunter::Hunter;
using Shadehold::Characters::Survivor::Survivor;
using Shadehold::PowerUps::PowerUpDef;

// Exact in binary, so stamina and stun sums add up without rounding.
inline constexpr float Frame = 0.125f;

// The spray attack: one second, gas on at 0.25 s, off at 0.75 s.
inline constexpr float SprayStartTime = 0.25f;
inline constexpr float SprayStopTime = 0.75f;
// The tongue's attack: the hit half a second after the trigger is taken.
inline constexpr float TongueHitTime = 0.5f;

inline std::shared_ptr<const AnimatorController> BuildController(const AnimatorControllerDef& def) {
    AnimatorControllerBuild build = AnimatorController::Build(def);
    EXPECT_TRUE(build.controller) << build.error;
    return build.controller;
}

// One looping state per trigger name, each reached from any state by its trigger (also
// from itself, so a trigger fired again is consumed).
inline AnimatorControllerDef TriggerStates(std::string name,
                                           const std::vector<std::string>& states) {
    AnimatorControllerDef def{.name = std::move(name), .layers = {{.name = "Base", .states = {}}}};
    for (const std::string& state : states) {
        def.parameters.push_back({.name = state});
        def.layers[0].states.push_back({.name = state, .loop = true});
        def.layers[0].transitions.push_back(
            {.to = state, .conditions = {{.parameter = state}}, .canTransitionToSelf = true});
    }
    return def;
}

inline std::shared_ptr<const AnimatorController> SurvivorController() {
    AnimatorControllerDef def =
        TriggerStates("Survivor", {"Idle", "Run", "Victory", "HandsIdle", "HandsRun", "HandsHit",
                                   "HandsAttack", "HandsWorks"});
    def.parameters.push_back({.name = "GasSpray", .type = AnimatorParameterType::Bool});
    def.parameters.push_back({.name = "Flashlight", .type = AnimatorParameterType::Bool});
    for (AnimatorStateDef& state : def.layers[0].states) {
        if (state.name != "HandsAttack") continue;
        state.loop = false;
        state.events = {{SprayStartTime, "StartGasSpraying"}, {SprayStopTime, "StopGasSpraying"}};
    }
    return BuildController(def);
}

inline std::shared_ptr<const AnimatorController> SkinController() {
    return BuildController(
        TriggerStates("Skin", {"Idle", "Stun", "Run", "Attack", "KillPlayer", "Victory"}));
}

inline std::shared_ptr<const AnimatorController> TongueController() {
    return BuildController(
        {.name = "Tongue",
         .parameters = {{.name = "Attack"}},
         .layers = {{.name = "Base",
                     .states = {{.name = "Rest", .loop = true},
                                {.name = "Attack",
                                 .length = 2 * TongueHitTime,
                                 .events = {{0.5f, "OnAttackTongue"}}}},
                     .transitions = {
                         {.from = "Rest", .to = "Attack", .conditions = {{.parameter = "Attack"}}},
                         {.from = "Attack", .to = "Rest", .exitTime = 1.0f}}}}});
}

inline std::shared_ptr<const AudioClip> Clip(std::string name, float length = 0.5f) {
    return std::make_shared<const AudioClip>(AudioClip{.name = std::move(name), .length = length});
}
// A gas spray or flashlight kind for the tests: activating arms the survivor against the
// hunter, deactivating disarms it; `onDeactivate` runs after the disarming.
template <class Kind>
class ArmingPowerUp final : public Kind {
public:
    using Hook = void (Survivor::*)(bool, Hunter*, Kind*);
    ArmingPowerUp(std::string id, float distance, Hook hook)
        : Kind(PowerUpDef{.id = std::move(id), .name = "Aimed", .icon = ""}, distance),
          _hook(hook) {}

    void Arm(Survivor& survivor, Hunter& hunter) {
        _survivor = survivor;
        _hunter = hunter;
        this->Activate();
    }
    int deactivations = 0;
    std::function<void()> onDeactivate;

protected:
    void OnActivate() override { Call(true); }
    void OnDeactivate() override {
        ++deactivations;
        Call(false);
        if (onDeactivate) onDeactivate();
    }

private:
    void Call(bool isActive) {
        if (Survivor* survivor = _survivor.Get()) (survivor->*_hook)(isActive, _hunter.Get(), this);
    }
    Hook _hook;
    Ref<Survivor> _survivor;
    Ref<Hunter> _hunter;
};
using TestGasSpray = ArmingPowerUp<Shadehold::PowerUps::GasSpray>;
using TestFlashlight = ArmingPowerUp<Shadehold::PowerUps::Flashlight>;

inline std::unique_ptr<TestGasSpray> MakeGasSpray(float distance = 3) {
    return std::make_unique<TestGasSpray>("gas_spray", distance,
                                          &Survivor::ActivateGasSprayPowerUp);
}
inline std::unique_ptr<TestFlashlight> MakeFlashlight(float distance = 3) {
    return std::make_unique<TestFlashlight>("flashlight", distance,
                                            &Survivor::ActivateFlashlightPowerUp);
}

}  // namespace CharacterTest
