/*
 * Plays a survivor through simulated input, frame by frame, and checks movement, turning, stamina,
 * work on tasks, breathing sounds and vibration. The fixture initialises and activates the control
 * and runs one frame, so each test starts with a live, controllable body. Input passes through the
 * control to the survivor's transform, and a ray from the camera point finds the task to work on,
 * whose progress appears on the scene's shared bar. A frame lasts an eighth of a second, so the
 * expected progress and stamina values are multiples of that step. Tests that need a hunter create
 * their own and leave it inactive unless it has to kill.
 */
#include "game/characters/survivor/player_survivor.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/outline.h"
#include "engine/storage/preferences.h"
#include "tests/game/characters/controls_scene.h"

namespace CharacterTest {
namespace {

class PlayerSurvivorTest : public ControlsScene {
protected:
    PlayerSurvivorTest() {
        player.control->Initialize(*camera, *joystick, *swipe);
        player.control->Activate();
        runtime.Step();
    }
    Survivor& Body() { return *player.survivor; }
    Vector3 Position() { return Body().GetTransform().Position(); }

    // A task box whose near face is `distance` ahead of the camera point; a trigger, as the
    // level builder makes them.
    GameplayTask& MakeTask(float distance, bool active = true, float duration = 1) {
        GameObject& object = GameObject::Create("Task");
        const Vector3 eye = player.cameraPoint->Position();
        // The box is 0.5 deep, so its centre lies 0.25 beyond the near face: a distance of 1 puts
        // the centre at 1.25. The box is not turned with the body, so the distance holds only
        // while the survivor faces along the z axis.
        object.GetTransform().SetPosition(eye +
                                          Body().GetTransform().Forward() * (distance + 0.25f));
        object.AddComponent<BoxCollider>(BoxColliderDef{.size = {3, 1, 0.5f}, .isTrigger = true});
        object.AddComponent<Outline>();
        GameplayTask& task =
            object.AddComponent<GameplayTask>(Shadehold::LevelTasks::GameplayTaskDef{
                .name = "Fuse box", .completeDuration = duration});
        task.SetActive(active);
        return task;
    }
    bool BarShown() const { return progressBar->GetGameObject().ActiveSelf(); }

    // As a member initializer this runs after the base scene is built and before the constructor
    // body, which can therefore connect the rig to the camera and the input.
    SurvivorRig player = MakeSurvivor({.player = true});
};

TEST_F(PlayerSurvivorTest, InitialiseHidesTheGivenPartsAndMountsTheCameraAtItsPoint) {
    EXPECT_FALSE(player.label->GetGameObject().ActiveSelf());
    EXPECT_EQ(camera->GetTransform().Parent(), player.cameraPoint);
    EXPECT_EQ(camera->GetTransform().LocalPosition(), Vector3(0));
    EXPECT_EQ(camera->GetTransform().LocalRotation(), Math::Identity());
    EXPECT_FALSE(player.body->GetGameObject().ActiveSelf()) << "only the hands show";
    EXPECT_TRUE(player.hands->GetGameObject().ActiveSelf());
    EXPECT_TRUE(player.visual->AudioEnabled);
}

TEST_F(PlayerSurvivorTest, TheJoystickMovesAtFullSpeedPastADeflectionOf0_01) {
    const float fullStep = playerSurvivorConfig.Speed() * Frame;
    struct Case {
        Vector2 offset;  // pixels; the ring's radius is 100
        bool moves;
    };
    // The limit applies to the length, not to each axis: (0.6, 0.8) is one pixel long, a
    // deflection of 0.01, and does not move the body. Past the limit the speed does not depend on
    // the deflection, so 1.5 pixels and a drag far outside the ring both give one full step.
    for (Case c : {Case{{1, 0}, false}, Case{{0, -1}, false}, Case{{0.6f, 0.8f}, false},
                   Case{{1.5f, 0}, true}, Case{{0, 1.1f}, true}, Case{{-50, 0}, true},
                   Case{{150, 190}, true}}) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset.x << ", " << c.offset.y);
        Hold(c.offset);
        // The position is taken after the first Hold, so that exactly one frame of steady input is
        // measured.
        const Vector3 before = Position();
        Hold(c.offset);
        const float moved = Math::Magnitude(Position() - before);
        EXPECT_NEAR(moved, c.moves ? fullStep : 0, 1e-4f);
        EXPECT_EQ(player.visual->CurrentAnimation, c.moves ? SurvivorVisual::AnimState::HandsRun
                                                           : SurvivorVisual::AnimState::HandsIdle);
        Let();
    }
}

