/*
 * Checks that AnimatorController::Build turns a description into a controller with index lookups,
 * or else returns no controller and an error text that names the fault. Each test starts from
 * Valid(), which builds, and spoils or changes one thing in it, so a failure points to that
 * change.
 */
#include "engine/animation/animator_controller.h"

#include <gtest/gtest.h>

#include "engine/animation/animator_hash.h"

namespace Engine {
namespace {

AnimatorControllerDef Valid() {
    // Attack leaves its type at the default, which suits the bare condition on it. Speed is a
    // Float that no transition uses; it is there for the lookup and for the case that puts the
    // wrong kind of parameter into a condition.
    return {
        .name = "Hunter",
        .parameters = {{.name = "Attack"}, {.name = "Speed", .type = AnimatorParameterType::Float}},
        .layers = {{.name = "Base",
                    .states = {{.name = "Idle", .loop = true}, {.name = "Attack", .length = 0.5f}},
                    .transitions = {{.from = "Idle", .to = "Attack", .conditions = {{"Attack"}}},
                                    {.from = "Attack", .to = "Idle", .exitTime = 1.0f}}}}};
}

TEST(AnimatorController, BuildsAValidDescriptionWithTransitionsPerState) {
    AnimatorControllerBuild build = AnimatorController::Build(Valid());
    ASSERT_TRUE(build.controller) << build.error;
    const auto& layer = build.controller->Layers()[0];
    // Each state lists the indices of the transitions that leave it: transition 0 starts at Idle,
    // transition 1 at Attack.
    EXPECT_EQ(layer.states[0].transitions, std::vector<int>{0});
    EXPECT_EQ(layer.states[1].transitions, std::vector<int>{1});
    // Attack names both a state and a parameter. The state lookup gives 1, its place among the
    // states, not 0, its place among the parameters.
    EXPECT_EQ(build.controller->FindState(0, AnimatorHash("Attack")), 1);
    EXPECT_EQ(build.controller->FindParameter(AnimatorHash("Speed")), 1);
    EXPECT_EQ(build.controller->FindParameter(AnimatorHash("Nope")), -1);
}

TEST(AnimatorController, RejectsBadDescriptionsWithTheFaultNamed) {
    // The message is only a part of the expected error, and what labels the case in the output
    // when it fails.
    struct Case {
        const char* what;
        // The lambdas below capture nothing, so they convert to a plain function pointer.
        void (*spoil)(AnimatorControllerDef&);
        const char* message;
    };
    const Case cases[] = {
        {"unknown target", [](auto& d) { d.layers[0].transitions[0].to = "Run"; },
         "transition 'Idle' -> 'Run': its target state does not exist"},
        {"unknown source", [](auto& d) { d.layers[0].transitions[0].from = "Walk"; },
         "its source state does not exist"},
        {"no exit time, no condition",
         [](auto& d) { d.layers[0].transitions[0].conditions.clear(); },
         "without an exit time it needs a condition"},
        {"condition of the wrong kind",
         [](auto& d) { d.layers[0].transitions[0].conditions[0].parameter = "Speed"; },
         "does not fit parameter 'Speed'"},
        {"unknown parameter",
         [](auto& d) { d.layers[0].transitions[0].conditions[0].parameter = "Jump"; },
         "parameter 'Jump' does not exist"},
        {"zero length", [](auto& d) { d.layers[0].states[1].length = 0; },
         "state 'Attack': length must be a positive"},
        {"event past the end",
         [](auto& d) {
             // The range includes both ends: 1.0 is a valid time for an event at the end of a
             // state, 1.5 is not.
             d.layers[0].states[1].events = {{.normalizedTime = 1.5f, .operation = "Hit"}};
         },
         "event 'Hit' must lie at a normalised time in 0..1"},
        {"duplicate parameter", [](auto& d) { d.parameters.push_back({.name = "Attack"}); },
         "parameter 'Attack' is declared twice"},
        {"duplicate state", [](auto& d) { d.layers[0].states.push_back({.name = "Idle"}); },
         "state 'Idle' is declared twice"},
        {"missing default", [](auto& d) { d.layers[0].defaultState = "Sleep"; },
         "default state 'Sleep' does not exist"},
        {"no layer", [](auto& d) { d.layers.clear(); }, "it has no layer"},
    };
    for (const Case& c : cases) {
        // A new description for each case keeps the damage of one case out of the next.
        AnimatorControllerDef def = Valid();
        c.spoil(def);
        AnimatorControllerBuild build = AnimatorController::Build(def);
        EXPECT_FALSE(build.controller) << c.what;
        EXPECT_NE(build.error.find(c.message), std::string::npos) << c.what << ": " << build.error;
        // Whatever the fault, the error must also name the controller, so that a message in a log
        // leads to the right description.
        EXPECT_NE(build.error.find("animator controller 'Hunter'"), std::string::npos) << c.what;
    }
}

TEST(AnimatorController, EventsAreKeptInTimeOrder) {
    AnimatorControllerDef def = Valid();
    // The later event is given first; Build has to turn 0.8, 0.2 into 0.2, 0.8.
    def.layers[0].states[1].events = {{0.8f, "SprayStop"}, {0.2f, "SprayStart"}};
    auto build = AnimatorController::Build(def);
    ASSERT_TRUE(build.controller) << build.error;
    const auto& events = build.controller->Layers()[0].states[1].events;
    // This has to be an ASSERT, since the lines below index into the list.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].operationName, "SprayStart");
    EXPECT_EQ(events[1].operation, AnimatorHash("SprayStop"));
}

}  // namespace
}  // namespace Engine
