/*
 * Runs a hunter's tongue frame by frame to check which survivor it picks, when the hit lands and
 * who is credited with the kill. The tests place survivors relative to the tongue and pass them to
 * Initialize. A step of the runtime then makes the choice seen in SurvivorToAttack, and the attack
 * animation later fires the hit. One counter, fed by the hunter's OnKill, records the kills of a
 * whole test.
 */
#include "game/characters/hunter/tongue.h"

#include <gtest/gtest.h>

#include "tests/game/characters/character_scene.h"

namespace CharacterTest {
namespace {

// The tongue sits 1 unit above the hunter's feet, facing +Z, reaching 6 units and 30 degrees.
class TongueTest : public CharacterScene {
protected:
    TongueTest() {
        hunter.hunter->OnKill.Add([this] { ++kills; });
        runtime.Step();
    }
    Tongue& TheTongue() { return *hunter.tongue; }
    Vector3 TonguePosition() const { return hunter.tongue->GetTransform().Position(); }
    // A point `distance` from the tongue, turned `degrees` on the ground, `height` above it.
    Vector3 FromTongue(float degrees, float distance, float height = 0) const {
        // Turning about Up leaves the height alone, so distance 5 with height 4 is still 5 along
        // the ground but about 6.4 in space.
        return TonguePosition() + Math::AngleAxis(degrees, Math::Up) * Vector3(0, height, distance);
    }
    // Returns limit if the survivor never dies, so a missing hit shows up as 40 rather than as an
    // endless loop.
    int FramesUntilHit(Survivor& survivor, int limit = 40) {
        int frames = 0;
        while (!survivor.IsDead && frames < limit) {
            runtime.Step();
            ++frames;
        }
        return frames;
    }

