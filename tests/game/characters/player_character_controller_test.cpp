/*
 * Covers two parts of the player's control: turning a joystick vector into a world direction, and
 * attaching the camera to a character that lacks a camera point. The first is a plain static call;
 * the second needs the scene's camera, joystick and swipe.
 */
#include "game/characters/player_character_controller.h"

#include <gtest/gtest.h>

#include "tests/game/characters/controls_scene.h"

namespace CharacterTest {
namespace {

using Shadehold::Characters::PlayerCharacterController;

TEST(PlayerCharacterController, TheJoysticksDirectionBecomesAUnitVectorOnTheGround) {
    struct Case {
        Vector2 joystick;
        Vector3 world;
    };
    // Joystick y becomes world z. The push (0.3, 0.4) has length 0.5, so it yields (0.6, 0, 0.8);
    // even a push of 0.02 gives full length, while 0.000009 counts as no push.
    for (Case c : {Case{{0, 0}, {0, 0, 0}}, Case{{0.000009f, 0}, {0, 0, 0}},
                   Case{{0.3f, 0.4f}, {0.6f, 0, 0.8f}}, Case{{0, -0.02f}, {0, 0, -1}},
                   Case{{-1, 0}, {-1, 0, 0}}}) {
        const Vector3 world = PlayerCharacterController::CastJoystickDirection(c.joystick);
        EXPECT_NEAR(world.x, c.world.x, 1e-6f);
        EXPECT_EQ(world.y, 0);
        EXPECT_NEAR(world.z, c.world.z, 1e-6f);
    }
}

class MountTest : public ControlsScene {};

TEST_F(MountTest, WithoutACameraPointTheCameraSitsOnTheCharacter) {
    GameObject& character = GameObject::Create("Character");
    character.GetTransform().SetPosition({2, 0, 3});
    // A start far from the character makes the camera's move visible.
    camera->GetTransform().SetPosition({9, 9, 9});
    auto& control = character.AddComponent<Shadehold::Characters::Survivor::PlayerSurvivor>();
    control.Initialize(*camera, *joystick, *swipe);
    EXPECT_EQ(control.CameraPoint(), nullptr);
    EXPECT_EQ(camera->GetTransform().Parent(), &character.GetTransform());
    EXPECT_EQ(camera->GetTransform().Position(), Vector3(2, 0, 3));
    // No body beside it: the control does nothing.
    Hold({0, 60});
    Swipe({0.25f, 0});
    EXPECT_EQ(character.GetTransform().Position(), Vector3(2, 0, 3));
    Let();
}

}  // namespace
}  // namespace CharacterTest
