/*
 * Builds a small working game around the end page and checks what the page shows and does after a
 * win, a loss or a level change. The finished channel is given to the game controller, which also
 * holds the page controller, so raising it opens the page with the result. From there the tests
 * set the reward and callbacks on the page, let time pass and press its button, then read the
 * effects from the panels, the level manager and the stored coins. The fixture owns the channels
 * and data that these components point to.
 */
#include "game/framework_template/end_game_page_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/template.h"
#include "engine/storage/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/framework_template/game_controller.h"
#include "game/framework_template/level_manager.h"
#include "game/framework_template/level_manager_data.h"
#include "game/framework_template/main_page_ui.h"
#include "game/framework_template/page_ui_controller.h"
#include "game/game_data/game_data_storage.h"
#include "game/game_data/wallet.h"
#include "game/interface/finish/level_results_panel.h"
#include "game/interface/finish/minigame_multiplier.h"
#include "game/services/brightkit_channels.h"
#include "game/services/score_data.h"

namespace {

using namespace Brightkit;
using Shadehold::UserInterface::Finish::LevelResultsPanel;
using Shadehold::UserInterface::Finish::MinigameMultiplier;

// The object is created with a RectTransform from the start; a null parent is used for the root of
// the pages.
Engine::GameObject& MakeRect(const std::string& name, Engine::Transform* parent) {
    return Engine::GameObject::CreateWith<Engine::UI::RectTransform>(name, parent);
}

// Pages Main and EndGame under one controller, a game controller over two level templates,
// and the wallet.
class EndGamePageUITest : public testing::Test {
protected:
    EndGamePageUITest() {
        Engine::GameObject::Create("Wallet").AddComponent<Shadehold::Base::Wallet>();
        Engine::GameObject& pagesRoot = MakeRect("Pages", nullptr);
        pages = &pagesRoot.AddComponent<PageUIController>();
        Engine::GameObject& mainPage = MakeRect("Main", &pagesRoot.GetTransform());
        // Stands for the main page's content: the page switches it on and off, so a test can tell
        // from it whether the main page is showing.
        mainElement = &MakeRect("Main element", &mainPage.GetTransform());
        mainPage.AddComponent<MainPageUI>(MainPageUIDef{.page = {.uIElement = {mainElement}}});

        Engine::GameObject& endPage = MakeRect("End", &pagesRoot.GetTransform());
        Engine::GameObject& element = MakeRect("End element", &endPage.GetTransform());
        // All the parts of the end page hang under the one element that the page lists as its
        // content.
        Engine::Transform* in = &element.GetTransform();
        winPanel = &MakeRect("Win", in);
        losePanel = &MakeRect("Lose", in);
        loseText = &MakeRect("Lose text", in).AddComponent<Engine::UI::Text>();
        loadButton = &MakeRect("Load", in).AddComponent<Engine::UI::Button>();
        addTime = &MakeRect("Add time", in).AddComponent<Engine::UI::Button>();
        placeholder = &MakeRect("No ad", in);
        results = &MakeRect("Results", in).AddComponent<LevelResultsPanel>();
        Engine::GameObject& multiplierObject = MakeRect("Multiplier", in);
        auto* arrow =
            Engine::UI::RectTransform::Of(MakeRect("Arrow", &multiplierObject.GetTransform()));
        multiplier = &multiplierObject.AddComponent<MinigameMultiplier>(
            Shadehold::UserInterface::Finish::MinigameMultiplierDef{.zones = {{-100, 100, 2}},
                                                                    .arrow = arrow});

        // The levels are empty because only their index and the number of copies matter. Two are
        // enough to tell the next level, 1, from the same level, 0.
        data = std::make_unique<LevelManagerData>(
            LevelManagerDataDef{.levelArray = {Engine::Template("A", [](Engine::GameObject&) {}),
                                               Engine::Template("B", [](Engine::GameObject&) {})}});
        Engine::GameObject& game = Engine::GameObject::Create("Game");
        levels = &game.AddComponent<LevelManager>(
            LevelManagerDef{.levelManagerData = data.get(), .levelChangedEvent = &levelChanged});
        controller =
            &game.AddComponent<GameController>(GameControllerDef{.gameIsFinishedEvent = &finished,
                                                                 .levelManager = levels,
                                                                 .pageUIController = pages,
                                                                 .playerData = &score});
        // The page gets the same levelChanged channel as the level manager, so raising it by hand
        // reaches the page without loading a level.
        page = &endPage.AddComponent<EndGamePageUI>(
            EndGamePageUIDef{.page = {.uIElement = {&element}},
                             .levelManagerData = data.get(),
                             .levelChangedEvent = &levelChanged,
                             .gameController = controller,
                             .buttonLoadLevel = loadButton,
                             .addTimeBtn = addTime,
                             .noAdBtnPlaceholder = placeholder,
                             .loseText = loseText,
                             .winPanel = winPanel,
                             .losePanel = losePanel,
                             .levelResultsPanel = results,
                             .minigameMultiplier = multiplier});
        // Runs after both pages have their components and before the first frame.
        pages->Initialize();
        runtime.Step();  // the game controller loads the saved level
    }
    bool LoadShown() const { return loadButton->GetGameObject().ActiveSelf(); }