TEST_F(PlayerSurvivorTest, TheJoysticksUpIsTheFacing) {
    Body().GetTransform().SetRotation(Math::AngleAxis(90, Math::Up));  // facing +X
    struct Case {
        Vector2 offset;
        Vector3 direction;
    };
    for (Case c : {Case{{0, 60}, Math::Right}, Case{{60, 0}, Math::Back},
                   Case{{0, -60}, Math::Left}, Case{{-60, 0}, Math::Forward}}) {
        Hold(c.offset);
        const Vector3 before = Position();
        Hold(c.offset);
        // Dividing by the length of a full step leaves a unit vector, so the comparison checks the
        // speed as well as the direction.
        const Vector3 step = (Position() - before) / (playerSurvivorConfig.Speed() * Frame);
        EXPECT_NEAR(step.x, c.direction.x, 1e-4f);
        EXPECT_NEAR(step.z, c.direction.z, 1e-4f);
        Let();
    }
    // Released: the finger is off and nothing moves.
    const Vector3 rest = Position();
    runtime.RunFrames(2);
    EXPECT_EQ(Position(), rest);
}

TEST_F(PlayerSurvivorTest, ASwipeTurnsPastALengthOf0_001ByItsHorizontalPartOnly) {
    struct Case {
        Vector2 delta;  // fraction of the screen
        bool touched;
        float turn;  // degrees
    };
    // A whole screen width is worth 360 degrees, so 0.0011 gives 0.396. The drag (0.0008, 0.0008)
    // is about 0.00113 long and passes the limit although neither part does alone, and then only
    // its horizontal part counts: 0.0008 * 360 = 0.288. The last case repeats a large drag without
    // a touch and must turn nothing.
    for (Case c :
         {Case{{0.001f, 0}, true, 0}, Case{{0, -0.001f}, true, 0}, Case{{0.0011f, 0}, true, 0.396f},
          Case{{-0.0011f, 0}, true, -0.396f}, Case{{0.0008f, 0.0008f}, true, 0.288f},
          Case{{0, 0.002f}, true, 0}, Case{{0.25f, 0}, true, 90}, Case{{0.25f, 0}, false, 0}}) {
        SCOPED_TRACE(testing::Message() << "drag " << c.delta.x << ", " << c.delta.y);
        // Turns add up from case to case, so each one is measured against the yaw it started with.
        const float before = Yaw(Body().GetTransform());
        Swipe(c.delta, c.touched);
        EXPECT_NEAR(Yaw(Body().GetTransform()) - before, c.turn, 1e-3f);
    }
}

TEST_F(PlayerSurvivorTest, NothingMovesOrTurnsWhileInactiveOrDead) {
    player.control->Deactivate();
    EXPECT_FALSE(Body().IsActive);
    Hold({0, 60});
    Hold({0, 60});
    Swipe({0.25f, 0});
    EXPECT_EQ(Position(), Vector3(0));
    EXPECT_NEAR(Yaw(Body().GetTransform()), 0, 1e-4f);
    // Control is switched on again first, so that death alone has to stop the movement below.
    player.control->Activate();
    EXPECT_TRUE(Body().IsActive);
    Body().Kill();
    Hold({0, 60});
    Swipe({0.25f, 0});
    EXPECT_EQ(Position(), Vector3(0));
}

TEST_F(PlayerSurvivorTest, TheDriverMovesTheBodyBeforeItsStepSoTiredMovingRecoversAtTheMovingRate) {
    // Sixteen frames are two seconds of running, enough to use up the stamina.
    for (int i = 0; i < 16; ++i) Hold({0, 60});
    ASSERT_TRUE(Body().IsTired);
    const float tired = Body().CurrentStamina();
    Hold({0, 60});
    EXPECT_FLOAT_EQ(Body().CurrentStamina() - tired,
                    playerSurvivorConfig.StaminaRecovery() * Frame);
    // Let runs a frame of its own with the finger lifted, so the sample below is taken with the
    // body already standing.
    Let();
    const float standing = Body().CurrentStamina();
    runtime.Step();
    EXPECT_FLOAT_EQ(Body().CurrentStamina() - standing,
                    playerSurvivorConfig.StaminaStandRecovery() * Frame);
}

