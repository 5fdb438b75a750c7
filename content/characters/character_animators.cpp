/*
 * Describes the characters' animation state machines as data and has the engine build each into a
 * controller that cannot be changed afterwards. The small helpers make the recurring pieces:
 * trigger parameters, transitions by trigger, by bool or at the end of a clip, and whole layers
 * whose states are named after their triggers. Each Build function fills one definition,
 * parameters and layers together, and hands it over as its last step. States, triggers and events
 * are tied together by plain strings, so a renamed state must be renamed in its transitions and by
 * whoever fires its trigger.
 */
#include "content/characters/character_animators.h"

#include <string>
#include <vector>

#include "engine/core/assert.h"

namespace Shadehold::Content {

using Engine::AnimatorConditionMode;
using Engine::AnimatorControllerDef;
using Engine::AnimatorLayerDef;
using Engine::AnimatorParameterDef;
using Engine::AnimatorParameterType;
using Engine::AnimatorStateDef;
using Engine::AnimatorTransitionDef;

namespace {

// Shared by the three transition helpers; the transitions written out by hand for the tongue and
// the kill scene do not set it.
constexpr float BlendSeconds = 0.1f;

AnimatorParameterDef Trigger(std::string name) {
    return {.name = std::move(name), .type = AnimatorParameterType::Trigger};
}

// Entered from any state by the trigger of the state's name; a trigger fired again in its
// own state restarts it (the hands re-read the prop in hand that way), so no trigger is
// left set to fire later.
AnimatorTransitionDef ByTrigger(const std::string& state) {
    return {.to = state,
            .conditions = {{.parameter = state}},
            .duration = BlendSeconds,
            .canTransitionToSelf = true};
}

// Has no condition: an exit time of 1.0 means the source state has played through once.
AnimatorTransitionDef AtEnd(std::string from, std::string to) {
    return {
        .from = std::move(from), .to = std::move(to), .exitTime = 1.0f, .duration = BlendSeconds};
}

// Leaves the source state when the bool equals the given value, so a pair of calls with true and
// false makes a way in and a way back.
AnimatorTransitionDef WhenBool(std::string from, std::string to, std::string parameter,
                               bool value) {
    return {
        .from = std::move(from),
        .to = std::move(to),
        .conditions = {{.parameter = std::move(parameter),
                        .mode = value ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot}},
        .duration = BlendSeconds};
}

// Every state of `states` is reached by its trigger; the parameters are those triggers.
AnimatorLayerDef TriggeredLayer(std::string name, std::vector<AnimatorStateDef> states,
                                std::vector<AnimatorParameterDef>& parameters) {
    // The states are moved into the layer first, so the loop must read layer.states; the argument
    // no longer holds them. The triggers go into the caller's list because parameters belong to
    // the whole controller, not to a layer.
    AnimatorLayerDef layer{.name = std::move(name), .states = std::move(states)};
    for (const AnimatorStateDef& state : layer.states) {
        parameters.push_back(Trigger(state.name));
        layer.transitions.push_back(ByTrigger(state.name));
    }
    return layer;
}

std::shared_ptr<const Engine::AnimatorController> Build(const AnimatorControllerDef& def) {
    Engine::AnimatorControllerBuild build = Engine::AnimatorController::Build(def);
    // A rejected definition yields no controller but an error text, which the assertion reports.
    // The definitions are fixed in code, so a failure here means a mistake in one of them, such as
    // a misspelt name.
    SHADEHOLD_ASSERT(build.controller != nullptr, build.error.c_str());
    return build.controller;
}

// The spray events are set as shares of the clip: with a length of 1.2 s, spraying starts at 0.3 s
// and stops at 1.08 s. Changing SprayAttackLength moves both.
std::shared_ptr<const Engine::AnimatorController> BuildSurvivor() {
    AnimatorControllerDef def{.name = "Survivor", .layers = {}};
    AnimatorLayerDef body = TriggeredLayer(
        "Body",
        {
            {.name = "Idle", .length = 1.6f, .loop = true},
            {.name = "Run", .length = 0.7f, .loop = true},
            {.name = "Victory", .length = 2.4f, .loop = true},
            {.name = "HandsIdle", .length = 2.0f, .loop = true},
            {.name = "HandsRun", .length = 0.6f, .loop = true},
            {.name = "HandsWorks", .length = 1.0f, .loop = true},
            {.name = "HandsHit", .length = 0.5f},
            {.name = "HandsAttack",
             .length = SprayAttackLength,
             .events = {{.normalizedTime = GasSprayStartTime, .operation = "StartGasSpraying"},
                        {.normalizedTime = GasSprayStopTime, .operation = "StopGasSpraying"}}},
        },
        def.parameters);
    // The hit is the one hands state that returns by itself. HandsAttack does not loop either, yet
    // nothing leads out of it at its end, so another trigger has to follow.
    body.transitions.push_back(AtEnd("HandsHit", "HandsIdle"));
    def.layers.push_back(std::move(body));

    // These are bools and not triggers because a prop stays in hand until it is put away. They are
    // added after the body's triggers, in the same parameter list.
    def.parameters.push_back({.name = "GasSpray", .type = AnimatorParameterType::Bool});
    def.parameters.push_back({.name = "Flashlight", .type = AnimatorParameterType::Bool});
    // There is no direct way between the two props: to change from spray to flashlight, GasSpray
    // must turn false so that the layer passes through Empty. The layer runs beside the body, so
    // the prop does not depend on the movement state.
    def.layers.push_back(AnimatorLayerDef{
        .name = "PropInHand",
        .states = {{.name = "Empty", .loop = true},
                   {.name = "HoldGasSpray", .loop = true},
                   {.name = "HoldFlashlight", .loop = true}},
        .transitions = {WhenBool("Empty", "HoldGasSpray", "GasSpray", true),
                        WhenBool("Empty", "HoldFlashlight", "Flashlight", true),
                        WhenBool("HoldGasSpray", "Empty", "GasSpray", false),
                        WhenBool("HoldFlashlight", "Empty", "Flashlight", false)},
    });
    return Build(def);
}

// Attack plays once and falls back to Run, not Idle. KillPlayer also plays once but has no way out
// at its end, so only another trigger leaves it.
std::shared_ptr<const Engine::AnimatorController> BuildHunterSkin() {
    AnimatorControllerDef def{.name = "Hunter", .layers = {}};
    AnimatorLayerDef body = TriggeredLayer("Body",
                                           {
                                               {.name = "Idle", .length = 2.0f, .loop = true},
                                               {.name = "Run", .length = 0.8f, .loop = true},
                                               {.name = "Attack", .length = 0.9f},
                                               {.name = "Stun", .length = 1.2f, .loop = true},
                                               {.name = "KillPlayer", .length = 2.2f},
                                               {.name = "Victory", .length = 3.0f, .loop = true},
                                           },
                                           def.parameters);
    body.transitions.push_back(AtEnd("Attack", "Run"));
    def.layers.push_back(std::move(body));
    return Build(def);
}

// Attack is entered only from Rest, so a trigger fired during a lash does not restart it. The hit
// event comes halfway through the 0.6 s, at 0.3 s.
std::shared_ptr<const Engine::AnimatorController> BuildTongue() {
    AnimatorControllerDef def{.name = "Tongue", .layers = {}};
    def.parameters.push_back(Trigger("Attack"));
    def.layers.push_back(AnimatorLayerDef{
        .name = "Tongue",
        .states = {{.name = "Rest", .length = 1.0f, .loop = true},
                   {.name = "Attack",
                    .length = 0.6f,
                    .events = {{.normalizedTime = TongueHitTime, .operation = "OnAttackTongue"}}}},
        .transitions = {{.from = "Rest", .to = "Attack", .conditions = {{.parameter = "Attack"}}},
                        AtEnd("Attack", "Rest")},
    });
    return Build(def);
}

// Runs one way: Wait, KillPlayer, Over. Nothing leads out of Over, so the trigger cannot replay
// the scene once it has ended. The kill event falls at 0.45 of 2.2 s, or 0.99 s.
std::shared_ptr<const Engine::AnimatorController> BuildKillScene() {
    AnimatorControllerDef def{.name = "KillScene", .layers = {}};
    def.parameters.push_back(Trigger("KillPlayer"));
    def.layers.push_back(AnimatorLayerDef{
        .name = "KillScene",
        .states = {{.name = "Wait", .length = 1.0f, .loop = true},
                   {.name = "KillPlayer",
                    .length = KillSceneLength,
                    .events = {{.normalizedTime = KillHitTime, .operation = "OnPlayerKill"}}},
                   {.name = "Over", .length = 1.0f, .loop = true}},
        .transitions = {{.from = "Wait",
                         .to = "KillPlayer",
                         .conditions = {{.parameter = "KillPlayer"}}},
                        AtEnd("KillPlayer", "Over")},
    });
    return Build(def);
}

}  // namespace

CharacterAnimators BuildCharacterAnimators() {
    return {.survivor = BuildSurvivor(),
            .hunterSkin = BuildHunterSkin(),
            .tongue = BuildTongue(),
            .killScene = BuildKillScene()};
}

}  // namespace Shadehold::Content