    // The channels and data outlive the runtime: its teardown disables the listeners.
    LevelChangedEvent levelChanged;
    GameIsFinishedEvent finished;
    ScoreData score{{.score = 12}};
    std::unique_ptr<LevelManagerData> data;
    // Declared before the runtime so that it is in place when the saved level is read and is still
    // there during teardown.
    Engine::PreferencesScope preferences;
    // Keep this below the channels, score and data: members are destroyed in reverse order, so the
    // runtime goes while they still exist.
    Engine::Runtime runtime;
    // The pointers from here on do not own anything; the constructor fills them in and the fixture
    // never deletes them.
    PageUIController* pages = nullptr;
    Engine::GameObject* mainElement = nullptr;
    Engine::GameObject* winPanel = nullptr;
    Engine::GameObject* losePanel = nullptr;
    Engine::GameObject* placeholder = nullptr;
    Engine::UI::Text* loseText = nullptr;
    Engine::UI::Button* loadButton = nullptr;
    Engine::UI::Button* addTime = nullptr;
    LevelResultsPanel* results = nullptr;
    MinigameMultiplier* multiplier = nullptr;
    LevelManager* levels = nullptr;
    GameController* controller = nullptr;
    EndGamePageUI* page = nullptr;
};

TEST_F(EndGamePageUITest, TheFinishedGameOpensThePageWithItsPanelAndTheButtonTwoSecondsLater) {
    struct Case {
        bool win;
    };
    for (const Case& c : std::vector<Case>{{true}, {false}}) {
        SCOPED_TRACE(c.win);
        // Without this the end page would still be open from the win, and the loss would not prove
        // that the event opens it.
        pages->SwitchPageOn<MainPageUI>();
        finished.Raise(c.win);
        EXPECT_EQ(pages->CurrentActivePage(), page);
        EXPECT_EQ(page->IsWin(), c.win);
        EXPECT_EQ(winPanel->ActiveSelf(), c.win);
        EXPECT_EQ(losePanel->ActiveSelf(), !c.win);
        EXPECT_FALSE(LoadShown());
        // The two waits end at 1.9 and 2.1 seconds, on either side of the two-second delay, so the
        // check does not hang on the exact frame.
        runtime.RunFor(1.9f);
        EXPECT_FALSE(LoadShown());
        runtime.RunFor(0.2f);
        EXPECT_TRUE(LoadShown());
    }
}

TEST_F(EndGamePageUITest, SkippingAfterAWinLoadsTheNextLevelPaysTheCoinsAndCallsBack) {
    finished.Raise(true);
    results->SetRewardCoins(40);
    int skips = 0;
    // The third argument is the callback for skipping, and it must run once for the one press that
    // counts.
    page->SetTimeIsOver(false, {}, [&skips] { ++skips; });
    loadButton->Press();
    EXPECT_EQ(skips, 0) << "hidden for the first two seconds";
    runtime.RunFor(2.1f);
    // The button is visible now, so this press does everything at once: the level index goes from
    // 0 to 1, the panel's 40 coins are stored and the main page returns.
    loadButton->Press();
    EXPECT_EQ(levels->CurrentLevelIndex(), 1);
    EXPECT_EQ(Shadehold::GameData::GameDataStorage::Coins(), 40);
    EXPECT_EQ(skips, 1);
    EXPECT_TRUE(mainElement->ActiveSelf()) << "back on the main page";
}

TEST_F(EndGamePageUITest, SkippingAfterALossReloadsTheSameLevel) {
    finished.Raise(false);
    // Called directly instead of through the button, so there is no need to wait for it to appear.
    page->LoadLevelWithoutAdditionalReward();
    EXPECT_EQ(levels->CurrentLevelIndex(), 0);
    EXPECT_EQ(levels->GetTransform().ChildCount(), 2) << "a fresh copy beside the old, going";
}

TEST_F(EndGamePageUITest, TimeOverShowsItsPhraseAndHidesTheMultiplier) {
    struct Case {
        bool timeOver;
        std::string text;
        bool multiplierShown;
        bool offerShown;
    };
    // The order matters: the first case hides the multiplier, so the second shows that it is
    // brought back.
    for (const Case& c :
         std::vector<Case>{{true, "time is up!", false, true}, {false, "you lose!", true, false}}) {
        // Both are switched on by hand so that the second case proves that the call itself hides
        // them.
        addTime->GetGameObject().SetActive(true);
        placeholder->SetActive(true);
        page->SetTimeIsOver(c.timeOver, {}, {});
        EXPECT_EQ(loseText->GetText(), c.text);
        EXPECT_EQ(multiplier->GetGameObject().ActiveSelf(), c.multiplierShown);
        EXPECT_EQ(addTime->GetGameObject().ActiveSelf(), c.offerShown);
        EXPECT_EQ(placeholder->ActiveSelf(), c.offerShown);
    }
}

TEST_F(EndGamePageUITest, TheRewardStartsTheMultiplierOnlyWhenItIsShown) {
    finished.Raise(true);
    page->SetTimeIsOver(true, {}, {});
    // Invoked by hand in place of the panel finishing its count. The multiplier is hidden after a
    // time-over, so it must not start.
    results->OnRewardCalculated.Invoke();
    EXPECT_FALSE(multiplier->IsSweeping());
    page->SetTimeIsOver(false, {}, {});
    // The coins are set before the event, because the sweep it starts uses them as its base
    // reward.
    results->SetRewardCoins(30);
    page->SetKeyFound(true);
    results->OnRewardCalculated.Invoke();
    EXPECT_TRUE(multiplier->IsSweeping());
    EXPECT_EQ(multiplier->BaseReward(), 30);
}

TEST_F(EndGamePageUITest, ALevelChangeShowsTheLoadButton) {
    finished.Raise(true);
    EXPECT_FALSE(LoadShown());
    // No time passes between the two checks, so it is the event and not the two-second delay that
    // shows the button. The page must also cope with a null second argument and an index beyond
    // the two levels.
    levelChanged.Raise(3, nullptr);
    EXPECT_TRUE(LoadShown());
}

}  // namespace