    HunterRig hunter = MakeHunter({.tongueShown = true});
    int kills = 0;
};

TEST_F(TongueTest, TheConeTakesItsEdgesWithTheAngleOnTheGroundAndTheRangeInSpace) {
    struct Case {
        const char* name;
        float degrees, distance, height;
        bool taken;
    };
    // Heights are above the tongue; the distance is along the ground.
    const Case cases[] = {
        {"straight ahead", 0, 3, 0, true},
        {"exactly at range and maximum angle", 30, 6, 0, true},
        {"exactly at the maximum angle on the left", -30, 4, 0, true},
        {"a thousandth of a degree past", 30.001f, 4, 0, false},
        {"a ten-thousandth past the range", 0, 6.0001f, 0, false},
        {"steeply above: the angle is flat", 10, 2, 4, true},
        {"within range on the ground but not in space", 0, 5, 4, false},
        {"behind", 180, 3, 0, false},
        {"the tongue's own point", 0, 0, 0, true},
    };
    // All cases share one scene, so kills adds up over the loop: five cases are taken, hence the 5
    // at the end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector3 position = FromTongue(c.degrees, c.distance);
        position.y += c.height;
        SurvivorRig target = MakeSurvivor({.position = position});
        TheTongue().Initialize({target.survivor});
        runtime.Step();
        EXPECT_EQ(TheTongue().SurvivorToAttack(), c.taken ? target.survivor : nullptr);
        EXPECT_EQ(hunter.tongueAnimator->IsInState(Animator::StringToHash("Attack")), c.taken);
        // Let the attack, if any, land before the next case.
        runtime.RunFor(2 * TongueHitTime + Frame);
        EXPECT_EQ(target.survivor->IsDead, c.taken);
        // A survivor that was not taken is still alive here, so it is switched off before the next
        // case.
        target.object->SetActive(false);
    }
    EXPECT_EQ(kills, 5);
}

TEST_F(TongueTest, TheFirstInArrayOrderWinsAndTheAnimationsHitKillsIt) {
    SurvivorRig far = MakeSurvivor({.position = FromTongue(0, 5)});
    SurvivorRig nearer = MakeSurvivor({.position = FromTongue(10, 2)});
    SurvivorRig outside = MakeSurvivor({.position = FromTongue(90, 2)});
    TheTongue().Initialize({outside.survivor, far.survivor, nearer.survivor});
    runtime.Step();
    EXPECT_EQ(TheTongue().SurvivorToAttack(), far.survivor);
    // The hit comes from the animation's event, half a second into the attack.
    EXPECT_EQ(FramesUntilHit(*far.survivor), int(TongueHitTime / Frame));
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(hunter.hunter->Kills, 1);
    EXPECT_FALSE(nearer.survivor->IsDead);
    // The next search takes the next living one.
    runtime.Step();
    EXPECT_EQ(TheTongue().SurvivorToAttack(), nearer.survivor);
    EXPECT_FALSE(outside.survivor->IsDead);
}

// Calling OnAttackTongue by hand takes the place of the animation's event. The first call uses up
// the choice, and the real event still fires during the two seconds that follow.
TEST_F(TongueTest, ASecondHitWithoutANewChoiceDoesNothing) {
    SurvivorRig target = MakeSurvivor({.position = FromTongue(0, 4)});
    TheTongue().Initialize({target.survivor});
    runtime.Step();
    TheTongue().OnAttackTongue();
    EXPECT_TRUE(target.survivor->IsDead);
    TheTongue().OnAttackTongue();
    EXPECT_EQ(kills, 1);
    runtime.RunFor(2);
    EXPECT_EQ(kills, 1) << "the animation's own hit finds nothing left to hit";
}

TEST_F(TongueTest, AHitOnASurvivorThatDiedMeanwhileIsNoKill) {
    SurvivorRig target = MakeSurvivor({.position = FromTongue(0, 4)});
    TheTongue().Initialize({target.survivor});
    runtime.Step();
    ASSERT_EQ(TheTongue().SurvivorToAttack(), target.survivor);
    // The death falls between the choice and the hit, so the event arrives with a dead survivor
    // and neither counter may move.
    target.survivor->Kill();
    runtime.RunFor(2);
    EXPECT_EQ(kills, 0);
    EXPECT_EQ(hunter.hunter->Kills, 0);
    EXPECT_EQ(TheTongue().SurvivorToAttack(), nullptr);
}

TEST_F(TongueTest, TheHitIgnoresInvisibilityAndStun) {
    SurvivorRig target = MakeSurvivor({.position = FromTongue(0, 4)});
    target.survivor->ActivateInvisibilityPowerUp(true, 10);
    hunter.hunter->Activate();
    hunter.hunter->ActivateStun();
    TheTongue().Initialize({target.survivor});
    // No step has run since Initialize, so the choosing frame adds 1 to the count.
    EXPECT_EQ(FramesUntilHit(*target.survivor), 1 + int(TongueHitTime / Frame));
    EXPECT_EQ(kills, 1);
}

TEST_F(TongueTest, ItSearchesOnlyWhenShownAndInitialised) {
    SurvivorRig target = MakeSurvivor({.position = FromTongue(0, 4)});
    runtime.RunFrames(3);
    EXPECT_EQ(TheTongue().SurvivorToAttack(), nullptr);
    hunter.hunter->ActivateTonguePowerUp(false);
    EXPECT_FALSE(hunter.tongue->GetGameObject().ActiveSelf());
    TheTongue().Initialize({target.survivor});
    runtime.RunFrames(3);
    EXPECT_EQ(TheTongue().SurvivorToAttack(), nullptr);
    // Initialize is not repeated: the list given while the tongue was hidden must still be there
    // once it is shown.
    hunter.hunter->ActivateTonguePowerUp(true);
    EXPECT_EQ(FramesUntilHit(*target.survivor), 1 + int(TongueHitTime / Frame));
}

TEST_F(TongueTest, TheAngleIsMeasuredOnTheGround) {
    struct Case {
        Vector3 a, b;
        float degrees;
    };
    // Heights are dropped first: (1, 5, 0) and (0, -3, 1) become perpendicular ground vectors, 90
    // degrees apart. The last vector has no ground part and gives 0.
    for (Case c : {Case{{1, 5, 0}, {0, -3, 1}, 90}, Case{{0, 0, 1}, {0, 7, 2}, 0},
                   Case{{0, 0, 1}, {-1, 0, -1}, 135}, Case{{0, 0, 1}, {0, 1, 0}, 0}}) {
        EXPECT_NEAR(Tongue::GetAngle(c.a, c.b), c.degrees, 1e-4f);
    }
}

}  // namespace
}  // namespace CharacterTest
