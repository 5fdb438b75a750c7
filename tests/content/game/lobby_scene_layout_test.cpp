// The lobby scene's pages on portrait phones and on landscape windows, small and large: the
// canvas follows the screen, on each page every control and read-out is on the screen and
// none lies over another, the overlay's balances included, and no text shown is smaller than
// a person reads with ease.

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/screen.h"
#include "engine/input/scripted_input.h"
#include "engine/storage/preferences.h"
#include "engine/storage/preferences_store.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scripted_gestures.h"
#include "engine/ui/text.h"
#include "game/game_data/game_data_storage.h"
#include "game/interface/finish/finish_page.h"
#include "game/interface/finish/level_results_panel.h"
#include "game/interface/finish/minigame_multiplier.h"
#include "game/interface/gameplay/gameplay_page.h"
#include "game/interface/gameplay/power/power_up_button.h"
#include "game/interface/gameplay/power/power_up_panel.h"
#include "game/interface/gameplay/survivors_status_panel.h"
#include "game/interface/gameplay/tasks/tasks_list.h"
#include "game/interface/hand_pointer.h"
#include "game/interface/lobby/chapter_lock.h"
#include "game/interface/lobby/level_frame.h"
#include "game/interface/lobby/levels_scroll_panel.h"
#include "game/interface/lobby/lobby_page.h"
#include "game/interface/lobby/player_name_panel.h"
#include "game/interface/overlay_page.h"
#include "game/interface/ui_system.h"
#include "game/power_ups/power_ups_manager.h"
#include "tests/content/game/game_test_util.h"
#include "tests/content/game/layout_test_util.h"

using namespace Shadehold;
using Engine::UI::Rect;
using GameData::GameDataStorage;
using LayoutTest::ExpectApartOnTheScreen;
using LayoutTest::ScreenRect;
namespace Lobby = UserInterface::Lobby;

namespace {

using Widgets = std::vector<std::pair<std::string, Rect>>;

// The smallest letters on every page and screen size tested, in pixels.
constexpr float MinimumTextPixels = 14;

// The second chapter open and shown, the third locked: every widget of the lobby page is up.
std::unique_ptr<Engine::PreferencesStore> SecondChapterOpen() {
    auto store = Engine::PreferencesStore::OpenInMemory();
    // GameDataStorage is called statically and is handed no store, so this one is registered for
    // as long as the writes below need it.
    Engine::Preferences::Register(store.get());
    GameDataStorage::SetChapterData({.ID = "chapter_2", .IsUnlocked = true});
    // Chapters are counted from zero here: index 1 is the chapter whose ID is "chapter_2",
    // unlocked on the line before.
    GameDataStorage::SetCurrentChapter(1);
    GameDataStorage::SetKeys(3);
    // Register takes a raw pointer while the unique_ptr owns the store. The registration is
    // dropped before ownership goes to the caller, so no pointer is left behind to a store whose
    // lifetime this function no longer controls.
    Engine::Preferences::Register(nullptr);
    return store;
}

// The parameter is the screen size in pixels. Each test starts from a fresh run on its own
// in-memory save, so the chapter one test moves to or the page it shows does not carry over to the
// next.
class LobbySceneLayoutTest : public testing::TestWithParam<Engine::Vector2> {
protected:
    LobbySceneLayoutTest() {
        // The members are built before this body runs, so the pages already exist when the size is
        // set. The tests therefore cover pages following a change of size, not only pages created
        // at that size.
        Engine::Screen::SetSize(int(GetParam().x), int(GetParam().y));
        _hand.RunFrames(3);  // the canvas follows the screen, the rows lay out again
    }

    Rect Overlay() const { return ScreenRect(*_ui.OverlayPage()); }

    // Every text shown on the screen, its letters at least this tall in pixels.
    static void ExpectReadable(float minimumPixels) {
        // Texts are searched for in the whole scene rather than on one page, so the overlay's are
        // measured along with those of the page being shown. Texts under an inactive parent and
        // empty ones are skipped, as nobody reads them.
        for (const Engine::UI::Text* text : Engine::FindObjectsOfType<Engine::UI::Text>()) {
            if (!text->GetGameObject().ActiveInHierarchy() || text->GetText().empty()) continue;
            const Engine::UI::RectTransform& rect = *Engine::UI::RectTransform::Of(*text);
            const auto corners = rect.WorldCorners();
            // Screen pixels per layout unit, from one side of the rectangle as it stands on the
            // screen over its height in its own units, so scaling by any parent is included. At
            // 1280 by 720 the canvas gives 720 / 1080 = 2/3 pixel per unit, so a 21-unit font
            // comes to 14 pixels. A rectangle without height gives 0 / 0, and the comparison with
            // that fails.
            const float pixelsPerUnit =
                glm::length(Engine::Vector2(corners[1] - corners[0])) / rect.GetRect().Height();
            EXPECT_GE(text->FontSize() * pixelsPerUnit, minimumPixels)
                << text->GetGameObject().Name() << " \"" << text->GetText() << "\"";
        }
    }

