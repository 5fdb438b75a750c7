/*
 * Checks in a single run that the camera trails the ball at a fixed offset and stops once switched
 * off.
 */
#include "game/framework_template/camera_follow.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace {

using namespace Brightkit;

TEST(CameraFollowTest, TheCameraKeepsItsFirstOffsetClosingTheGapByTheSpeedEachFrame) {
    Engine::Runtime runtime;
    Engine::GameObject& ball = Engine::GameObject::Create("Ball");
    Engine::GameObject& camera = Engine::GameObject::Create("Camera");
    camera.GetTransform().SetPosition({0, 5, -10});
    auto& follow = camera.AddComponent<CameraFollow>(
        CameraFollowDef{.followObject = &ball, .followSpeed = 0.5f});
    // The first step records the offset, so both objects must be in place before it.
    runtime.Step();
    EXPECT_EQ(follow.Offset(), Engine::Vector3(0, 5, -10));
    // The goal becomes z = 8 - 10 = -2. The gap of 8 halves to 4, then 2, giving -6 and -4.
    ball.GetTransform().SetPosition({0, 0, 8});
    runtime.Step();
    EXPECT_EQ(camera.GetTransform().Position(), Engine::Vector3(0, 5, -6)) << "half of the gap";
    runtime.Step();
    EXPECT_EQ(camera.GetTransform().Position(), Engine::Vector3(0, 5, -4));
    follow.SetIsActive(false);
    ball.GetTransform().SetPosition({0, 0, 100});
    runtime.Step();
    EXPECT_EQ(camera.GetTransform().Position(), Engine::Vector3(0, 5, -4));
}

}  // namespace