TEST_F(PlayerSurvivorTest, LookingAtATaskWorksOnItAndLookingAwayPausesIt) {
    GameplayTask& task = MakeTask(1);
    runtime.Step();
    EXPECT_TRUE(BarShown());
    // One frame of 0.125 s out of a duration of 1 s.
    EXPECT_FLOAT_EQ(progressBar->FillAmount(), 0.125f);
    EXPECT_TRUE(player.control->IsWorkingOnTask());
    runtime.RunFrames(2);
    EXPECT_FLOAT_EQ(task.CompletePercent, 0.375f);

    Body().GetTransform().SetRotation(Math::AngleAxis(90, Math::Up));
    runtime.Step();
    EXPECT_FALSE(BarShown());
    EXPECT_FALSE(player.control->IsWorkingOnTask());
    runtime.RunFrames(3);
    EXPECT_FLOAT_EQ(task.CompletePercent, 0.375f) << "the task keeps its progress";

    Body().GetTransform().SetRotation(Math::Identity());
    runtime.Step();
    EXPECT_TRUE(BarShown());
    EXPECT_FLOAT_EQ(progressBar->FillAmount(), 0.5f);
    // Walking sideways does not stop the work while the ray stays on the task.
    Hold({60, 0});
    EXPECT_FLOAT_EQ(task.CompletePercent, 0.625f);
    Let();
    // The frame inside Let brings the work from 0.625 to 0.75, and these two bring it to 0.875 and
    // 1. The full bar is still shown in the completing frame and goes away in the next.
    runtime.RunFrames(2);
    EXPECT_TRUE(task.Completed);
    EXPECT_FLOAT_EQ(progressBar->FillAmount(), 1);
    runtime.Step();
    EXPECT_FALSE(BarShown()) << "a completed task shows no bar";
    runtime.RunFrames(3);
    EXPECT_FALSE(BarShown());
}

TEST_F(PlayerSurvivorTest, PausingOrDyingWhileWorkingHidesTheBar) {
    // Ten seconds of work cannot finish during the test, so only the pause or the death can hide
    // the bar.
    MakeTask(1, true, 10);
    runtime.Step();
    ASSERT_TRUE(BarShown());
    player.control->Deactivate();
    // No frame is run in between: deactivating, and the kill further down, must hide the bar
    // within the call itself. Showing it again does take a frame, because the ray has to find the
    // task first.
    EXPECT_FALSE(BarShown());
    player.control->Activate();
    runtime.Step();
    ASSERT_TRUE(BarShown());
    Body().Kill();
    EXPECT_FALSE(BarShown());
    runtime.Step();
    EXPECT_FALSE(BarShown());
}

TEST_F(PlayerSurvivorTest, AnInactiveOrFarTaskIsNotWorkedOn) {
    struct Case {
        const char* name;
        float distance;
        bool active;
        bool worked;
    };
    // The two distances of 1.49 and 1.51 close in on a reach of 1.5. Two frames on a task of one
    // second make 0.25.
    for (Case c :
         {Case{"inactive", 0.5f, false, false}, Case{"just within reach", 1.49f, true, true},
          Case{"out of reach", 1.51f, true, false}}) {
        SCOPED_TRACE(c.name);
        GameplayTask& task = MakeTask(c.distance, c.active);
        runtime.RunFrames(2);
        EXPECT_EQ(BarShown(), c.worked);
        EXPECT_FLOAT_EQ(task.CompletePercent, c.worked ? 0.25f : 0);
        // Each case adds another box to the same scene, so the old one is hidden or it would still
        // stand before the survivor in the next case. It also shows that a task vanishing during
        // work takes the bar with it.
        task.GetGameObject().SetActive(false);
        runtime.Step();
        EXPECT_FALSE(BarShown());
    }
}

TEST_F(PlayerSurvivorTest, ABreathingTiredSurvivorFallsSilentWhileTheHunterIsInsideItsTrigger) {
    HunterRig hunter = MakeHunter({.position = {30, 0, 0}});
    auto breathing = [&] {
        return player.sounds2D->IsPlaying() && player.sounds2D->Clip() == exhaustedClip;
    };
    for (int i = 0; i < 16; ++i) Hold({0, 60});
    Let();
    ASSERT_TRUE(Body().IsTired);
    EXPECT_TRUE(breathing());
    EXPECT_TRUE(player.control->IsBreathingExhausted());

    // Two units away: inside the survivor's trigger, out of the hunter's reach.
    hunter.object->GetTransform().SetPosition(Position() + Vector3(2, 0, 0));
    runtime.Step();
    EXPECT_TRUE(player.control->HunterChasing());
    EXPECT_FALSE(breathing());
    runtime.RunFrames(3);
    EXPECT_TRUE(Body().IsTired);
    EXPECT_FALSE(breathing());

    hunter.object->GetTransform().SetPosition(Position() + Vector3(30, 0, 0));
    runtime.Step();
    EXPECT_FALSE(player.control->HunterChasing());
    EXPECT_TRUE(breathing()) << "back once the hunter has left";

    int frames = 0;
    // The limit of 40 frames, five seconds, keeps the test from hanging if the survivor never
    // recovers.
    while (Body().IsTired && frames < 40) {
        runtime.Step();
        ++frames;
    }
    runtime.Step();
    EXPECT_FALSE(breathing());
    EXPECT_FALSE(player.control->IsBreathingExhausted());
}

