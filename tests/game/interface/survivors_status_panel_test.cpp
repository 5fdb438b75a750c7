// The survivors' status frames: one per survivor in order, full-brightness colours, the dead
// look on death, a fresh row after the panel is disabled.
#include "game/interface/gameplay/survivors_status_panel.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "tests/game/interface/gameplay_test_util.h"

using namespace GameplayTest;
using Shadehold::UserInterface::Gameplay::SurvivorsStatusPanel;
using Shadehold::UserInterface::Gameplay::SurvivorsStatusPanelDef;

namespace {

// Allows a small difference in each channel, since the brightened colours are computed and need
// not match the expected floats bit for bit.
void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

struct BrightnessCase {
    Color survivor;
    Color shown;  // same hue and saturation, value 1, alpha 1
};

class AliveColorTest : public testing::TestWithParam<BrightnessCase>, public Fixture {};

TEST_P(AliveColorTest, ShowsTheSurvivorColourAtFullBrightness) {
    GameObject& object = MakeRect("Frame", canvas, {0, 0}, {40, 40}).GetGameObject();
    Image& background = UiTest::MakeImage("Background", &object.GetTransform(), {0, 0}, {4, 4});
    auto& frame =
        object.AddComponent<SurvivorStatusFrame>(SurvivorStatusFrameDef{.background = &background});
    frame.SetAliveColor(GetParam().survivor);
    // The colour must arrive in two places within the call, with no step: the value the frame
    // keeps and the image it paints.
    ExpectColor(frame.AliveColor(), GetParam().shown);
    ExpectColor(background.GetColor(), GetParam().shown);
}

// Each channel is divided by the largest: 0.2, 0.1, 0.05 over 0.2 gives 1, 0.5, 0.25, and 0, 0.4,
// 0.2 over 0.4 gives 0, 1, 0.5. The grey case shows that an alpha of 0.3 is replaced by 1. Black
// has no largest channel to divide by and is expected to turn white. The last case is at full
// brightness already and stays as it is.
INSTANTIATE_TEST_SUITE_P(StatusFrame, AliveColorTest,
                         testing::Values(BrightnessCase{{0.2f, 0.1f, 0.05f, 1},
                                                        {1, 0.5f, 0.25f, 1}},
                                         BrightnessCase{{0, 0.4f, 0.2f, 1}, {0, 1, 0.5f, 1}},
                                         BrightnessCase{{0.5f, 0.5f, 0.5f, 0.3f}, {1, 1, 1, 1}},
                                         BrightnessCase{{0, 0, 0, 1}, {1, 1, 1, 1}},
                                         BrightnessCase{{1, 0, 1, 1}, {1, 0, 1, 1}}));

TEST(StatusFrame, AliveColourDefaultsToTheYellow) {
    // Taken from a definition with nothing set, so this pins the default itself. The expected
    // channels are byte values divided by 255.
    ExpectColor(SurvivorStatusFrameDef{}.aliveColor, {255 / 255.0f, 235 / 255.0f, 4 / 255.0f, 1});
}

class StatusPanelTest : public testing::Test, public Fixture {
protected:
    StatusPanelTest() {
        panel = &MakeRect("Panel", canvas, {0, 0}, {400, 40})
                     .GetGameObject()
                     .AddComponent<SurvivorsStatusPanel>(
                         SurvivorsStatusPanelDef{.statusFrameTemplate = StatusFrameTemplate()});
        // Each survivor has a single channel at its own strength, 0.5, 0.25 or 0.8, and all of
        // them brighten to 1. The expected backgrounds are therefore plain red, green and blue,
        // and a frame tied to the wrong survivor stands out.
        survivors = {&MakeSurvivor("Red", {0.5f, 0, 0, 1}),
                     &MakeSurvivor("Green", {0, 0.25f, 0, 1}),
                     &MakeSurvivor("Blue", {0, 0, 0.8f, 1})};
    }
    // Uses at, so a missing frame throws and fails the test instead of reading past the end of the
    // list.
    SurvivorStatusFrame& FrameAt(size_t i) const { return *panel->Frames().at(i); }
    void ExpectAlive(size_t i, Color background) const {
        // Adds the index to a failure message, as the same checks run for several frames in one
        // test.
        SCOPED_TRACE(i);
        EXPECT_FALSE(FrameAt(i).Cross()->GetGameObject().ActiveSelf());
        ExpectColor(FrameAt(i).Background()->GetColor(), background);
        ExpectColor(FrameAt(i).Icon()->GetColor(), Color::White());
    }

