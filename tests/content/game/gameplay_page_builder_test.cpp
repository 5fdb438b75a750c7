// The gameplay page as the lobby builds it, laid out on the reference screen: every control
// and read-out on the screen, none over another, and each control reachable by a finger.

#include "content/game/gameplay_page_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "content/game/stack_layout.h"
#include "engine/input/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scripted_gestures.h"
#include "engine/ui/text.h"
#include "game/interface/gameplay/gameplay_page.h"
#include "game/interface/gameplay/power/power_up_button.h"
#include "game/interface/gameplay/power/power_up_card.h"
#include "game/interface/gameplay/power/power_up_panel.h"
#include "game/interface/gameplay/power/power_ups_screen.h"
#include "game/interface/gameplay/survivors_status_panel.h"
#include "game/interface/gameplay/tasks/tasks_list.h"
#include "game/interface/leader_board.h"
#include "game/interface/leader_board_item.h"
#include "game/interface/overlay_page.h"
#include "game/interface/swipe_controller.h"
#include "game/interface/ui_system.h"
#include "game/power_ups/power_ups_manager.h"
#include "tests/content/game/game_test_util.h"
#include "tests/content/game/layout_test_util.h"

using namespace Shadehold;
using Engine::UI::Rect;
using Engine::UI::RectTransform;

namespace {

using LayoutTest::ExpectApartOnTheScreen;
using LayoutTest::ScreenRect;

// Starts a whole seeded game for each test and swaps the lobby for the gameplay page with a filled
// power-up column, so the tests measure widgets the real game built. Each test gets a fresh
// fixture, so a board or offer opened in one does not carry over to the next.
class GameplayPageLayoutTest : public testing::Test {
protected:
    // Runs after the members below are initialised, so the run has already taken its two start-up
    // frames and the page pointer is set.
    GameplayPageLayoutTest() {
        _ui->ShowGameplayPage();
        // The player owns the free piece of each power-up: the full column.
        _page->PowerUpPanel()->SetPowerUps(
            PowerUps::PowerUpsManager::Instance()->SurvivorPowerUps());
        // One frame passes with the page shown and the column filled before a test reads a
        // rectangle.
        _run.runtime.Step();
    }

