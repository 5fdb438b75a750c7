/*
 * Checks the hunter's speed, movement gates, stun timing and kills by stepping a simulated runtime
 * and reading the state back. A frame lasts an eighth of a second here, which is where the
 * expected frame counts come from. HunterTest supplies one hunter that has lived a single frame;
 * TouchTest adds an activated survivor within its reach and counters on both sides' events. Kills
 * come about in two ways: a direct KillSurvivor call, or contact with the trigger during a step,
 * which also needs an active, unstunned hunter and a visible survivor.
 */
#include "game/characters/hunter/hunter.h"

#include <gtest/gtest.h>

#include "engine/storage/preferences.h"
#include "tests/game/characters/character_scene.h"

namespace CharacterTest {
namespace {

class HunterTest : public CharacterScene {
protected:
    HunterTest() { runtime.Step(); }

    // Active frames until the stun is over.
    int FramesUntilFree(Hunter& hunter, int limit = 100) {
        // The limit keeps a stun that never ends from hanging the test: the loop then returns 100,
        // which fails the caller's comparison with 5 or 8.
        int frames = 0;
        while (hunter.IsStunned() && frames < limit) {
            runtime.Step();
            ++frames;
        }
        return frames;
    }

    HunterRig hunter = MakeHunter();
};

TEST_F(HunterTest, SpeedGrowsWithEveryKillAndTheBoostAddsOnTop) {
    // Survivor speed 4 x (1 + 25% + n x 10% + boost).
    struct Case {
        int kills;
        float boost;
        float speed;
    };
    // Kills carry over between cases on the one hunter, so the table must list them in rising
    // order: the fourth case adds two kills to the one already made. With 3 kills and a boost of
    // 0.5 the speed is 4 x (1 + 0.25 + 0.3 + 0.5) = 8.2.
    int killed = 0;
    for (Case c : {Case{0, 0, 5}, Case{0, 0.5f, 7}, Case{1, 0, 5.4f}, Case{3, 0, 6.2f},
                   Case{3, 0.5f, 8.2f}}) {
        SCOPED_TRACE(testing::Message() << c.kills << " kills, boost " << c.boost);
        for (; killed < c.kills; ++killed) {
            // The victims stand 10, 13 and 16 units away and the hunter is still inactive, so each
            // death comes from the direct call alone.
            SurvivorRig victim = MakeSurvivor({.position = {10.0f + 3 * float(killed), 0, 0}});
            hunter.hunter->KillSurvivor(*victim.survivor);
        }
        hunter.hunter->ActivateSpeedPowerUp(c.boost > 0, c.boost);
        EXPECT_FLOAT_EQ(hunter.hunter->GetCurrentSpeed(), c.speed);
    }
    EXPECT_EQ(hunter.hunter->Kills, 3);

    // The last case left 3 kills and the boost in force, so one frame of movement covers 8.2 x
    // 0.125 = 1.025 units. Back points along negative z, hence start minus end.
    hunter.hunter->Activate();
    const float startZ = hunter.hunter->GetTransform().Position().z;
    hunter.hunter->Move(Math::Back);
    EXPECT_NEAR(startZ - hunter.hunter->GetTransform().Position().z, 8.2f * Frame, 1e-4f);
    EXPECT_EQ(hunter.visual->CurrentAnimation, HunterVisual::AnimState::Run);
}

TEST_F(HunterTest, MoveAndLookRotationWaitWhileInactiveOrStunnedButRotateDoesNot) {
    Transform& transform = hunter.hunter->GetTransform();
    const Vector3 start = transform.Position();
    hunter.hunter->Move(Math::Back);
    hunter.hunter->LookRotation(Math::Right, 1);
    EXPECT_EQ(transform.Position(), start);
    EXPECT_EQ(transform.Rotation(), Math::Identity());

    hunter.hunter->Activate();
    hunter.hunter->ActivateStun();
    hunter.hunter->Move(Math::Back);
    hunter.hunter->LookRotation(Math::Right, 1);
    EXPECT_EQ(transform.Position(), start);
    EXPECT_EQ(transform.Rotation(), Math::Identity());
    EXPECT_EQ(hunter.visual->CurrentAnimation, HunterVisual::AnimState::Stun);

    // Rotate takes a share of a full turn: 0.25 swings the hunter from forward to right at once,
    // even during the stun.
    hunter.hunter->Rotate(0.25f);
    EXPECT_NEAR(Math::Angle(transform.Forward(), Math::Right), 0, 1e-3f);

    runtime.RunFrames(8);
    ASSERT_FALSE(hunter.hunter->IsStunned());
    // A quarter turn a second at most: 11.25 degrees in one frame.
    hunter.hunter->LookRotation(Math::Back, 0.25f);
    EXPECT_NEAR(Math::Angle(transform.Forward(), Math::Right), 11.25f, 1e-3f);
    EXPECT_EQ(hunter.visual->CurrentAnimation, HunterVisual::AnimState::Stun) << "until it moves";
}

TEST_F(HunterTest, AStunLastsItsDurationOfActiveTimeFromTheLastStun) {
    hunter.hunter->Activate();
    // A stun of 1 second is 8 frames.
    hunter.hunter->ActivateStun();
    EXPECT_EQ(FramesUntilFree(*hunter.hunter), 8);

    // Five of the eight frames pass before the second stun. Had the times added up, 11 frames
    // would remain; had the second stun been ignored, 3.
    hunter.hunter->ActivateStun();
    runtime.RunFrames(5);
    hunter.hunter->ActivateStun();
    EXPECT_EQ(FramesUntilFree(*hunter.hunter), 8) << "a second stun starts the time over";

    // Three frames are spent before the pause, so 8 - 3 = 5 are left after it.
    hunter.hunter->ActivateStun();
    runtime.RunFrames(3);
    hunter.hunter->Deactivate();
    runtime.RunFrames(30);
    EXPECT_TRUE(hunter.hunter->IsStunned()) << "the clock stands still while paused";
    hunter.hunter->Activate();
    EXPECT_EQ(FramesUntilFree(*hunter.hunter), 5);
}

class TouchTest : public HunterTest {
protected:
    // The victim is built after the base constructor's step, so no frame has run with both sides
    // active: the first Step in a test is the first chance of contact.
    TouchTest() {
        hunter.hunter->OnKill.Add([this] { ++kills; });
        victim.survivor->OnDeath.Add([this] { ++deaths; });
        hunter.hunter->Activate();
        victim.survivor->Activate();
    }
    int kills = 0;
    int deaths = 0;
    // Inside the hunter's trigger (radius 1) but not its capsule.
    SurvivorRig victim = MakeSurvivor({.position = {0, 0, 1.2f}});
};

TEST_F(TouchTest, ASurvivorInsideTheTriggerDiesOnceWithTheAttack) {
    runtime.Step();
    EXPECT_TRUE(victim.survivor->IsDead);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(hunter.hunter->Kills, 1);
    EXPECT_EQ(hunter.visual->CurrentAnimation, HunterVisual::AnimState::Attack);
    EXPECT_TRUE(hunter.sound->IsPlaying()) << "the attack sound";
    // Nothing moves the dead survivor away for ten more frames, yet neither the event nor the
    // count may rise, so the speed stays at 4 x 1.35 = 5.4.
    runtime.RunFrames(10);
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(hunter.hunter->Kills, 1);
    EXPECT_FLOAT_EQ(hunter.hunter->GetCurrentSpeed(), 5.4f);
}

TEST_F(TouchTest, NoKillByTouchWhileInvisibleInactiveOrStunnedAndAKillOnceThatEnds) {
    struct Case {
        const char* name;
        std::function<void(Survivor&)> protect;
        std::function<void(Survivor&)> release;
        int releaseFrames;  // frames after the release until the kill
    };
    // The first two cases are undone by their release, so the next one starts with an active
    // hunter. The stun runs out by itself: 8 frames of stun plus one for the next trigger report,
    // less the 6 already run, leaves 3.
    const Case cases[] = {
        {"invisible", [](Survivor& s) { s.ActivateInvisibilityPowerUp(true, 5); },
         [](Survivor& s) { s.ActivateInvisibilityPowerUp(false, 5); }, 1},
        {"inactive hunter", [&](Survivor&) { hunter.hunter->Deactivate(); },
         [&](Survivor&) { hunter.hunter->Activate(); }, 1},
        // Freed by the body's step of the 8th frame, after that frame's trigger reports.
        {"stunned hunter", [&](Survivor&) { hunter.hunter->ActivateStun(); }, [](Survivor&) {}, 3},
    };
    victim.survivor->Kill();  // each case has its own survivor
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SurvivorRig fresh = MakeSurvivor({.position = {0, 0, -1.2f}});
        fresh.survivor->Activate();
        c.protect(*fresh.survivor);
        runtime.RunFrames(6);
        EXPECT_FALSE(fresh.survivor->IsDead);
        const int before = hunter.hunter->Kills;
        c.release(*fresh.survivor);
        int frames = 0;
        while (!fresh.survivor->IsDead && frames < 20) {
            runtime.Step();
            ++frames;
        }
        EXPECT_EQ(frames, c.releaseFrames);
        EXPECT_EQ(hunter.hunter->Kills, before + 1);
        // Takes the dead survivor out of the scene before the next case puts a new one on the same
        // spot.
        fresh.object->SetActive(false);
    }
}

TEST_F(TouchTest, EverySurvivorTouchingDiesInTheSameStep) {
    SurvivorRig second = MakeSurvivor({.position = {1.2f, 0, 0}});
    SurvivorRig outside = MakeSurvivor({.position = {0, 0, -1.6f}});
    second.survivor->Activate();
    runtime.Step();
    EXPECT_TRUE(victim.survivor->IsDead);
    EXPECT_TRUE(second.survivor->IsDead);
    EXPECT_FALSE(outside.survivor->IsDead);
    EXPECT_EQ(kills, 2);
    // Both kills of the one step count towards the speed: 4 x (1 + 0.25 + 0.2) = 5.8.
    EXPECT_FLOAT_EQ(hunter.hunter->GetCurrentSpeed(), 5.8f);
}

TEST_F(TouchTest, GhostModeDoesNotProtect) {
    victim.survivor->ActivateGhostPowerUp(true);
    hunter.hunter->ActivateGhostPowerUp(true);
    runtime.Step();
    EXPECT_TRUE(victim.survivor->IsDead);
}

TEST_F(TouchTest, ListenersMayDestroyBothSidesInTheMiddleOfTheKill) {
    // A Ref turns false once its object is destroyed, so the test can ask afterwards without going
    // through the rig's pointers.
    Ref<GameObject> victimObject(victim.object), hunterObject(hunter.object);
    victim.survivor->OnDeath.Add([&] { Destroy(*victimObject); });
    hunter.hunter->OnKill.Add([&] { Destroy(*hunterObject); });
    runtime.Step();
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(victimObject);
    EXPECT_FALSE(hunterObject);
    runtime.RunFrames(3);
}

TEST_F(HunterTest, KillingADeadSurvivorCountsNothing) {
    SurvivorRig victim = MakeSurvivor({.position = {5, 0, 0}});
    int kills = 0;
    hunter.hunter->OnKill.Add([&] { ++kills; });
    // Kill on the survivor itself bypasses the hunter, so it raises neither OnKill nor the count;
    // the KillSurvivor call after it finds a dead survivor and must change nothing.
    victim.survivor->Kill();
    hunter.hunter->KillSurvivor(*victim.survivor);
    EXPECT_EQ(kills, 0);
    EXPECT_EQ(hunter.hunter->Kills, 0);
    EXPECT_FLOAT_EQ(hunter.hunter->GetCurrentSpeed(), 5);
}

TEST_F(HunterTest, OnlyThePlayersHunterTakesTheKeyAndVibratesAndOnlyWithVibrationOn) {
    struct Case {
        bool player, vibration;
        int pulses;
    };
    int caseIndex = 0;
    for (Case c : {Case{true, true, 1}, Case{true, false, 0}, Case{false, true, 0}}) {
        SCOPED_TRACE(testing::Message() << "player " << c.player << " vibration " << c.vibration);
        Preferences::SetInt("vibrationIsOn", c.vibration ? 1 : 0);
        // The cases sit at x = 20, 40 and 60, which keeps earlier rigs apart from the current one.
        const Vector3 place(20.0f * float(++caseIndex), 0, 0);
        HunterRig killer = MakeHunter({.position = place, .player = c.player});
        SurvivorRig victim = MakeSurvivor({.position = place + Vector3(0, 0, 5)});
        GameObject& key = GameObject::Create("Key");
        key.GetTransform().SetPosition(place + Vector3(0, 0, 5));
        victim.survivor->AddKey(key);
        const size_t before = Pulses().Pulses().size();
        killer.hunter->KillSurvivor(*victim.survivor);
        EXPECT_EQ(int(Pulses().Pulses().size() - before), c.pulses);
        if (c.pulses > 0) {
            EXPECT_EQ(Pulses().Pulses().back().strength, HapticStrength::Medium);
        }
        // A second gives the key time to arrive at the skin's key point, where its local position
        // is zero.
        runtime.RunFor(1);
        HunterSkin& skin = *killer.visual->CurrentSkin();
        if (c.player) {
            EXPECT_EQ(killer.visual->Key(), &key);
            EXPECT_EQ(key.GetTransform().Parent(), &skin.KeyPoint());
            EXPECT_NEAR(Math::Magnitude(key.GetTransform().LocalPosition()), 0, 1e-4f);
        } else {
            EXPECT_EQ(killer.visual->Key(), nullptr);
            EXPECT_EQ(key.GetTransform().Parent(), nullptr);
        }
    }
}

TEST_F(HunterTest, KillingThePlayersSurvivorHidesTheHuntersName) {
    hunter.hunter->SetName("Shade");
    // A bot dies first to show that an ordinary kill leaves the label alone.
    SurvivorRig bot = MakeSurvivor({.position = {5, 0, 0}});
    hunter.hunter->KillSurvivor(*bot.survivor);
    EXPECT_TRUE(hunter.label->GetGameObject().ActiveSelf());
    EXPECT_EQ(hunter.label->Text(), "Shade");
    SurvivorRig player = MakeSurvivor({.position = {-5, 0, 0}, .player = true});
    hunter.hunter->KillSurvivor(*player.survivor);
    EXPECT_FALSE(hunter.label->GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace CharacterTest
