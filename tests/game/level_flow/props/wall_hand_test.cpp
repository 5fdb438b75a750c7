/*
 * Checks that a wall hand holds its animator disabled for a delay drawn from a range, then enables
 * it. One test fixes the delay at a second and stops game time, to show that the delay runs on
 * real time. The other starts several hands over a wide range and notes the frame on which each
 * begins to move.
 */
#include "game/level_flow/props/wall_hand.h"

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace Shadehold::Props {
namespace {

constexpr float Frame = 0.125f;

std::shared_ptr<const Engine::AnimatorController> Wave() {
    auto build = Engine::AnimatorController::Build(
        {.name = "hand", .layers = {{.name = "Base", .states = {{.name = "Wave", .loop = true}}}}});
    // A failed build reports its own error text here instead of surfacing later as a hand that
    // never moves.
    EXPECT_TRUE(build.controller) << build.error;
    return build.controller;
}

Engine::Animator& MakeHand(Tools::MinMaxFloat delay) {
    Engine::GameObject& object = Engine::GameObject::Create("Hand");
    auto& animator =
        object.AddComponent<Engine::Animator>(Engine::AnimatorDef{.controller = Wave()});
    // Added after the animator it holds back, on the same object.
    object.AddComponent<WallHand>(WallHandDef{.delayRange = delay});
    return animator;
}

TEST(WallHand, HeldStillFromItsStartUntilItsDelayOfRealTimeEvenWithTheGamePaused) {
    Engine::Runtime runtime({.frameTime = Frame});
    // With the scale at zero game time stands still, so a delay measured in it would never end.
    Engine::Time::SetTimeScale(0);
    Engine::Animator& hand = MakeHand({.Min = 1, .Max = 1});
    runtime.Step();
    EXPECT_FALSE(hand.Enabled());
    // One second is eight frames, so this runs seven, 0.875 s after the start frame. The two
    // frames after it reach 1.125 s, past the delay.
    runtime.RunFrames(int(1 / Frame) - 1);
    EXPECT_FALSE(hand.Enabled());
    runtime.RunFrames(2);
    EXPECT_TRUE(hand.Enabled());
}

TEST(WallHand, TheHandsOfALevelStartAtDifferentMoments) {
    Engine::Runtime runtime({.seed = 11, .frameTime = Frame});
    std::vector<Engine::Animator*> hands;
    for (int i = 0; i < 4; ++i) hands.push_back(&MakeHand({.Min = 0.5f, .Max = 3}));
    runtime.Step();
    // -1 marks a hand not yet seen moving, which also keeps a later frame from overwriting its
    // first one.
    std::vector<int64_t> started(hands.size(), -1);
    // 28 frames cover 3.5 s, half a second more than the longest delay.
    for (int frame = 0; frame < int(3.5f / Frame); ++frame) {
        runtime.Step();
        for (size_t i = 0; i < hands.size(); ++i) {
            if (started[i] < 0 && hands[i]->Enabled()) started[i] = Engine::Time::FrameCount();
        }
    }
    for (int64_t at : started) EXPECT_GE(at, 0) << "every hand starts within its range";
    std::sort(started.begin(), started.end());
    // Once sorted, the first and last differ as soon as any two hands began on different frames.
    EXPECT_NE(started.front(), started.back());
}

}  // namespace
}  // namespace Shadehold::Props
