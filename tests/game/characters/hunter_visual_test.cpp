/*
 * Drives one hunter's visual through its skins, animations, sounds and victory scene, and reads
 * the results back from the rig's objects, animators and audio sources. Calls on the visual change
 * objects and sources at once, while animators and the camera's glide need frames, so the tests
 * step the runtime before checking those. The fixture's hunter wears skin 2, which leaves skins 0
 * and 1 to show that the others are untouched.
 */
#include "game/characters/hunter/hunter_visual.h"

#include <gtest/gtest.h>

#include "game/services/audio_occlusion.h"
#include "tests/game/characters/character_scene.h"

namespace CharacterTest {
namespace {

using AnimState = HunterVisual::AnimState;

class HunterVisualTest : public CharacterScene {
protected:
    // The rig member is initialised before this body runs, so the hunter already exists when this
    // first frame is stepped.
    HunterVisualTest() { runtime.Step(); }
    HunterVisual& Visual() { return *rig.visual; }

    HunterRig rig = MakeHunter({.skin = 2});
};

TEST_F(HunterVisualTest, ItsStepsAndVoiceCarryAndAreDulledThroughWalls) {
    const auto* occlusion = Visual().GetGameObject().GetComponent<Shadehold::AudioOcclusion>();
    ASSERT_NE(occlusion, nullptr);
    for (AudioSource* source : {rig.steps, rig.sound})
        EXPECT_EQ(source->MinDistance(), HunterVisual::StepsFullDistance);
    EXPECT_EQ(Visual().SkinIndex(), 2);
}

TEST_F(HunterVisualTest, OnlyTheChosenSkinShows) {
    EXPECT_FALSE(rig.skins[0]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(rig.skins[1]->GetGameObject().ActiveSelf());
    EXPECT_TRUE(rig.skins[2]->GetGameObject().ActiveSelf());
    EXPECT_EQ(Visual().CurrentSkin(), rig.skins[2]);
    Visual().SetSkin(3);
    Visual().SetSkin(-1);
    EXPECT_EQ(Visual().CurrentSkin(), rig.skins[2]) << "an index outside the skins is ignored";
    // Hiding acts on the current skin's body alone. Body 1 still reports active because ActiveSelf
    // reads the object's own flag, not that of its inactive skin.
    Visual().ShowBody(false);
    EXPECT_FALSE(rig.skinBodies[2]->ActiveSelf());
    EXPECT_TRUE(rig.skinBodies[1]->ActiveSelf());
}

TEST_F(HunterVisualTest, EachStateFiresItsTriggerOnTheCurrentSkin) {
    struct Case {
        void (HunterVisual::*play)();
        AnimState state;
        const char* animation;
    };
    // Idle comes last so that it has to be reached from Attack by its trigger; played first, it
    // could pass on an animator that had never left Idle.
    for (Case c : {Case{&HunterVisual::PlayRun, AnimState::Run, "Run"},
                   Case{&HunterVisual::PlayStun, AnimState::Stun, "Stun"},
                   Case{&HunterVisual::PlayAttack, AnimState::Attack, "Attack"},
                   Case{&HunterVisual::PlayIdle, AnimState::Idle, "Idle"}}) {
        (Visual().*c.play)();
        EXPECT_EQ(Visual().CurrentAnimation, c.state);
        runtime.Step();
        EXPECT_EQ(rig.skinAnimators[2]->CurrentStateName(), c.animation);
        EXPECT_EQ(rig.skinAnimators[0]->CurrentStateName(), "Idle");
    }
}

TEST_F(HunterVisualTest, TheHuntingLoopAndTheChasingClipShareTheSoundSource) {
    EXPECT_FALSE(Visual().IsSomethingPlaying());
    Visual().PlayHuntingSound();
    EXPECT_TRUE(rig.sound->Loop());
    EXPECT_EQ(rig.sound->Clip(), huntingClip);
    runtime.RunFor(6);
    EXPECT_TRUE(Visual().IsSomethingPlaying()) << "the loop outlasts its clip";

    Visual().PlayChasingSound();
    EXPECT_FALSE(rig.sound->Loop());
    EXPECT_EQ(rig.sound->Clip(), chasingClip);
    // This frame plus the clip's full length puts the last check one frame past the clip's end.
    runtime.Step();
    EXPECT_TRUE(Visual().IsSomethingPlaying());
    runtime.RunFor(chasingClip->length);
    EXPECT_FALSE(Visual().IsSomethingPlaying()) << "the chasing clip plays once";

    Visual().PlayAttackSound();
    Visual().PlayWinSound();
    EXPECT_EQ(rig.sound->OneShotCount(), 2);
}

TEST_F(HunterVisualTest, StepsAreSpacedByTheSpeed) {
    struct Case {
        float speed;
        int steps;  // over one second of calls, one a frame
    };
    float x = 10;
    // Steps are 1 / speed seconds apart. With frames of 0.125 s, speed 4 sounds on every second
    // call, speed 2 on every fourth and speed 8 on all eight.
    for (Case c : {Case{4, 4}, Case{2, 2}, Case{8, 8}}) {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed);
        HunterRig hunter = MakeHunter({.position = {x += 10, 0, 0}});
        runtime.Step();
        for (int i = 0; i < 8; ++i) {
            hunter.visual->PlayStepsSounds(c.speed);
            runtime.Step();
        }
        EXPECT_EQ(hunter.steps->OneShotCount(), c.steps);
        hunter.object->SetActive(false);
    }
}

TEST_F(HunterVisualTest, TheVictoryShowsTheSkinAtHomeGlidesTheCameraThenCheers) {
    Transform& skin = rig.skins[2]->GetTransform();
    skin.SetLocalPosition({0.3f, 0, -0.2f});
    skin.SetLocalRotation(Math::AngleAxis(40, Math::Up));
    // The skin is moved, turned and hidden first, so the checks right after PlayVictory prove that
    // it undoes all three without waiting for a frame.
    Visual().ShowBody(false);
    Transform& camera = GameObject::Create("Camera").GetTransform();
    Visual().PlayVictory(camera);
    EXPECT_EQ(skin.LocalPosition(), Vector3(0));
    EXPECT_EQ(skin.LocalRotation(), Math::Identity());
    EXPECT_TRUE(rig.skinBodies[2]->ActiveSelf());
    runtime.RunFor(0.25f);
    EXPECT_NE(rig.skinAnimators[2]->CurrentStateName(), "Victory");
    // The glide is over by 0.5 s; the extra frame, 0.625 s in total, leaves the animator time to
    // take the Victory trigger, which must not have shown halfway at 0.25 s.
    runtime.RunFor(0.25f + Frame);
    EXPECT_NEAR(Math::Magnitude(camera.Position() - rig.victoryPoint->Position()), 0, 1e-4f);
    EXPECT_EQ(rig.skinAnimators[2]->CurrentStateName(), "Victory");
}

}  // namespace
}  // namespace CharacterTest
