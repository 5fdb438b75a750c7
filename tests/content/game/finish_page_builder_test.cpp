// The finish page as the lobby builds it, laid out on the reference screen: the title, the
// results and the one offer of the outcome over the skip button, all apart and on the screen,
// and the buttons reachable by a finger.

#include "content/game/finish_page_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scripted_gestures.h"
#include "engine/ui/text.h"
#include "game/interface/finish/finish_page.h"
#include "game/interface/finish/level_results_panel.h"
#include "game/interface/finish/minigame_multiplier.h"
#include "game/interface/finish/reward_ad_button.h"
#include "game/interface/ui_system.h"
#include "tests/content/game/game_test_util.h"
#include "tests/content/game/layout_test_util.h"

using namespace Shadehold;
using Engine::UI::Rect;
using Engine::UI::RectTransform;
using LayoutTest::ExpectApartOnTheScreen;
using LayoutTest::ScreenRect;
using LevelOrganization::FinishType;
using UserInterface::Finish::FinishPage;

namespace {

// Each test runs once per outcome: the fixture starts a seeded game and shows the finish page, the
// test sets the outcome, and only then are active states, places and labels read. The layout test
// also sets the reward and starts the minigame, then runs one frame before it measures anything.
// Finger checks aim at the centre of a widget's rectangle, so they cover that one point and not
// the widget's edges.
bool FingerReaches(const Engine::Component& widget) {
    return Engine::UI::Reaches(Engine::UI::ScreenCenter(*RectTransform::Of(widget)),
                               widget.GetGameObject());
}

struct Case {
    const char* name;
    FinishType type;
    std::string_view title;
};

class FinishPageLayoutTest : public testing::TestWithParam<Case> {
protected:
    // The members' initialisers have run before this body, so the lobby is already up when the
    // page is shown.
    FinishPageLayoutTest() { _ui->ShowFinishPage(); }

    // Declared first because its constructor starts the game and runs two frames; the pointers
    // below are looked up in that running game and own nothing.
    GameTest::Run _run{7};
    UserInterface::UISystem* _ui = UserInterface::UISystem::Instance();
    FinishPage* _page = _ui->FinishPage();
};

TEST_P(FinishPageLayoutTest, TheOutcomesOfferTitleAndResultsStandApartOverTheSkipButton) {
    const Case& c = GetParam();
    ASSERT_NE(_page->ResultsPanel(), nullptr);
    ASSERT_NE(_page->Minigame(), nullptr);
    ASSERT_NE(_page->BonusTimeButton(), nullptr);
    _page->SetFinishType(c.type);
    _page->ResultsPanel()->SetRewardText(30);
    _page->Minigame()->Initialize(30, false);
    _page->Minigame()->StartMinigame();
    _run.runtime.Step();
    EXPECT_EQ(_page->TitleText()->GetText(), c.title);

    std::vector<std::pair<std::string, Rect>> widgets{
        {"title", ScreenRect(*_page->TitleText())},
        {"results", ScreenRect(*_page->ResultsPanel())},
        {"skip", ScreenRect(*_page->SkipButton())},
    };
    // Time over swaps the offer: the bonus time button is active and the minigame is not, while a
    // win or a loss has it the other way round.
    const bool timeOver = c.type == FinishType::TimeIsOver;
    EXPECT_EQ(_page->Minigame()->GetGameObject().ActiveInHierarchy(), !timeOver);
    EXPECT_EQ(_page->BonusTimeButton()->GetGameObject().ActiveInHierarchy(), timeOver);
    // The cast gives both branches one type, the shared base, so the reference binds to the widget
    // itself without a copy.
    const Engine::Component& offer =
        timeOver ? static_cast<const Engine::Component&>(*_page->BonusTimeButton())
                 : *_page->Minigame();
    // Only the active offer joins the comparison; the hidden one may lie anywhere.
    widgets.emplace_back("offer", ScreenRect(offer));
    ExpectApartOnTheScreen(widgets);

    EXPECT_TRUE(FingerReaches(*_page->SkipButton()));
    const Engine::UI::Button* offerButton = timeOver ? _page->BonusTimeButton()->GetButton()
                                                     : _page->Minigame()->StopButton()->GetButton();
    ASSERT_NE(offerButton, nullptr);
    EXPECT_TRUE(FingerReaches(*offerButton));
    // StartMinigame is called for each outcome, but the sweep is checked only where the minigame
    // is active.
    if (!timeOver) {
        EXPECT_TRUE(_page->Minigame()->IsSweeping()) << "the arrow runs over its zones";
        EXPECT_GT(_page->Minigame()->GetCurrentMultiplier(), 1) << "the arrow starts on a zone";
    }
}

// The reward buttons read as offers: bright words on the face until the page says no
// advertisement is ready, and then a darker face under words that stay bright, since the
// button still takes the press.
TEST_P(FinishPageLayoutTest, TheRewardButtonsLabelsStayBrightOverTheirUnavailableLook) {
    _page->SetFinishType(GetParam().type);
    // Both buttons are checked under each outcome, including the one whose offer is hidden. That
    // works because the shade is read with ActiveSelf, which ignores inactive parents.
    for (UserInterface::Finish::RewardAdButton* button :
         {_page->Minigame()->StopButton(), _page->BonusTimeButton()}) {
        ASSERT_NE(button, nullptr);
        const Engine::Transform& face = button->GetTransform();
        const Engine::Transform* shade = face.Find("Unavailable");
        const Engine::Transform* label = face.Find("Label");
        ASSERT_NE(shade, nullptr);
        ASSERT_NE(label, nullptr);
        EXPECT_FALSE(shade->GetGameObject().ActiveSelf()) << "available until told otherwise";
        _page->SetIsAdsLoaded(false);
        EXPECT_TRUE(shade->GetGameObject().ActiveSelf());
        // Siblings are drawn in index order, so the lower index puts the shade beneath the words.
        EXPECT_LT(shade->SiblingIndex(), label->SiblingIndex()) << "the words drawn over it";
        EXPECT_EQ(label->GetGameObject().GetComponent<Engine::UI::Text>()->GetColor(),
                  Engine::Color::White());
        // Also restores the state the next button's first expectation relies on.
        _page->SetIsAdsLoaded(true);
        EXPECT_FALSE(shade->GetGameObject().ActiveSelf());
    }
}

// The last argument names each run after its case, as in a name ending in /TimeIsOver; such names
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Outcomes, FinishPageLayoutTest,
                         testing::Values(Case{"Win", FinishType::Win, FinishPage::WinTitle},
                                         Case{"Lose", FinishType::Lose, FinishPage::LoseTitle},
                                         Case{"TimeIsOver", FinishType::TimeIsOver,
                                              FinishPage::TimeIsOverTitle}),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