    // Must stay the first member: members are initialised in declaration order, and the two
    // pointers below are read from the game this one starts.
    GameTest::Run _run{5};
    UserInterface::UISystem* _ui = UserInterface::UISystem::Instance();
    UserInterface::Gameplay::GameplayPage* _page = _ui->GameplayPage();
};

TEST_F(GameplayPageLayoutTest, EveryWidgetIsOnTheScreenAndNoneCoversAnother) {
    // Ends the test on a screen of another size, since the rectangles collected below are meant
    // for this one.
    ASSERT_EQ(Engine::Screen::Size(), Engine::Vector2(1080, 1920));
    std::vector<std::pair<std::string, Rect>> widgets{
        {"joystick", ScreenRect(*_page->MoveJoystick())},
        {"timer", ScreenRect(*_page->TimerText())},
        {"alive count", ScreenRect(*_page->SurvivorsCountText())},
        {"status panel", ScreenRect(*_page->SurvivorsStatusPanel())},
        {"task list", ScreenRect(*_page->TasksList())},
        {"task progress", ScreenRect(*_page->TaskProgressBar())},
        {"banner", ScreenRect(*_page->StartText())},
        {"overlay", ScreenRect(*_ui->OverlayPage())},
    };
    // At least two buttons are required, because with an empty column the loop would add nothing
    // and the overlap check would pass without having looked at a button.
    const auto& buttons = _page->PowerUpPanel()->Items();
    ASSERT_GE(buttons.size(), 2u);
    for (size_t i = 0; i < buttons.size(); ++i) {
        widgets.emplace_back("power-up " + std::to_string(i), ScreenRect(*buttons[i].Get()));
    }
    ExpectApartOnTheScreen(widgets);
}

TEST_F(GameplayPageLayoutTest, TheOfferedCardsStandApartAboveTheSkipButton) {
    UserInterface::Gameplay::Power::PowerUpsScreen& offer = *_page->PowerUpsScreen();
    // No frame is run between showing the offer and measuring it, which is why the row is laid out
    // by hand below.
    offer.Show();
    const int count = PowerUps::PowerUpsManager::Instance()->SetCount();
    std::vector<UserInterface::Gameplay::Power::PowerUpCard*> cards =
        offer.CreatePowerUpFrames(count);
    // A wrong number of cards ends the test before the first card is used to find the row that
    // holds them all.
    ASSERT_EQ(int(cards.size()), count);
    // The row lays out after the frame's updates; the offer may close itself before then.
    cards.front()
        ->GetTransform()
        .Parent()
        ->GetGameObject()
        .GetComponent<Content::StackLayout>()
        ->Layout();
    std::vector<std::pair<std::string, Rect>> widgets{{"skip", ScreenRect(*offer.SkipButton())}};
    for (size_t i = 0; i < cards.size(); ++i) {
        widgets.emplace_back("card " + std::to_string(i), ScreenRect(*cards[i]));
        // Being on the screen is not enough: a touch at the card's centre must also land on that
        // card.
        EXPECT_TRUE(Engine::UI::Reaches(Engine::UI::ScreenCenter(*RectTransform::Of(*cards[i])),
                                        cards[i]->GetGameObject()))
            << "card " << i;
    }
    ExpectApartOnTheScreen(widgets);
}

TEST_F(GameplayPageLayoutTest, TheLeaderBoardsRowsStandApartAboveItsReachableCloseButton) {
    UserInterface::LeaderBoard& board = *_page->LeaderBoard();
    board.Show();
    const int survivors = 8;  // the most a level holds
    board.AddItems(survivors);
    _run.runtime.RunFor(1);  // the pop-up has grown and the rows are laid out
    // The exact count also guards the fixed indexes below: eight rows and the close button make
    // nine entries.
    ASSERT_EQ(board.Items().size(), size_t(survivors));
    std::vector<std::pair<std::string, Rect>> widgets{
        {"close", ScreenRect(*board.GetGameObject().GetComponentInChildren<Engine::UI::Button>())}};
    for (size_t i = 0; i < board.Items().size(); ++i) {
        widgets.emplace_back("row " + std::to_string(i), ScreenRect(*board.Items()[i].Get()));
    }
    ExpectApartOnTheScreen(widgets);
    // Entry 0 is the close button, so entries 1 and 2 are the first two rows. Screen y grows
    // upwards, so the higher row has the larger lower edge.
    EXPECT_GT(widgets[1].second.min.y, widgets[2].second.min.y) << "the first place on top";
    const auto& close = *board.GetGameObject().GetComponentInChildren<Engine::UI::Button>();
    EXPECT_TRUE(Engine::UI::Reaches(Engine::UI::ScreenCenter(*RectTransform::Of(close)),
                                    close.GetGameObject()));
}

TEST_F(GameplayPageLayoutTest, AFingerReachesEachControlAndTheSwipeAreaElsewhere) {
    const Engine::UI::Joystick& joystick = *_page->MoveJoystick();
    EXPECT_TRUE(Engine::UI::Reaches(Engine::UI::ScreenCenter(*RectTransform::Of(joystick)),
                                    joystick.GetGameObject()));
    for (const auto& button : _page->PowerUpPanel()->Items()) {
        EXPECT_TRUE(Engine::UI::Reaches(Engine::UI::ScreenCenter(*RectTransform::Of(*button.Get())),
                                        button->GetGameObject()));
    }
    const Engine::GameObject& swipe = _page->SwipeController()->GetGameObject();
    // Points in pixels of the 1080 by 1920 screen, the first being its exact middle; at each of
    // them the touch must fall through to the swipe area.
    for (Engine::Vector2 point :
         {Engine::Vector2(540, 960), Engine::Vector2(700, 1500), Engine::Vector2(300, 1200)}) {
        EXPECT_TRUE(Engine::UI::Reaches(point, swipe)) << point.x << ", " << point.y;
    }
    // The same point was shown above to reach the joystick, so a finger put down there steers and
    // does not also turn the view.
    EXPECT_FALSE(Engine::UI::Reaches(Engine::UI::ScreenCenter(*RectTransform::Of(joystick)), swipe))
        << "the joystick lies over the swipe area";
}

}  // namespace
