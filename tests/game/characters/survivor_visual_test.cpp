/*
 * Drives a survivor's visual in a small scene and checks what its calls leave in the animator,
 * materials, audio sources, footprints and camera. The fixture builds one player rig and runs a
 * frame before the test body, so a test starts from a scene that has already been stepped. Calls
 * go through Visual(), while most results are read from the rig's own components. Effects that
 * take time, such as the blink, the step sounds and the camera glide, need the runtime stepped
 * between the call and the check.
 */
#include "game/characters/survivor/survivor_visual.h"

#include <gtest/gtest.h>

#include "engine/tween/tween.h"
#include "tests/game/characters/character_scene.h"

namespace CharacterTest {
namespace {

using AnimState = SurvivorVisual::AnimState;

class SurvivorVisualTest : public CharacterScene {
protected:
    // The member initializer of rig has already run when this body starts, so the step includes
    // the complete survivor.
    SurvivorVisualTest() { runtime.Step(); }
    SurvivorVisual& Visual() { return *rig.visual; }
    float HandsAlpha() { return rig.hands->Material()->color.a; }

    SurvivorRig rig = MakeSurvivor({.player = true});
};

TEST_F(SurvivorVisualTest, APropChangeFiresTheHandsTriggerOnlyInAHandsState) {
    const int handsIdle = Animator::StringToHash("HandsIdle");
    const int handsRun = Animator::StringToHash("HandsRun");
    struct Change {
        const char* name;
        void (SurvivorVisual::*call)();
    };
    const Change changes[] = {{"add spray", &SurvivorVisual::AddGasSpray},
                              {"remove spray", &SurvivorVisual::RemoveGasSpray},
                              {"add flashlight", &SurvivorVisual::AddFlashlight},
                              {"remove flashlight", &SurvivorVisual::RemoveFlashlight}};
    for (AnimState state : {AnimState::HandsIdle, AnimState::HandsRun, AnimState::Idle,
                            AnimState::Run, AnimState::HandsAttack}) {
        // The list adds and then removes both props, so a pass ends with neither in hand and the
        // next state starts the same way.
        for (const Change& change : changes) {
            SCOPED_TRACE(testing::Message() << change.name << " in state " << int(state));
            Visual().CurrentAnimation = state;
            // No frame runs in this loop, so a trigger set by the previous change could still be
            // pending and would be counted against this one.
            rig.animator->ResetTrigger(handsIdle);
            rig.animator->ResetTrigger(handsRun);
            (Visual().*change.call)();
            // HandsAttack must fire neither trigger, so both comparisons expect false for it, just
            // as for Idle and Run.
            EXPECT_EQ(rig.animator->IsTriggerSet(handsIdle), state == AnimState::HandsIdle);
            EXPECT_EQ(rig.animator->IsTriggerSet(handsRun), state == AnimState::HandsRun);
            EXPECT_EQ(Visual().CurrentAnimation, state);
        }
    }
}

TEST_F(SurvivorVisualTest, OnePropInHandAtATime) {
    Visual().AddGasSpray();
    EXPECT_TRUE(rig.animator->GetBool("GasSpray"));
    EXPECT_TRUE(rig.gasSpray->GetGameObject().ActiveSelf());
    // RemoveGasSpray is not called here: adding the second prop has to put the first away, its
    // in-hand flag, animator bool and object together.
    Visual().AddFlashlight();
    EXPECT_FALSE(Visual().GasSprayInHand());
    EXPECT_FALSE(rig.animator->GetBool("GasSpray"));
    EXPECT_FALSE(rig.gasSpray->GetGameObject().ActiveSelf());
    EXPECT_TRUE(Visual().FlashlightInHand());
    EXPECT_TRUE(rig.animator->GetBool("Flashlight"));
    EXPECT_TRUE(rig.flashlight->GetGameObject().ActiveSelf());
    EXPECT_FALSE(rig.light->Enabled()) << "shown, not shining";
    Visual().AddGasSpray();
    EXPECT_FALSE(Visual().FlashlightInHand());
    EXPECT_FALSE(rig.animator->GetBool("Flashlight"));
    EXPECT_TRUE(Visual().GasSprayInHand());
}

TEST_F(SurvivorVisualTest, EndingTheInvisibilityStopsTheBlinkingFullyOpaque) {
    // The channels differ from one another, so the checks at the end notice a fade that writes
    // more than alpha.
    rig.hands->Material()->color = Color{0.2f, 0.4f, 0.6f, 1};
    Visual().SetInvisible(true);
    EXPECT_FLOAT_EQ(HandsAlpha(), 0.25f);
    Visual().StartBlinking();
    EXPECT_FLOAT_EQ(HandsAlpha(), 1);
    float lowest = 1;
    // Eight frames make one second here, so a half-second fade is lowest near the fourth frame and
    // back up near the eighth. Keeping the minimum avoids tying the check to one exact frame.
    for (int i = 0; i < 8; ++i) {
        runtime.Step();
        lowest = std::min(lowest, HandsAlpha());
    }
    EXPECT_NEAR(lowest, 0.25f, 1e-3f) << "a half-second fade to the invisible alpha and back";
    Visual().SetInvisible(false);
    EXPECT_EQ(HandsAlpha(), 1);
    // A tween that survived the call would pull alpha below 1 again during these frames.
    runtime.RunFrames(6);
    EXPECT_EQ(HandsAlpha(), 1);
    EXPECT_FALSE(Tweening::IsTweening(Tweening::TweenTarget(*rig.hands)));
    const Color color = rig.hands->Material()->color;
    EXPECT_FLOAT_EQ(color.r, 0.2f);
    EXPECT_FLOAT_EQ(color.g, 0.4f);
    EXPECT_FLOAT_EQ(color.b, 0.6f);
}

TEST_F(SurvivorVisualTest, StepsAreSpacedByTheSpeedAndSoundOnlyWithAudioEnabled) {
    struct Case {
        float speed;
        bool audio;
        int steps;  // over one second of calls, one a frame
    };
    // The expected count equals the speed: at 2, a step sounds once in four of the eight frames,
    // at 8 in all of them. Speed 0 gives none, and neither does speed 8 with audio off.
    for (Case c : {Case{2, true, 2}, Case{3, true, 3}, Case{4, true, 4}, Case{8, true, 8},
                   Case{0, true, 0}, Case{8, false, 0}}) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " audio " << c.audio);
        // A new bot for each case starts with its own one-shot count and step timing, so no case
        // inherits the previous one's.
        SurvivorRig bot = MakeSurvivor({.position = {10, 0, 0}});
        bot.visual->AudioEnabled = c.audio;
        runtime.Step();
        for (int i = 0; i < 8; ++i) {
            bot.visual->PlayStepsSounds(c.speed);
            runtime.Step();
        }
        EXPECT_EQ(bot.steps->OneShotCount(), c.steps);
        bot.object->SetActive(false);
    }
}