TEST_F(PlayerSurvivorTest, TheHunterCountsAsInsideWhileAnyOfItsCollidersIs) {
    HunterRig hunter = MakeHunter({.position = {30, 0, 0}});
    struct Step {
        float distance;  // the survivor's trigger reaches 3, the hunter's 1 and its capsule 0.5
        bool inside;
    };
    // Two reaches add up to the distance of contact: 3 + 1 = 4 for the hunter's trigger and 3 +
    // 0.5 = 3.5 for its capsule. At 3.7 the capsule has left but the trigger has not, so the
    // hunter still counts as inside; at 4.2 both are out. The order matters, since going from 2 to
    // 3.7 is what makes one collider leave before the other.
    for (Step step :
         {Step{2, true}, Step{3.7f, true}, Step{4.2f, false}, Step{3.2f, true}, Step{30, false}}) {
        SCOPED_TRACE(testing::Message() << "hunter at " << step.distance);
        hunter.object->GetTransform().SetPosition(Position() + Vector3(step.distance, 0, 0));
        runtime.Step();
        EXPECT_EQ(player.control->HunterChasing(), step.inside);
    }
}

TEST_F(PlayerSurvivorTest, AHunterThatGoesAwayInsideTheTriggerIsNoLongerInside) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroyed" : "hidden");
        HunterRig hunter = MakeHunter({.position = Position() + Vector3(2, 0, 0)});
        runtime.Step();
        ASSERT_TRUE(player.control->HunterChasing());
        if (destroy) {
            Destroy(*hunter.object);
        } else {
            hunter.object->SetActive(false);
        }
        runtime.RunFrames(2);
        EXPECT_FALSE(player.control->HunterChasing());
    }
}

TEST_F(PlayerSurvivorTest, ATaskDestroyedAtOnceByItsCompletionListenerEndsTheWorkSafely) {
    Ref<GameObject> task(MakeTask(1, true, 0.25f).GetGameObject());
    // The listener destroys the task while its completion is still being reported, so the control
    // must not use the task after that call returns. The Ref above turns false once the object is
    // gone.
    GameplayTask::OnComplete().Add(
        [](GameplayTask& done) { DestroyImmediate(done.GetGameObject()); });
    runtime.RunFrames(2);
    EXPECT_FALSE(task);
    EXPECT_TRUE(BarShown());
    EXPECT_FLOAT_EQ(progressBar->FillAmount(), 1);
    runtime.Step();
    EXPECT_FALSE(BarShown());
}

TEST_F(PlayerSurvivorTest, KilledByTheHuntersTouchItVibratesOnce) {
    HunterRig hunter = MakeHunter({.position = {0, 0, 1.2f}});
    hunter.hunter->Activate();
    // Only the difference is compared, so pulses recorded earlier do not matter.
    const size_t before = Pulses().Pulses().size();
    runtime.RunFrames(3);
    EXPECT_TRUE(Body().IsDead);
    EXPECT_EQ(Pulses().Pulses().size() - before, 1u) << "the bot hunter itself never vibrates";
    EXPECT_FALSE(player.control->IsWorkingOnTask());
}

TEST_F(PlayerSurvivorTest, DeathVibratesOnlyWithVibrationOn) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "vibration on" : "vibration off");
        // The setting is written before the survivor is made, so it is in force both at creation
        // and at death. The control of this second rig is never initialised, and the death must
        // vibrate all the same; the repeated Kill must add no pulse.
        Preferences::SetInt("vibrationIsOn", on ? 1 : 0);
        SurvivorRig other = MakeSurvivor({.position = {10, 0, 0}, .player = true});
        const size_t before = Pulses().Pulses().size();
        other.survivor->Kill();
        other.survivor->Kill();
        EXPECT_EQ(Pulses().Pulses().size() - before, on ? 1u : 0u);
        other.object->SetActive(false);
    }
}

}  // namespace
}  // namespace CharacterTest
