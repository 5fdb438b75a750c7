/*
 * Drives a player-controlled hunter with simulated joystick and swipe input and checks where the
 * camera is mounted, when the body may turn and when it may move. The fixture builds the rig,
 * hands the scene's camera, joystick and swipe area to the control and runs one frame before each
 * test body. The tests then switch the control on or off and read the outcome from the hunter's
 * transform.
 */
#include "game/characters/hunter/player_hunter.h"

#include <gtest/gtest.h>

#include "tests/game/characters/controls_scene.h"

namespace CharacterTest {
namespace {

class PlayerHunterTest : public ControlsScene {
protected:
    PlayerHunterTest() {
        player.control->Initialize(*camera, *joystick, *swipe);
        runtime.Step();
    }
    Transform& Body() { return player.hunter->GetTransform(); }

    HunterRig player = MakeHunter({.player = true, .skin = 1});
};

TEST_F(PlayerHunterTest, TheCameraSitsAtTheSkinsPointAndTheSkinsBodyIsHidden) {
    EXPECT_EQ(player.control->Hunter(), player.hunter) << "found beside it";
    EXPECT_EQ(camera->GetTransform().Parent(), player.visual->CameraPoint());
    EXPECT_EQ(player.visual->CameraPoint(), &player.skins[1]->CameraPoint());
    EXPECT_EQ(camera->GetTransform().LocalPosition(), Vector3(0));
    EXPECT_FALSE(player.skinBodies[1]->ActiveSelf());
    EXPECT_TRUE(player.skins[1]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(player.skins[0]->GetGameObject().ActiveSelf());
}

TEST_F(PlayerHunterTest, TurningNeedsActiveOrCanRotateAndMovingNeedsActive) {
    struct Case {
        bool active, canRotate, stunned;
        bool turns, moves;
    };
    // The stunned case stays last because the cases share one hunter and nothing in the loop
    // explicitly lifts the stun. There a swipe of 0.25 must still turn the body 90 degrees while
    // the joystick moves it by 0.
    for (Case c : {Case{false, false, false, false, false}, Case{false, true, false, true, false},
                   Case{true, false, false, true, true}, Case{true, false, true, true, false}}) {
        SCOPED_TRACE(testing::Message() << "active " << c.active << " can rotate " << c.canRotate
                                        << " stunned " << c.stunned);
        if (c.active) {
            player.control->Activate();
        } else {
            player.control->Deactivate();
        }
        EXPECT_EQ(player.hunter->IsActive, c.active);
        player.control->CanRotate = c.canRotate;
        if (c.stunned) player.hunter->ActivateStun();
        Body().SetRotation(Math::Identity());
        Swipe({0.25f, 0});
        EXPECT_NEAR(Yaw(Body()), c.turns ? 90 : 0, 1e-3f);
        // The swipe may have left the body facing +X, and the walk would then not show up in z.
        Body().SetRotation(Math::Identity());
        Hold({0, 60});
        const Vector3 before = Body().Position();
        Hold({0, 60});
        const float moved = Body().Position().z - before.z;
        EXPECT_NEAR(moved, c.moves ? player.hunter->GetCurrentSpeed() * Frame : 0, 1e-4f);
        Let();
    }
}

TEST_F(PlayerHunterTest, TheThresholdsAreThoseOfTheSurvivor) {
    player.control->Activate();
    // One pixel and 0.001 of the screen sit exactly on the limits, which have to be exceeded.
    Hold({1, 0});
    Hold({1, 0});
    Swipe({0.001f, 0});
    Swipe({0, 0.002f});
    EXPECT_EQ(Body().Position(), Vector3(0));
    EXPECT_NEAR(Yaw(Body()), 0, 1e-4f);
    Let();
}

}  // namespace
}  // namespace CharacterTest
