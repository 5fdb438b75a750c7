// The question before leaving a level, as built on the shipped gameplay page: hidden until
// asked, it stops game time and covers the page; Stay and the page going away give the time
// back at the scale it had, Leave raises OnLeave once.

#include "content/game/leave_confirm_builder.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/ui/scripted_gestures.h"
#include "game/interface/gameplay/leave_confirm.h"
#include "game/interface/swipe_controller.h"
#include "tests/content/game/game_test_util.h"

using namespace Shadehold;
using UserInterface::Gameplay::LeaveConfirm;

namespace {

class LeaveConfirmTest : public testing::Test {
protected:
    LeaveConfirmTest() {
        ui.ShowGameplayPage();
        question = ui.GameplayPage()->GetGameObject().GetComponentInChildren<LeaveConfirm>();
        if (question) question->OnLeave.Add([this] { ++leaves; });
        hand.Step();
    }

    GameTest::Run run{11};
    Engine::ScriptedInput hand{run.runtime};
    UserInterface::UISystem& ui = *UserInterface::UISystem::Instance();
    LeaveConfirm* question = nullptr;
    int leaves = 0;
};

TEST_F(LeaveConfirmTest, AskingStopsGameTimeAndCoversThePageUntilStay) {
    ASSERT_NE(question, nullptr);
    EXPECT_FALSE(question->IsShown());
    auto* swipe = ui.GameplayPage()->SwipeController();
    const Engine::Vector2 middle =
        Engine::UI::ScreenCenter(*Engine::UI::RectTransform::Of(swipe->GetGameObject()));
    ASSERT_TRUE(Engine::UI::Reaches(middle, swipe->GetGameObject()));
    Engine::Time::SetTimeScale(0.5f);
    question->Show();
    EXPECT_TRUE(question->IsShown());
    EXPECT_EQ(Engine::Time::TimeScale(), 0);
    question->Show();  // asked twice: the scale to come back to stays the first one
    EXPECT_FALSE(Engine::UI::Reaches(middle, swipe->GetGameObject()))
        << "the swipe area under the question takes no press";

    ASSERT_TRUE(Engine::UI::TapButton(hand.Finger(0), *question->StayButton()));
    hand.RunUntilIdle(5);
    EXPECT_FALSE(question->IsShown());
    EXPECT_EQ(Engine::Time::TimeScale(), 0.5f);
    EXPECT_EQ(leaves, 0);
}

TEST_F(LeaveConfirmTest, LeaveAnswersOnceAndOnlyWhenAsked) {
    ASSERT_NE(question, nullptr);
    question->Leave();
    EXPECT_EQ(leaves, 0) << "not asked";
    question->Show();
    ASSERT_TRUE(Engine::UI::TapButton(hand.Finger(0), *question->LeaveButton()));
    hand.RunUntilIdle(5);
    EXPECT_EQ(leaves, 1);
    EXPECT_FALSE(question->IsShown());
    EXPECT_EQ(Engine::Time::TimeScale(), 1);
}

TEST_F(LeaveConfirmTest, ThePageGoingAwayClosesTheQuestionAndGivesTheTimeBack) {
    ASSERT_NE(question, nullptr);
    question->Show();
    ui.ShowLobbyPage();
    EXPECT_EQ(Engine::Time::TimeScale(), 1);
    ui.ShowGameplayPage();
    EXPECT_FALSE(question->IsShown()) << "a new level starts unasked";
    EXPECT_EQ(leaves, 0);
}

}  // namespace
