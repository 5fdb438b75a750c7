#pragma once
// Shared set-up of the tween tests: a headless run (1/60 s frames) and one object.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"

namespace TweenTest {

inline float Gap(Engine::Vector3 a, Engine::Vector3 b) {
    return glm::length(a - b);
}
// Angle between two rotations in degrees.
inline float Turn(Engine::Quaternion a, Engine::Quaternion b) {
    return Engine::Math::Angle(a, b);
}

class TweenFixture : public ::testing::Test {
protected:
    Engine::Runtime runtime;
    Engine::GameObject& object = Engine::GameObject::Create("tweened");
    Engine::Transform& transform = object.GetTransform();
    // Frames of 1/60 s for `seconds` (rounded).
    void RunSeconds(float seconds) { runtime.RunFrames(int(seconds * 60 + 0.5f)); }
};

}  // namespace TweenTest
