/*
 * Holds a joystick by finger or by direction input and checks the direction it reports, where its
 * knob sits and when an interaction starts and ends. The fixture puts the joystick on a touch area
 * with a ring and a knob, and its callback logs true when the joystick is taken and false when it
 * is let go. Whichever input takes the joystick first keeps it until it lets go, and the other is
 * ignored meanwhile.
 */
#include "engine/ui/joystick.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/engine/ui/ui_test_util.h"

using namespace UiTest;

namespace {

// A 400 x 400 touch area with a 200-pixel ring centred at (200, 200).
// Outlives the fixture: the joystick lets go (and notifies) when the runtime tears it down.
struct InteractionLog {
    std::vector<bool> interactions;
};

// The log comes before the UI among the bases, so it is destroyed after it and can still take the
// last callback.
class JoystickTest : public testing::Test, protected InteractionLog, public UiFixture {
protected:
    JoystickTest() {
        Image& area = MakeImage("Area", Root(), {0, 0}, {400, 400});
        ring = &MakeRect("Ring", area.Rect(), {0, 0}, {200, 200});
        ring->SetPivot({0.5f, 0.5f});
        ring->SetAnchoredPosition({200, 200});
        // The knob is a child of the ring, so its anchored position reads as the offset from the
        // ring's centre.
        GameObject& knobObject = GameObject::CreateWith<RectTransform>("Knob", ring);
        knob = knobObject.GetTransformAs<RectTransform>();
        knob->SetSizeDelta({50, 50});
        joystick = &area.GetGameObject().AddComponent<Joystick>();
        joystick->SetBackground(ring);
        joystick->SetHandle(knob);
        joystick->OnInteraction.Add([this](bool on) { interactions.push_back(on); });
    }
    void ExpectDirection(Vector2 expected) {
        EXPECT_NEAR(joystick->Horizontal(), expected.x, 1e-4f);
        EXPECT_NEAR(joystick->Vertical(), expected.y, 1e-4f);
    }

    RectTransform* ring = nullptr;
    RectTransform* knob = nullptr;
    Joystick* joystick = nullptr;
};

TEST_F(JoystickTest, TheDirectionIsTheOffsetOverTheRadiusClampedToTheUnitCircle) {
    Press({200, 200});
    EXPECT_EQ(interactions, (std::vector<bool>{true}));
    ExpectDirection({0, 0});
    Move({205, 200});  // small moves count at once: no drag threshold
    // The radius is half the ring's width, 100 pixels, so an offset of 5 reads 0.05.
    ExpectDirection({0.05f, 0});
    Move({200, 150});
    ExpectDirection({0, -0.5f});
    // The finger is 400 pixels out, four times the radius, so the length is clamped to 1.
    Move({600, 200});
    ExpectDirection({1, 0});
    // The offset (200, 200) gives (2, 2), of length 2.83, which is scaled back to length 1. The
    // knob shows the clamped value times the radius, about 70.7 pixels on each axis.
    Move({400, 400});
    ExpectDirection({0.70710678f, 0.70710678f});
    EXPECT_NEAR(knob->AnchoredPosition().x, 70.710678f, 1e-3f);
    Release({400, 400});
    EXPECT_EQ(interactions, (std::vector<bool>{true, false}));
    ExpectDirection({0, 0});
    EXPECT_EQ(knob->AnchoredPosition(), Vector2(0));
}

TEST_F(JoystickTest, TheDeadZoneReadsZero) {
    joystick->SetDeadZone(0.2f);
    Press({200, 200});
    // 15 of 100 pixels is 0.15, inside the dead zone of 0.2. Past the zone the value is reported
    // as it is, so 30 pixels read 0.3 and are not rescaled from the zone's edge.
    Move({215, 200});
    ExpectDirection({0, 0});
    Move({230, 200});
    ExpectDirection({0.3f, 0});
}

TEST_F(JoystickTest, ASecondFingerIsIgnoredUntilTheFirstLetsGo) {
    Press({250, 200}, 0);
    Press({100, 100}, 1);
    // The second finger presses and moves inside the area, but the direction stays at the first
    // finger's 50 of 100 pixels.
    Move({100, 300}, 1);
    ExpectDirection({0.5f, 0});
    Release({100, 300}, 1);
    EXPECT_TRUE(joystick->IsHeld());
    EXPECT_EQ(interactions, (std::vector<bool>{true}));
    Release({250, 200}, 0);
    EXPECT_EQ(interactions, (std::vector<bool>{true, false}));
}

TEST_F(JoystickTest, AFloatingRingJumpsUnderTheFingerAndGoesBack) {
    joystick->SetMode(JoystickMode::Floating);
    // The ring is centred on the press, so the direction starts at zero. Measured from the ring's
    // resting place, the finger would already be off by (-100, -80).
    Press({100, 120});
    EXPECT_NEAR(ring->ScreenPosition().x, 100, 1e-3f);
    EXPECT_NEAR(ring->ScreenPosition().y, 120, 1e-3f);
    ExpectDirection({0, 0});
    Move({100, 170});
    ExpectDirection({0, 0.5f});
    Release({100, 170});
    EXPECT_NEAR(ring->ScreenPosition().x, 200, 1e-3f);
}

TEST_F(JoystickTest, DisablingLetsGo) {
    Press({250, 200});
    // The finger is still down, so letting go here does not wait for a release.
    joystick->SetEnabled(false);
    EXPECT_EQ(interactions, (std::vector<bool>{true, false}));
    ExpectDirection({0, 0});
}

TEST_F(JoystickTest, ADirectionInputTakesTheJoystickLikeAFingerAndLetsGoAtZero) {
    // No frame is stepped in this test, so each call has to take effect before it returns.
    joystick->SetDirectionInput({0, 1});
    EXPECT_TRUE(joystick->IsHeld());
    EXPECT_EQ(interactions, (std::vector<bool>{true}));
    ExpectDirection({0, 1});
    EXPECT_NEAR(knob->AnchoredPosition().y, 100, 1e-3f) << "the knob shows it";
    joystick->SetDirectionInput({1, 1});  // a diagonal of two keys
    ExpectDirection({0.70710678f, 0.70710678f});
    EXPECT_EQ(interactions.size(), 1u) << "a change of direction is no new interaction";
    joystick->SetDirectionInput({0, 0});
    EXPECT_FALSE(joystick->IsHeld());
    EXPECT_EQ(interactions, (std::vector<bool>{true, false}));
    ExpectDirection({0, 0});
    EXPECT_EQ(knob->AnchoredPosition(), Vector2(0));
}

TEST_F(JoystickTest, AFingerAndTheDirectionInputDoNotShare) {
    joystick->SetDeadZone(0.2f);
    joystick->SetDirectionInput({0.1f, 0});
    EXPECT_FALSE(joystick->IsHeld()) << "a stick within the dead zone takes nothing";
    Press({250, 200});
    // The finger holds the joystick, so this direction is ignored and the reading stays at 0.5.
    joystick->SetDirectionInput({0, -1});
    ExpectDirection({0.5f, 0});
    joystick->SetDirectionInput({0, 0});
    EXPECT_TRUE(joystick->IsHeld()) << "a zero direction does not release the finger";
    Release({250, 200});
    joystick->SetDirectionInput({-1, 0});
    // Now the direction input holds it, so the press is ignored. The log ends on true because
    // nothing has let go yet.
    Press({200, 300});
    ExpectDirection({-1, 0});
    EXPECT_EQ(interactions, (std::vector<bool>{true, false, true}));
}

}  // namespace
