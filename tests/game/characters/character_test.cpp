/*
 * Exercises the character base through a small subclass that counts the steps it is given, and the
 * cone check as plain arithmetic. The first two tests build their objects in the scene fixture,
 * and the second lets its runtime advance the frames; the cone test needs no scene.
 */
#include "game/characters/character.h"

#include <gtest/gtest.h>

#include "tests/game/characters/character_scene.h"

namespace CharacterTest {
namespace {

using Shadehold::Characters::Character;
using Shadehold::Characters::CharacterDef;

// Counts the body steps the base lets through.
class CountingCharacter final : public Character {
public:
    using Character::Character;
    int steps = 0;

protected:
    void OnActiveUpdate() override { ++steps; }
};

TEST_F(CharacterScene, TheNameGoesOnTheLabelAndHidesWithIt) {
    GameObject& object = GameObject::Create("Figure");
    TextLabel3D& label =
        GameObject::Create("Name", &object.GetTransform()).AddComponent<TextLabel3D>();
    auto& figure = object.AddComponent<CountingCharacter>(
        CharacterDef{.thisIsPlayerCharacter = true, .nameText = &label});
    EXPECT_TRUE(figure.IsPlayer());
    figure.SetName("Ada");
    EXPECT_EQ(figure.CharacterName(), "Ada");
    EXPECT_EQ(label.Text(), "Ada");
    figure.HideName();
    EXPECT_FALSE(label.GetGameObject().ActiveSelf());

    // Built without a def, so there is no label: naming must still store the name and hiding must
    // do nothing harmful.
    auto& unnamed = GameObject::Create("Other").AddComponent<CountingCharacter>();
    unnamed.SetName("Bo");
    unnamed.HideName();
    EXPECT_EQ(unnamed.CharacterName(), "Bo");
    EXPECT_FALSE(unnamed.IsPlayer());
}

TEST_F(CharacterScene, TheBodysStepRunsOnlyWhileActive) {
    auto& figure = GameObject::Create("Figure").AddComponent<CountingCharacter>();
    runtime.RunFrames(3);
    EXPECT_EQ(figure.steps, 0);
    figure.Activate();
    runtime.RunFrames(3);
    figure.Deactivate();
    runtime.RunFrames(3);
    // Nine frames ran, but only the three between Activate and Deactivate count.
    EXPECT_EQ(figure.steps, 3);
}

TEST(CharacterCone, TheEdgesCountAndAnythingMeasurablyPastDoesNot) {
    using Shadehold::Characters::IsWithinCone;
    EXPECT_TRUE(IsWithinCone(3, 15, 3, 15));
    // Float noise beyond both limits still counts as inside, whereas 3.0001 fails below on
    // distance alone and 15.001 on angle alone.
    EXPECT_TRUE(IsWithinCone(3.0000002f, 15.000003f, 3, 15));
    EXPECT_FALSE(IsWithinCone(3.0001f, 10, 3, 15));
    EXPECT_FALSE(IsWithinCone(1, 15.001f, 3, 15));
    EXPECT_TRUE(IsWithinCone(0, 0, 3, 15));
}

}  // namespace
}  // namespace CharacterTest
