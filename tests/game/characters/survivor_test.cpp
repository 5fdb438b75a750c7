/*
 * Drives a survivor frame by frame and checks its movement, stamina, death, power-ups, turning and
 * invisibility. A typical test makes a rig, activates the survivor, then alternates a call such as
 * Move with a runtime step, so the order inside a frame is part of what is checked. A frame is an
 * eighth of a second, a binary fraction, which lets many expected values be exact. The armed
 * fixture adds a hunter, a gas spray and a flashlight; once one is armed, bringing the hunter
 * within reach makes the next step fire it.
 */
#include "game/characters/survivor/survivor.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/time.h"
#include "engine/tween/tween.h"
#include "game/game_data/game_data_storage.h"
#include "tests/game/characters/character_scene.h"

namespace CharacterTest {
namespace {

using Shadehold::GameData::GameDataStorage;
using AnimState = SurvivorVisual::AnimState;

// Rigs are made after the constructor's step, so a call such as LookRotation that comes before a
// test's own first step already works with a full frame time.
class SurvivorTest : public CharacterScene {
protected:
    // A first frame, so the frame time reads as it does inside every later frame.
    SurvivorTest() { runtime.Step(); }

    // Moves the survivor as its driver does: before the body's own step of the frame.
    void MoveFrames(Survivor& survivor, int frames, Vector3 direction = Math::Forward) {
        // Move drains stamina at once and the step after it does the recovery, so a test that
        // needs the value in between calls the two itself.
        for (int i = 0; i < frames; ++i) {
            survivor.Move(direction);
            runtime.Step();
        }
    }
};

TEST_F(SurvivorTest, MovesAtSpeedTimesOnePlusTheBoostAndTiredDoesNotSlowIt) {
    struct Case {
        float boost;
        bool tired;
        float speed;
    };
    // Speed 4 is multiplied by one plus the boost: 0.5 gives 4 x 1.5 = 6, and 1.25 gives 4 x 2.25
    // = 9.
    for (Case c :
         {Case{0, false, 4}, Case{0, true, 4}, Case{0.5f, false, 6}, Case{1.25f, false, 9}}) {
        SCOPED_TRACE(testing::Message() << "boost " << c.boost << " tired " << c.tired);
        SurvivorRig rig = MakeSurvivor({.position = {20 * c.boost, 0, 0}});
        Survivor& survivor = *rig.survivor;
        survivor.Activate();
        runtime.Step();
        if (c.boost > 0) survivor.ActivateSpeedPowerUp(true, c.boost);
        // Sixteen frames drain 16 x 0.125 = 2, the whole stamina. The four moves measured below
        // win back just 0.0625 a frame, so the survivor is still tired at the last check.
        if (c.tired) MoveFrames(survivor, 16);
        EXPECT_FLOAT_EQ(survivor.CalculateSpeed(), c.speed);
        const Vector3 start = survivor.GetTransform().Position();
        MoveFrames(survivor, 4);
        EXPECT_NEAR(survivor.GetTransform().Position().z - start.z, c.speed * 4 * Frame, 1e-4f);
        EXPECT_EQ(survivor.IsTired, c.tired);
        rig.object->SetActive(false);
    }
}

TEST_F(SurvivorTest, StaminaThatReachesExactlyZeroTires) {
    SurvivorRig rig = MakeSurvivor();
    Survivor& survivor = *rig.survivor;
    survivor.Activate();
    MoveFrames(survivor, 15);  // 2 stamina at 1 per second: 0.125 left
    EXPECT_FALSE(survivor.IsTired);
    EXPECT_FLOAT_EQ(survivor.CurrentStamina(), 0.125f);
    // No step yet, to read the stamina between the drain and the recovery: 0.125 - 0.125 is
    // exactly 0, and zero already counts as tired.
    survivor.Move(Math::Forward);
    EXPECT_TRUE(survivor.IsTired);
    EXPECT_EQ(survivor.CurrentStamina(), 0.0f);
    // The body's step of the same frame recovers at the moving rate.
    runtime.Step();
    EXPECT_EQ(survivor.CurrentStamina(), 0.0625f);
}

TEST_F(SurvivorTest, RecoveryRunsWhileTiredAtTheStandOrMovingRateAndClampsAtBothEnds) {
    // Stamina 2; the tiring frame itself recovers once at the moving rate (0.0625 a frame).
    struct Case {
        const char* name;
        float loss, standRecovery;
        bool moving;
        int framesToTired;
        float tiredStamina;  // before that first recovery
        int framesToRested;  // after the tiring frame
    };
    // A loss of 3 takes 0.375 a frame: five frames leave 0.125 and the sixth brings 2 - 2.25 =
    // -0.25. In the last row standing recovers 0.75 x 0.125 = 0.09375 a frame, so twenty frames
    // reach 1.9375 and the twenty-first passes 2.
    const Case cases[] = {
        {"standing", 1, 1, false, 16, 0, 16},                  // 0.0625 + 16 x 0.125, clamped
        {"moving", 1, 1, true, 16, 0, 31},                     // 0.0625 + 31 x 0.0625
        {"overshoot below zero", 3, 1, false, 6, -0.25f, 16},  // clamped to 0 first
        {"overshoot above full", 1, 0.75f, false, 16, 0, 21},  // 0.0625 + 21 x 0.09375
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SurvivorConfig config{{.speed = 4,
                               .stamina = 2,
                               .staminaLoss = c.loss,
                               .staminaRecovery = 0.5f,
                               .staminaStandRecovery = c.standRecovery}};
        SurvivorRig rig = MakeSurvivor();
        Survivor& survivor = *rig.survivor;
        survivor.Initialize(config);
        survivor.Activate();
        MoveFrames(survivor, c.framesToTired - 1);
        EXPECT_FALSE(survivor.IsTired);
        survivor.Move(Math::Forward);
        ASSERT_TRUE(survivor.IsTired);
        EXPECT_FLOAT_EQ(survivor.CurrentStamina(), c.tiredStamina);
        runtime.Step();
        // In the overshoot row -0.25 + 0.0625 is still below zero and must read 0, not -0.1875;
        // sixteen standing frames of 0.125 then give exactly 2.
        EXPECT_FLOAT_EQ(survivor.CurrentStamina(), std::max(0.0f, c.tiredStamina + 0.0625f));
        int frames = 0;
        // The cap ends the loop if the survivor stays tired, and the frame count below then fails.
        while (survivor.IsTired && frames < 100) {
            EXPECT_FALSE(rig.sounds->IsPlaying());
            if (c.moving) {
                MoveFrames(survivor, 1);
            } else {
                runtime.Step();
            }
            ++frames;
            EXPECT_GE(survivor.CurrentStamina(), 0.0f);
            EXPECT_LE(survivor.CurrentStamina(), 2.0f);
        }
        EXPECT_EQ(frames, c.framesToRested);
        EXPECT_EQ(survivor.CurrentStamina(), 2.0f);
        EXPECT_TRUE(rig.sounds->IsPlaying()) << "the stamina-restored sound";
        rig.object->SetActive(false);
    }
}

TEST_F(SurvivorTest, ASpeedBoostDrainsNothingAndLeavingItTiresWithFullStaminaForOneStep) {
    SurvivorRig rig = MakeSurvivor();
    Survivor& survivor = *rig.survivor;
    survivor.Activate();
    MoveFrames(survivor, 16);
    ASSERT_TRUE(survivor.IsTired);
    survivor.ActivateSpeedPowerUp(true, 0.5f);
    EXPECT_FALSE(survivor.IsTired);
    EXPECT_EQ(survivor.CurrentStamina(), 2.0f);
    // Forty frames would cost 5 stamina at the normal loss, more than the survivor has, so an
    // untouched 2 shows that the drain is off.
    MoveFrames(survivor, 40);
    EXPECT_FALSE(survivor.IsTired);
    EXPECT_EQ(survivor.CurrentStamina(), 2.0f);
    EXPECT_FLOAT_EQ(survivor.CalculateSpeed(), 6.0f);

    // Ending the boost marks the survivor tired though its stamina is full. The next step finds
    // nothing left to recover, ends the tiredness and plays the restored sound.
    survivor.ActivateSpeedPowerUp(false, 0.5f);
    EXPECT_TRUE(survivor.IsTired);
    EXPECT_FLOAT_EQ(survivor.CalculateSpeed(), 4.0f);
    EXPECT_FALSE(rig.sounds->IsPlaying());
    runtime.Step();
    EXPECT_FALSE(survivor.IsTired);
    EXPECT_TRUE(rig.sounds->IsPlaying());
}

TEST_F(SurvivorTest, MovingWithAZeroDirectionStillCountsAsMoving) {
    SurvivorRig rig = MakeSurvivor();
    Survivor& survivor = *rig.survivor;
    rig.visual->AudioEnabled = true;
    survivor.Activate();
    // What counts is that Move was called, not that the position changed: 4 x 0.125 = 0.5 of the 2
    // stamina is gone.
    MoveFrames(survivor, 4, Vector3(0));
    EXPECT_FLOAT_EQ(survivor.CurrentStamina(), 1.5f);
    EXPECT_EQ(rig.visual->CurrentAnimation, AnimState::Run);
    EXPECT_EQ(rig.animator->CurrentStateName(), "Run");
    EXPECT_EQ(rig.steps->OneShotCount(), 2) << "one step each quarter second at speed 4";
    EXPECT_EQ(survivor.GetTransform().Position(), Vector3(0));
}

TEST_F(SurvivorTest, DeactivateShowsIdleOnlyOnALivingBot) {
    struct Case {
        bool player, dead;
        AnimState after;
    };
    // Move puts a bot in Run and the player in HandsRun. Deactivate then changes the living bot
    // alone; the dead bot and the player keep their state.
    for (Case c : {Case{false, false, AnimState::Idle}, Case{false, true, AnimState::Run},
                   Case{true, false, AnimState::HandsRun}}) {
        SCOPED_TRACE(testing::Message() << "player " << c.player << " dead " << c.dead);
        SurvivorRig rig = MakeSurvivor({.player = c.player});
        rig.survivor->Activate();
        rig.survivor->Move(Math::Forward);
        if (c.dead) rig.survivor->Kill();
        rig.survivor->Deactivate();
        EXPECT_FALSE(rig.survivor->IsActive);
        EXPECT_EQ(rig.visual->CurrentAnimation, c.after);
        rig.object->SetActive(false);
    }
}

TEST_F(SurvivorTest, KillIsFinalAndTellsOnce) {
    for (bool player : {false, true}) {
        SCOPED_TRACE(player ? "player" : "bot");
        SurvivorRig rig = MakeSurvivor({.player = player});
        Survivor& survivor = *rig.survivor;
        int deaths = 0;
        survivor.OnDeath.Add([&] { ++deaths; });
        EXPECT_FALSE(rig.limbCollider->IsInWorld()) << "limbs collide only once dead";
        EXPECT_TRUE(rig.limb->IsKinematic());
        survivor.Activate();
        // The eight frames before the second Activate must not show up in the live time, which is
        // 16 x 0.125 = 2 seconds, not 2.5 or 3.
        runtime.RunFrames(4);
        survivor.Deactivate();
        runtime.RunFrames(4);
        survivor.Activate();  // after a pause the live time starts again
        const float activated = Time::GameTime();
        runtime.RunFrames(16);
        survivor.Kill();
        EXPECT_TRUE(survivor.IsDead);
        EXPECT_FLOAT_EQ(survivor.LiveTime().count(), Time::GameTime() - activated);
        EXPECT_FLOAT_EQ(survivor.LiveTime().count(), 16 * Frame);
        EXPECT_FALSE(rig.controller->Enabled());
        EXPECT_FALSE(rig.label->GetGameObject().ActiveSelf());
        EXPECT_TRUE(rig.limbCollider->IsInWorld());
        EXPECT_FALSE(rig.limb->IsKinematic());
        EXPECT_FALSE(rig.animator->Enabled());
        EXPECT_EQ(rig.ragdoll->IsActive, true);
        // With four frames between the kills, a live time taken afresh would read 2.5 seconds, and
        // a second notice would raise the deaths to 2.
        runtime.RunFrames(4);
        const float liveTime = survivor.LiveTime().count();
        survivor.Kill();
        EXPECT_EQ(deaths, 1);
        EXPECT_EQ(survivor.LiveTime().count(), liveTime);
        rig.object->SetActive(false);
    }
}

TEST_F(SurvivorTest, OnlyABotBleeds) {
    SurvivorRig bot = MakeSurvivor();
    SurvivorRig player = MakeSurvivor({.position = {5, 0, 0}, .player = true});
    bot.survivor->Kill();
    player.survivor->Kill();
    EXPECT_TRUE(bot.bloodPool->IsPlaying());
    EXPECT_TRUE(bot.bloodSplat->IsPlaying());
    EXPECT_FALSE(player.bloodPool->IsPlaying());
    EXPECT_FALSE(player.bloodSplat->IsPlaying());
}

TEST_F(SurvivorTest, AnOnDeathListenerMayDestroyTheSurvivor) {
    SurvivorRig rig = MakeSurvivor();
    Ref<GameObject> object(rig.object);
    // The object is destroyed from inside Kill, while the survivor is still telling its listeners.
    // The frames after that would expose anything that still reaches for it.
    rig.survivor->OnDeath.Add([&] { Destroy(*rig.object); });
    rig.survivor->Activate();
    runtime.Step();
    rig.survivor->Kill();
    runtime.Step();
    EXPECT_FALSE(object);
    runtime.RunFrames(2);
}

// A point `distance` ahead of the facing, turned by `degrees` about the up axis.
Vector3 Ahead(float degrees, float distance, float height = 0) {
    // Positive degrees turn to the right, so Ahead(90, 1) is Math::Right. The distance counts
    // along the ground: 2 ahead and 2 up is a point about 2.83 away.
    return Math::AngleAxis(degrees, Math::Up) * Vector3(0, height, distance);
}

TEST_F(SurvivorTest, TheAimedCheckTakesFifteenDegreesAndTheDistanceInThreeDimensions) {
    const float limit = Survivor::AimedPowerUpAngle;
    struct Case {
        const char* name;
        Vector3 offset;  // from the survivor, in its own frame
        bool inRange;
    };
    // Both limits are inclusive and the angle is taken in three dimensions. A point 2.5 ahead and
    // 0.5 up rises 11.3 degrees and passes; one 2 ahead and 2 up is within 3 units but rises 45
    // degrees and fails. The hundred-thousandth case points up and backwards, yet is so short that
    // it counts as the same point.
    const Case cases[] = {
        {"straight ahead at exactly the distance", Ahead(0, 3), true},
        {"exactly fifteen degrees right at exactly the distance", Ahead(limit, 3), true},
        {"exactly fifteen degrees left at exactly the distance", Ahead(-limit, 3), true},
        {"a thousandth of a degree past", Ahead(limit + 0.001f, 2), false},
        {"a thousandth of a degree past on the left", Ahead(-limit - 0.001f, 2), false},
        {"a ten-thousandth of a unit past the distance", Ahead(0, 3.0001f), false},
        {"the same point", Vector3(0), true},
        {"within a hundred-thousandth", {0, 0.000005f, -0.000005f}, true},
        {"behind", Ahead(180, 1), false},
        {"a little higher", Ahead(0, 2.5f, 0.5f), true},
        {"much higher though straight ahead on the map", Ahead(0, 2, 2), false},
        {"much lower", Ahead(5, 2, -1.2f), false},
    };
    struct Pose {
        Vector3 position;
        float yaw;
    };
    // A moved and turned survivor brings rounding into the points that lie exactly on a limit.
    // They must still pass, while those just past it fail.
    for (Pose pose : {Pose{{0, 0, 0}, 0}, Pose{{5, 1, -3}, 90}, Pose{{-2, 0, 7}, -135}}) {
        SCOPED_TRACE(testing::Message() << "survivor yawed " << pose.yaw);
        SurvivorRig rig = MakeSurvivor({.position = pose.position, .yawDegrees = pose.yaw});
        const Quaternion rotation = rig.survivor->GetTransform().Rotation();
        for (const Case& c : cases) {
            EXPECT_EQ(rig.survivor->IsInAimedRange(pose.position + rotation * c.offset, 3),
                      c.inRange)
                << c.name;
        }
        rig.object->SetActive(false);
    }
}

// Sets an active player survivor and hunter face to face, with one power-up of each kind ready to
// arm. The rigs are members, built before the constructor's body, which can therefore activate
// them. The stored counts differ, so mixing up the kinds would show.
class ArmedSurvivorTest : public SurvivorTest {
protected:
    ArmedSurvivorTest() {
        GameDataStorage::SetPowerUpCount("gas_spray", 3);
        GameDataStorage::SetPowerUpCount("flashlight", 5);
        survivor.survivor->Activate();
        hunter.hunter->Activate();
        runtime.Step();
        // The player's survivor stands idle in its hands state.
        survivor.survivor->Stop();
        runtime.Step();
    }
    int Count(const char* id) const { return GameDataStorage::GetPowerUpCount(id); }
    // Moves the hunter and leaves the survivor as it is, at the origin looking along z. A target
    // at z = 4 is out of reach, one at 3 or nearer is in reach.
    void Face(Vector3 target) { hunter.object->GetTransform().SetPosition(target); }
    // Steps until `done` holds, at most `limit` frames; returns the frames stepped.
    int StepUntil(const std::function<bool()>& done, int limit = 40) {
        // The condition is tested before the first step, so one that already holds returns 0. When
        // the limit runs out the test fails, but the caller still gets a count.
        int frames = 0;
        while (!done() && frames < limit) {
            runtime.Step();
            ++frames;
        }
        EXPECT_TRUE(done());
        return frames;
    }