TEST_F(SurvivorVisualTest, LoopsAndOneShotsUseTheirOwnSources) {
    Visual().PlayPanicSound(true);
    Visual().PlayExhaustedSound(true);
    Visual().PlayScreamSound();
    runtime.Step();
    EXPECT_TRUE(rig.panic->IsPlaying());
    EXPECT_TRUE(rig.panic->Loop());
    EXPECT_EQ(rig.panic->Clip(), panicClip);
    EXPECT_TRUE(rig.sounds2D->Loop());
    EXPECT_EQ(rig.sounds2D->Clip(), exhaustedClip);
    EXPECT_EQ(rig.sounds->OneShotCount(), 1);
    EXPECT_FALSE(rig.sounds->Loop());
    Visual().PlayPanicSound(false);
    Visual().PlayExhaustedSound(false);
    EXPECT_FALSE(rig.panic->IsPlaying());
    EXPECT_FALSE(rig.sounds2D->IsPlaying());
    runtime.RunFor(1);
    EXPECT_FALSE(rig.sounds->IsPlaying()) << "the scream played once";
}

TEST_F(SurvivorVisualTest, TheLookFollowsColourBodyAndFootprints) {
    const Color red{1, 0, 0, 1};
    Visual().SetColor(red);
    EXPECT_EQ(Visual().Color(), red);
    EXPECT_EQ(rig.survivor->Color(), red);
    EXPECT_EQ(rig.body->Material()->color, red);
    EXPECT_EQ(rig.footprints->StartColor(), red);
    EXPECT_NE(rig.hands->Material()->color, red);
    Visual().ShowFootprints(true);
    EXPECT_TRUE(rig.footprints->IsPlaying());
    Visual().ShowFootprints(false);
    EXPECT_FALSE(rig.footprints->IsPlaying());
    Visual().ShowBody(true);
    EXPECT_TRUE(rig.body->GetGameObject().ActiveSelf());
    Visual().ShowBody(false);
    EXPECT_FALSE(rig.body->GetGameObject().ActiveSelf());
    EXPECT_TRUE(rig.hands->GetGameObject().ActiveSelf());
    Visual().Hide();
    EXPECT_FALSE(rig.animator->GetGameObject().ActiveSelf());
}

TEST_F(SurvivorVisualTest, TheVictoryGlidesTheCameraToItsPointThenCheers) {
    Transform& camera = GameObject::Create("Camera").GetTransform();
    camera.SetPosition({4, 1, -4});
    Visual().PlayVictory(camera);
    // Halfway through a half-second glide the camera must be clear of both ends, which rules out a
    // jump at the start or a late one.
    runtime.RunFor(0.25f);
    EXPECT_GT(Math::Magnitude(camera.Position() - Vector3(4, 1, -4)), 0.5f);
    EXPECT_GT(Math::Magnitude(camera.Position() - rig.victoryPoint->Position()), 0.5f);
    EXPECT_NE(rig.animator->CurrentStateName(), "Victory");
    runtime.RunFor(0.25f + Frame);
    EXPECT_NEAR(Math::Magnitude(camera.Position() - rig.victoryPoint->Position()), 0, 1e-4f);
    EXPECT_LT(Math::Angle(camera.Rotation(), rig.victoryPoint->Rotation()), 0.05f);
    EXPECT_EQ(rig.animator->CurrentStateName(), "Victory");
}

}  // namespace
}  // namespace CharacterTest
