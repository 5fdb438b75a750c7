/*
 * The helpers feed one another: OneState yields a description, MakeAnimator passes it through
 * Controller and puts the result on a new GameObject, and an EventLog that a test adds to that
 * object hears its events.
 */
#pragma once
// Shared pieces of the animation tests: controllers from descriptions and a receiver that
// notes the operations called on it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/animation/animation_event_receiver.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"

namespace Engine::AnimationTest {

// A refused description marks the test as failed and prints the build error, but EXPECT_TRUE does
// not stop the test, so the caller then gets a null controller.
inline std::shared_ptr<const AnimatorController> Controller(const AnimatorControllerDef& def) {
    AnimatorControllerBuild build = AnimatorController::Build(def);
    EXPECT_TRUE(build.controller) << build.error;
    return build.controller;
}

inline Animator& MakeAnimator(const AnimatorControllerDef& def, std::string name = "Hunter") {
    GameObject& object = GameObject::Create(std::move(name));
    return object.AddComponent<Animator>(AnimatorDef{.controller = Controller(def)});
}

// One looping (or not) state on one layer, with events.
inline AnimatorControllerDef OneState(float length, bool loop,
                                      std::vector<AnimationEventDef> events) {
    return {
        .name = "Props",
        .layers = {
            {.name = "Base",
             .states = {
                 {.name = "Play", .length = length, .loop = loop, .events = std::move(events)}}}}};
}

class EventLog : public Component, public AnimationEventReceiver {
public:
    explicit EventLog(std::vector<std::string> operations = {"Hit", "SprayStart", "SprayStop"}) {
        for (const std::string& operation : operations) {
            // The name is captured by copy because the loop variable refers into a parameter that
            // is gone when the event fires.
            HandleAnimationEvent(operation, [this, operation] {
                // The call is noted before the hook runs, so a hook that destroys the object
                // cannot lose it.
                calls.push_back(operation);
                if (then) then(operation);
            });
        }
    }
    int Count(const std::string& operation) const {
        return int(std::count(calls.begin(), calls.end(), operation));
    }

    std::vector<std::string> calls;
    // Optional reaction of a test to each call; while it is empty, calls are only noted.
    std::function<void(const std::string&)> then;
};

}  // namespace Engine::AnimationTest