    SurvivorRig survivor = MakeSurvivor({.player = true});
    // Active but out of touch: 4 units ahead, the trigger's 1 and the capsule's 0.5 apart.
    HunterRig hunter = MakeHunter({.position = {0, 0, 4}, .yawDegrees = 180});
    std::unique_ptr<TestGasSpray> spray = MakeGasSpray(3);
    std::unique_ptr<TestFlashlight> flashlight = MakeFlashlight(3);
};

// The attack animation paces the spray: the firing step lowers the count, the start point releases
// the gas and stuns, and the stop point ends the gas, stuns again, deactivates the power-up and
// empties the hand.
TEST_F(ArmedSurvivorTest, TheGasSprayFiresThroughTheAnimationAndStunsAtItsStartAndItsEnd) {
    spray->Arm(*survivor.survivor, *hunter.hunter);
    EXPECT_TRUE(survivor.visual->GasSprayInHand());
    EXPECT_TRUE(survivor.gasSpray->GetGameObject().ActiveSelf());
    runtime.RunFrames(3);  // out of reach: nothing fires
    EXPECT_FALSE(survivor.survivor->Attacking());
    EXPECT_EQ(Count("gas_spray"), 3);

    Face({0, 0, 2.5f});
    runtime.Step();
    EXPECT_TRUE(survivor.survivor->Attacking());
    EXPECT_EQ(Count("gas_spray"), 2) << "lowered when it fires";
    EXPECT_EQ(survivor.visual->CurrentAnimation, AnimState::HandsAttack);
    EXPECT_FALSE(hunter.hunter->IsStunned()) << "the stun waits for the spray";

    const int toStart = StepUntil([&] { return hunter.hunter->IsStunned(); });
    // Counted from the step after the firing one, so nothing is added here, unlike for the
    // flashlight.
    EXPECT_EQ(toStart, int(SprayStartTime / Frame));
    EXPECT_TRUE(survivor.gas->IsPlaying());
    EXPECT_EQ(hunter.visual->CurrentAnimation, HunterVisual::AnimState::Stun);

    const int toStop = StepUntil([&] { return !survivor.survivor->Attacking(); });
    EXPECT_EQ(toStop, int((SprayStopTime - SprayStartTime) / Frame));
    EXPECT_FALSE(survivor.gas->IsPlaying());
    // The attack ends in Idle, not HandsIdle; the Stop at the end of the test brings the hands
    // state back.
    EXPECT_EQ(survivor.visual->CurrentAnimation, AnimState::Idle);
    EXPECT_FALSE(spray->Active);
    EXPECT_EQ(spray->deactivations, 1);
    EXPECT_FALSE(survivor.visual->GasSprayInHand());
    EXPECT_FALSE(survivor.gasSpray->GetGameObject().ActiveSelf());
    EXPECT_FALSE(survivor.animator->GetBool("GasSpray"));

    // The finish stunned again: one stun duration from the stop, not from the start.
    const int freed = StepUntil([&] { return !hunter.hunter->IsStunned(); });
    EXPECT_EQ(freed, int(hunterConfig.StunDuration() / Frame));
    EXPECT_EQ(Count("gas_spray"), 2);
    // The player's next idle switch plays the hands again.
    survivor.survivor->Stop();
    EXPECT_EQ(survivor.visual->CurrentAnimation, AnimState::HandsIdle);
}

TEST_F(ArmedSurvivorTest, TheFlashlightStunsAtOnceShinesForItsRealTimeAndStunsAgain) {
    flashlight->Arm(*survivor.survivor, *hunter.hunter);
    EXPECT_TRUE(survivor.visual->FlashlightInHand());
    EXPECT_EQ(Count("flashlight"), 5);
    // A light timed in scaled game time would shine for four times as many frames, so the count
    // below shows that real time is used.
    Time::SetTimeScale(0.25f);
    Face({0, 0, 3});
    runtime.Step();
    EXPECT_TRUE(hunter.hunter->IsStunned());
    EXPECT_TRUE(survivor.survivor->Attacking());
    EXPECT_TRUE(survivor.flashlight->IsShining());
    EXPECT_TRUE(survivor.light->Enabled());
    EXPECT_TRUE(survivor.lightRay->ActiveSelf());
    EXPECT_EQ(Count("flashlight"), 4);

    // Fired inside the frame's update: the delayed stop counts that whole frame.
    const int shone = StepUntil([&] { return !survivor.flashlight->IsShining(); }) + 1;
    EXPECT_EQ(shone, int(FlashlightDuration / Frame));
    Time::SetTimeScale(1);
    EXPECT_FALSE(survivor.light->Enabled());
    EXPECT_FALSE(survivor.lightRay->ActiveSelf());
    EXPECT_FALSE(survivor.survivor->Attacking());
    EXPECT_FALSE(flashlight->Active);
    EXPECT_FALSE(survivor.visual->FlashlightInHand());
    EXPECT_EQ(Count("flashlight"), 4);
    // Stunned again at the end: one stun duration from the stop.
    EXPECT_EQ(StepUntil([&] { return !hunter.hunter->IsStunned(); }),
              int(hunterConfig.StunDuration() / Frame));
}

TEST_F(ArmedSurvivorTest, ArmingOneDisarmsTheOtherWithoutLoweringItsCount) {
    spray->Arm(*survivor.survivor, *hunter.hunter);
    flashlight->Arm(*survivor.survivor, *hunter.hunter);
    EXPECT_FALSE(spray->Active);
    EXPECT_FALSE(survivor.visual->GasSprayInHand());
    EXPECT_FALSE(survivor.animator->GetBool("GasSpray"));
    EXPECT_TRUE(survivor.visual->FlashlightInHand());

    spray->Arm(*survivor.survivor, *hunter.hunter);
    EXPECT_FALSE(flashlight->Active);
    EXPECT_FALSE(survivor.visual->FlashlightInHand());
    EXPECT_TRUE(survivor.visual->GasSprayInHand());
    EXPECT_EQ(Count("gas_spray"), 3);
    EXPECT_EQ(Count("flashlight"), 5);

    // A disarmed kind running out later leaves the armed one alone.
    flashlight->Deactivate();
    EXPECT_TRUE(survivor.visual->GasSprayInHand());
    Face({0, 0, 1.9f});
    runtime.Step();
    EXPECT_TRUE(survivor.survivor->Attacking());
    EXPECT_EQ(Count("gas_spray"), 2);
    EXPECT_EQ(Count("flashlight"), 5);
}

TEST_F(ArmedSurvivorTest, NoFiringWhileInactiveOrDead) {
    spray->Arm(*survivor.survivor, *hunter.hunter);
    Face({0, 0, 2});
    // The hunter is already in reach, so no step may run between arming and Deactivate, nor
    // between Activate and Kill: one live frame there would fire the spray.
    survivor.survivor->Deactivate();
    runtime.RunFrames(3);
    EXPECT_FALSE(survivor.survivor->Attacking());
    survivor.survivor->Activate();
    survivor.survivor->Kill();
    runtime.RunFrames(3);
    EXPECT_FALSE(survivor.survivor->Attacking());
    EXPECT_EQ(Count("gas_spray"), 3);
}

TEST_F(ArmedSurvivorTest, AFlashlightStopThatDestroysTheSurvivorIsSafe) {
    flashlight->Arm(*survivor.survivor, *hunter.hunter);
    Ref<GameObject> object(survivor.object);
    // Destroys the survivor from inside the flashlight's deactivation. Going through the Ref lets
    // a repeated call do nothing once the object is gone.
    flashlight->onDeactivate = [&] {
        if (GameObject* o = object.Get()) Destroy(*o);
    };
    Face({0, 0, 2});
    runtime.RunFrames(int(FlashlightDuration / Frame) + 2);
    EXPECT_FALSE(object);
    EXPECT_TRUE(hunter.hunter->IsStunned());
    runtime.RunFrames(2);
}

TEST_F(ArmedSurvivorTest, ArmingTheSprayWhileTheFlashlightShinesLowersEachCountOnce) {
    flashlight->Arm(*survivor.survivor, *hunter.hunter);
    Face({0, 0, 2});
    runtime.Step();
    ASSERT_TRUE(survivor.survivor->Attacking());
    // Together with the firing step this stops three frames short of the light's end, so its
    // delayed stop is still due when the spray is armed.
    runtime.RunFrames(int(FlashlightDuration / Frame) - 4);
    // Cut short: the spray fires at once and is still spraying when the light's time ends.
    spray->Arm(*survivor.survivor, *hunter.hunter);
    EXPECT_FALSE(flashlight->Active);
    runtime.Step();
    EXPECT_TRUE(survivor.survivor->Attacking());
    EXPECT_EQ(Count("gas_spray"), 2);
    // Runs past both ends. The light's late stop must neither fire the spray again nor deactivate
    // it, so the one deactivation counted is the spray's own.
    runtime.RunFor(FlashlightDuration + 1);
    EXPECT_EQ(Count("gas_spray"), 2) << "the late end of the light started no second spray";
    EXPECT_EQ(Count("flashlight"), 4);
    EXPECT_EQ(spray->deactivations, 1);
    EXPECT_FALSE(survivor.survivor->Attacking());
}

TEST_F(ArmedSurvivorTest, AnEarlierSprayRunningOutLeavesTheShiningFlashlightAlone) {
    spray->Arm(*survivor.survivor, *hunter.hunter);
    flashlight->Arm(*survivor.survivor, *hunter.hunter);
    Face({0, 0, 2});
    runtime.Step();
    ASSERT_TRUE(survivor.flashlight->IsShining());
    // The spray is no longer the armed one, so its end may change neither the attack nor the prop
    // in hand.
    spray->Deactivate();
    EXPECT_TRUE(survivor.survivor->Attacking());
    EXPECT_TRUE(survivor.visual->FlashlightInHand());
    runtime.RunFor(FlashlightDuration + 1);
    EXPECT_EQ(Count("flashlight"), 4) << "fired once";
    EXPECT_EQ(Count("gas_spray"), 3);
}

TEST_F(SurvivorTest, LookRotationTurnsAFullCircleASecondAtMost) {
    SurvivorRig rig = MakeSurvivor();
    Transform& transform = rig.survivor->GetTransform();
    auto expectFacing = [&](Vector3 expected) {
        EXPECT_NEAR(transform.Forward().x, expected.x, 1e-5f);
        EXPECT_NEAR(transform.Forward().z, expected.z, 1e-5f);
    };
    // 45 degrees a frame.
    rig.survivor->LookRotation(Math::Right);
    expectFacing(Ahead(45, 1));
    rig.survivor->LookRotation(Math::Right);
    expectFacing(Math::Right);
    // From 90 to 100 degrees leaves 10, less than the 45 a call may turn, so the survivor lands on
    // the target without swinging past.
    rig.survivor->LookRotation(Ahead(100, 1));
    expectFacing(Ahead(100, 1));  // the rest of the way exactly
    // Minus a quarter is a quarter turn to the left, from 100 degrees to 10, beyond what
    // LookRotation would turn in one frame.
    rig.survivor->Rotate(-0.25f);
    expectFacing(Ahead(10, 1));
}

TEST_F(SurvivorTest, APendingBlinkGoesWithTheInvisibilityThatAskedForIt) {
    auto alpha = [](Renderer& renderer) { return renderer.Material()->color.a; };
    for (bool endEarly : {false, true}) {
        SCOPED_TRACE(endEarly ? "ended before the blinking" : "kept on");
        SurvivorRig rig = MakeSurvivor({.player = true});
        rig.survivor->ActivateInvisibilityPowerUp(true, 1);
        EXPECT_TRUE(rig.survivor->InvisibilityModeEnabled);
        EXPECT_FLOAT_EQ(alpha(*rig.hands), 0.25f);
        // The blinking begins some time after the invisibility: later than these four frames, but
        // within the ten run in all. Switching off here therefore catches the blink while it is
        // still pending.
        runtime.RunFrames(4);
        if (endEarly) rig.survivor->ActivateInvisibilityPowerUp(false, 1);
        runtime.RunFrames(6);
        EXPECT_EQ(Tweening::IsTweening(Tweening::TweenTarget(*rig.hands)), !endEarly);
        if (endEarly) {
            EXPECT_EQ(alpha(*rig.hands), 1.0f);
        }
        rig.object->SetActive(false);
    }
}

}  // namespace
}  // namespace CharacterTest