    SurvivorsStatusPanel* panel = nullptr;
    std::vector<Survivor*> survivors;
};

TEST_F(StatusPanelTest, MakesOneAliveFramePerSurvivorInOrderUnderThePanel) {
    panel->SetSurvivors(survivors);
    ASSERT_EQ(panel->Frames().size(), 3u);
    ExpectAlive(0, {1, 0, 0, 1});
    ExpectAlive(1, {0, 1, 0, 1});
    ExpectAlive(2, {0, 0, 1, 1});
    EXPECT_EQ(FrameAt(1).GetTransform().Parent(), &panel->GetTransform());
}

TEST_F(StatusPanelTest, ADeathMarksOnlyThatSurvivorsFrame) {
    panel->SetSurvivors(survivors);
    // No step follows, so the frame has to take on the dead look within the call to Kill.
    survivors[1]->Kill();
    EXPECT_TRUE(FrameAt(1).Cross()->GetGameObject().ActiveSelf());
    ExpectColor(FrameAt(1).Background()->GetColor(), DeadColor);
    ExpectColor(FrameAt(1).Icon()->GetColor(), DeadIconColor);
    ExpectAlive(0, {1, 0, 0, 1});
    ExpectAlive(2, {0, 0, 1, 1});
}

TEST_F(StatusPanelTest, EarlierFramesStayUntilThePanelIsDisabled) {
    panel->SetSurvivors(survivors);
    panel->SetSurvivors(std::vector<Survivor*>{survivors[0]});
    // The second call adds its row to the first: 3 + 1 = 4.
    EXPECT_EQ(panel->Frames().size(), 4u);

    // Copied before the panel is disabled, because disabling empties the panel's own list. The
    // copies then tell when the frames themselves are gone.
    std::vector<Engine::Ref<SurvivorStatusFrame>> old = panel->Frames();
    panel->GetGameObject().SetActive(false);
    EXPECT_TRUE(panel->Frames().empty());
    runtime.Step();
    for (const auto& frame : old) EXPECT_FALSE(frame) << "destroyed at the end of the frame";

    // The destroyed frames no longer listen to their survivors.
    survivors[0]->Kill();
    panel->GetGameObject().SetActive(true);
    panel->SetSurvivors(std::vector<Survivor*>{survivors[2]});
    ASSERT_EQ(panel->Frames().size(), 1u);
    // The new row holds only the third survivor, who is still alive, so frame 0 is the blue one.
    ExpectAlive(0, {0, 0, 1, 1});
}

TEST_F(StatusPanelTest, ATemplateWithoutAFrameIsReportedAndMakesNoFrame) {
    // This template's builder adds nothing, so a copy of it has no SurvivorStatusFrame for the
    // panel to find.
    auto& bad = MakeRect("Bad", canvas, {0, 0}, {10, 10})
                    .GetGameObject()
                    .AddComponent<SurvivorsStatusPanel>(SurvivorsStatusPanelDef{
                        .statusFrameTemplate = Template("Empty", [](GameObject&) {})});
    // Has to exist before SetSurvivors is called in order to catch the error raised there.
    LogCapture log;
    bad.SetSurvivors(survivors);
    EXPECT_TRUE(bad.Frames().empty());
    // Three survivors are passed but one error is expected: the panel reports the template by name
    // once per call, not once per survivor.
    EXPECT_EQ(log.Count(LogLevel::Error, "Empty"), 1);
    // The copy is gone only after a step, so the children are counted after it.
    runtime.Step();
    EXPECT_EQ(bad.GetTransform().ChildCount(), 0) << "the frameless copy is removed";
}

}  // namespace