    // The order of these members matters: the hand needs the runtime of the run, and the UISystem
    // instance is looked up only once the run has been built.
    GameTest::Run _run{11, SecondChapterOpen()};
    Engine::ScriptedInput _hand{_run.runtime};
    UserInterface::UISystem& _ui = *UserInterface::UISystem::Instance();
};

TEST_P(LobbySceneLayoutTest, TheLobbyPage) {
    Lobby::LobbyPage& page = *_ui.LobbyPage();
    // These asserts come before the layout check because it compares rectangles only and does not
    // ask whether a widget is active.
    ASSERT_EQ(page.CurrentChapterIndex, 1);
    ASSERT_TRUE(page.ChapterLock()->GetGameObject().ActiveInHierarchy());
    ASSERT_TRUE(page.PrevChapterButton()->GetGameObject().ActiveInHierarchy());
    auto* name = Engine::FindObjectOfType<Lobby::PlayerNamePanel>();
    ASSERT_NE(name, nullptr);
    Lobby::LevelsScrollPanel& carousel = *page.LevelsScrollPanel();
    ASSERT_NE(page.ChapterNameText(), nullptr);
    EXPECT_EQ(page.ChapterNameText()->GetText(), "The Upper Floors");
    // Ten widgets make 10 * 9 / 2 = 45 pairs. Edges may touch: Overlap compares strictly, so a
    // widget ending at x = 300 and another starting at 300 count as apart.
    ExpectApartOnTheScreen({
        {"name", ScreenRect(*name)},
        {"overlay", Overlay()},
        {"chapter name", ScreenRect(*page.ChapterNameText())},
        {"keys status", ScreenRect(*page.KeysStatusText())},
        {"chapter lock", ScreenRect(*page.ChapterLock())},
        {"previous", ScreenRect(*page.PrevChapterButton())},
        {"next", ScreenRect(*page.NextChapterButton())},
        {"carousel", ScreenRect(carousel)},
        {"hide", ScreenRect(*page.HideButton())},
        {"seek", ScreenRect(*page.SeekButton())},
    });
    ExpectReadable(MinimumTextPixels);

    // The selected card stands whole in the carousel; the hand pointer, a hint drawn over
    // the page beside the next button, is on the screen.
    const Rect band = ScreenRect(carousel);
    const Rect card = ScreenRect(*carousel.LevelFrames().front());
    EXPECT_TRUE(band.Contains(card.min) && band.Contains(card.Max()));
    page.HandPointer()->Show();
    // A list of one has no pairs, so only the screen bounds and the area are checked.
    ExpectApartOnTheScreen({{"hand pointer", ScreenRect(*page.HandPointer())}});

    // The locked third chapter: its view in the carousel's place, clear of the rest.
    Engine::ScriptedPointer& finger = _hand.Finger(0);
    ASSERT_TRUE(Engine::UI::TapButton(finger, *page.NextChapterButton()));
    // The tap plays out over frames, so the page is looked at only after the finger has finished.
    _hand.RunUntilIdle(5);
    ASSERT_TRUE(page.LockedContainer()->ActiveInHierarchy());
    EXPECT_EQ(page.ChapterPriceText()->GetText(), "14 keys to open");
    ExpectReadable(MinimumTextPixels);
    // Measured again, because the rectangles taken above belong to the second chapter's view.
    Widgets locked{
        {"name", ScreenRect(*name)},
        {"overlay", Overlay()},
        {"previous", ScreenRect(*page.PrevChapterButton())},
        {"next", ScreenRect(*page.NextChapterButton())},
    };
    Engine::Transform& view = page.LockedContainer()->GetTransform();
    // The direct children are listed instead of the container, whose own rectangle would count as
    // lying over any child inside it. A part added to the view later is checked without a change
    // here, but it needs a Graphic, as the component is dereferenced.
    for (int i = 0; i < view.ChildCount(); ++i) {
        const Engine::GameObject& part = view.GetChild(i).GetGameObject();
        // The index keeps children of the same name apart in a failure message.
        locked.emplace_back(part.Name() + std::to_string(i),
                            ScreenRect(*part.GetComponent<Engine::UI::Graphic>()));
    }
    ExpectApartOnTheScreen(locked);
}

TEST_P(LobbySceneLayoutTest, TheGameplayPage) {
    _ui.ShowGameplayPage();
    UserInterface::Gameplay::GameplayPage& page = *_ui.GameplayPage();
    // No round is started in this test, so the panel is filled by hand; the step after it runs a
    // frame before anything is measured.
    page.PowerUpPanel()->SetPowerUps(PowerUps::PowerUpsManager::Instance()->SurvivorPowerUps());
    _hand.Step();
    Widgets widgets{
        {"joystick", ScreenRect(*page.MoveJoystick())},
        {"timer", ScreenRect(*page.TimerText())},
        {"alive count", ScreenRect(*page.SurvivorsCountText())},
        {"status panel", ScreenRect(*page.SurvivorsStatusPanel())},
        {"task list", ScreenRect(*page.TasksList())},
        {"task progress", ScreenRect(*page.TaskProgressBar())},
        {"banner", ScreenRect(*page.StartText())},
        {"overlay", Overlay()},
    };
    const auto& buttons = page.PowerUpPanel()->Items();
    // At least two buttons are needed for the check to compare one power-up with another.
    ASSERT_GE(buttons.size(), 2u);
    for (size_t i = 0; i < buttons.size(); ++i) {
        widgets.emplace_back("power-up " + std::to_string(i), ScreenRect(*buttons[i].Get()));
    }
    ExpectApartOnTheScreen(widgets);
    ExpectReadable(MinimumTextPixels);
}

TEST_P(LobbySceneLayoutTest, TheFinishPage) {
    _ui.ShowFinishPage();
    UserInterface::Finish::FinishPage& page = *_ui.FinishPage();
    // The page is shown without a played round, so its result and its minigame are set here before
    // measuring.
    page.SetFinishType(LevelOrganization::FinishType::Win);
    page.Minigame()->Initialize(30, false);
    _hand.Step();
    ExpectApartOnTheScreen({
        {"title", ScreenRect(*page.TitleText())},
        {"results", ScreenRect(*page.ResultsPanel())},
        {"multiplier", ScreenRect(*page.Minigame())},
        {"skip", ScreenRect(*page.SkipButton())},
        {"overlay", Overlay()},
    });
    ExpectReadable(MinimumTextPixels);
}

// A window turned from portrait to landscape and back (a resize, fullscreen): the lobby is
// laid out again for each shape and stands exactly where it stood before on the way back.
TEST(LobbySceneTurnTest, TheLobbyIsLaidOutAgainEachTimeTheScreenTurns) {
    // This test builds its own run instead of using the fixture, which takes one size per test,
    // while here the same page has to live through several.
    GameTest::Run run{11, SecondChapterOpen()};
    Engine::ScriptedInput hand{run.runtime};
    Engine::Screen::SetSize(720, 1280);
    hand.RunFrames(3);
    Lobby::LobbyPage& page = *UserInterface::UISystem::Instance()->LobbyPage();
    // Measures at the moment of the call and returns copies, so earlier results outlast a resize.
    // The order is fixed: the landscape check below picks the rectangles by index, 0 for hide up
    // to 4 for the chapter name.
    auto places = [&page] {
        return std::vector<Rect>{ScreenRect(*page.HideButton()), ScreenRect(*page.SeekButton()),
                                 ScreenRect(*page.LevelsScrollPanel()),
                                 ScreenRect(*page.NextChapterButton()),
                                 ScreenRect(*page.ChapterNameText())};
    };
    const std::vector<Rect> portrait = places();

    Engine::Screen::SetSize(1280, 720);
    hand.RunFrames(3);
    const std::vector<Rect> landscape = places();
    // Without this, a page that ignored the resize would still pass the comparison at the end.
    EXPECT_NE(landscape, portrait);
    ExpectApartOnTheScreen({{"hide", landscape[0]},
                            {"seek", landscape[1]},
                            {"carousel", landscape[2]},
                            {"next", landscape[3]},
                            {"chapter name", landscape[4]}});
    // Landscape units of the reference's size: a 420-unit button is 280 pixels wide.
    EXPECT_FLOAT_EQ(landscape[0].Width(), 420 * 720.0f / 1080);

    Engine::Screen::SetSize(720, 1280);
    hand.RunFrames(3);
    const std::vector<Rect> again = places();
    // Both lists are indexed together below, so their sizes must match first.
    ASSERT_EQ(again.size(), portrait.size());
    for (size_t i = 0; i < again.size(); ++i) {
        // Compared within a hundredth of a pixel, since the places are computed anew in floating
        // point.
        EXPECT_NEAR(again[i].min.x, portrait[i].min.x, 0.01f) << i;
        EXPECT_NEAR(again[i].min.y, portrait[i].min.y, 0.01f) << i;
        EXPECT_NEAR(again[i].Width(), portrait[i].Width(), 0.01f) << i;
        EXPECT_NEAR(again[i].Height(), portrait[i].Height(), 0.01f) << i;
    }
}

// Three tests on five sizes make 15 runs, two of the sizes portrait and three landscape.
INSTANTIATE_TEST_SUITE_P(Screens, LobbySceneLayoutTest,
                         testing::Values(Engine::Vector2(720, 1280), Engine::Vector2(1080, 1920),
                                         Engine::Vector2(1280, 720), Engine::Vector2(900, 600),
                                         Engine::Vector2(1920, 1080)),
                         [](const testing::TestParamInfo<Engine::Vector2>& info) {
                             // Names must be unique and may hold only letters, digits and
                             // underscores, so the size is written as in Landscape900x600. A
                             // square screen would be named Portrait, as the comparison is strict.
                             return std::string(info.param.x > info.param.y ? "Landscape"
                                                                             : "Portrait") +
                                    std::to_string(int(info.param.x)) + "x" +
                                    std::to_string(int(info.param.y));
                         });

}  // namespace
