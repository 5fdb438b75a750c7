/*
 * Checks that the setters of a player animation component reach the animator it was given. A real
 * animator runs a two-layer controller built in code, and the expected effects, a bool parameter
 * and the weight of layer 1, are read back from that animator.
 */
#include "game/framework_template/player_animation_controller.h"

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace {

using namespace Brightkit;

TEST(PlayerAnimationControllerTest, MovingSetsItsBoolAndCarryingAlsoTheSecondLayer) {
    Engine::Runtime runtime;
    // The hands layer, at index 1, begins with weight 0, so the 1 seen later can only come from
    // SetIsPickUp(true).
    Engine::AnimatorControllerBuild build = Engine::AnimatorController::Build(
        {.name = "Player",
         .parameters = {{.name = "IsMove", .type = Engine::AnimatorParameterType::Bool},
                        {.name = "IsPickUp", .type = Engine::AnimatorParameterType::Bool}},
         .layers = {{.name = "Base", .states = {{.name = "Idle"}}},
                    {.name = "Hands", .weight = 0, .states = {{.name = "Empty"}}}}});
    // Stops here with the build's own message, before an empty controller could reach the
    // animator.
    ASSERT_TRUE(build.controller) << build.error;
    Engine::GameObject& player = Engine::GameObject::Create("Player");
    auto& animator =
        player.AddComponent<Engine::Animator>(Engine::AnimatorDef{.controller = build.controller});
    auto& controller = player.AddComponent<PlayerAnimationController>(
        PlayerAnimationControllerDef{.animator = &animator});
    controller.SetIsMove(true);
    EXPECT_TRUE(animator.GetBool("IsMove"));
    controller.SetIsPickUp(true);
    EXPECT_TRUE(animator.GetBool("IsPickUp"));
    EXPECT_EQ(animator.GetLayerWeight(1), 1);
    controller.SetIsPickUp(false);
    EXPECT_FALSE(animator.GetBool("IsPickUp"));
    EXPECT_EQ(animator.GetLayerWeight(1), 0);
}

}  // namespace
