// The lobby page as the lobby builds it, on the shipped catalogue: a level chosen on the
// carousel and started with the Hide button by a finger alone, the row held before the first
// unplayed level, the unlock as the lobby opens after a level, and the name field's authored
// limit.

#include "content/game/lobby_page_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/input/key.h"
#include "engine/input/scripted_input.h"
#include "engine/storage/preferences.h"
#include "engine/storage/preferences_store.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scripted_gestures.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/game_data/game_data_storage.h"
#include "game/interface/currency_frame.h"
#include "game/interface/gameplay/gameplay_page.h"
#include "game/interface/hand_pointer.h"
#include "game/interface/lobby/chapter_lock.h"
#include "game/interface/lobby/level_frame.h"
#include "game/interface/lobby/levels_scroll_panel.h"
#include "game/interface/lobby/lobby_page.h"
#include "game/interface/lobby/player_name_panel.h"
#include "game/interface/overlay_page.h"
#include "game/interface/ui_system.h"
#include "game/level_flow/level_so.h"
#include "game/level_flow/levels_manager.h"
#include "tests/content/game/game_test_util.h"

using namespace Shadehold;
using Engine::UI::RectTransform;
using GameData::GameDataStorage;
namespace Lobby = UserInterface::Lobby;

namespace {

// A saved game written before the run starts.
std::unique_ptr<Engine::PreferencesStore> SavedGame(const std::function<void()>& write) {
    // GameDataStorage's static setters take no store, so this one is registered just while write
    // runs. Register receives a raw pointer; clearing it before the return leaves none registered
    // as ownership passes to the caller.
    auto store = Engine::PreferencesStore::OpenInMemory();
    Engine::Preferences::Register(store.get());
    write();
    Engine::Preferences::Register(nullptr);
    return store;
}

// Base of the lobby tests: each derived fixture passes in the save its run starts from, and the
// tests drive the page with one finger.
class LobbyPageBuilderTest : public testing::Test {
protected:
    // SavedGame runs while _run's arguments are evaluated, so the save is complete before the game
    // starts and the lobby is built from it.
    explicit LobbyPageBuilderTest(const std::function<void()>& save) : _run(7, SavedGame(save)) {}

    Lobby::LobbyPage& Page() const { return *UserInterface::UISystem::Instance()->LobbyPage(); }
    Lobby::LevelsScrollPanel& Carousel() const { return *Page().LevelsScrollPanel(); }
    Engine::Input& In() { return _run.runtime.GetService<Engine::Input>(); }
    // False means that the finger is still busy with an earlier gesture or that the tap could not
    // be started. On success the frames have already run until the hand is idle, so the caller can
    // check the result straight away.
    bool Tap(Engine::UI::Button& button) {
        if (!_finger.Idle() || !Engine::UI::TapButton(_finger, button)) return false;
        _hand.RunUntilIdle(5);
        return true;
    }

    // The order of these members matters: _hand is built on _run's runtime, and _finger refers to
    // a pointer inside _hand. Destruction goes the other way, so the run outlives both.
    GameTest::Run _run;
    Engine::ScriptedInput _hand{_run.runtime};
    Engine::ScriptedPointer& _finger = _hand.Finger(0);
};

// With level_01 passed as a survivor, level_02 at index 1 is the first unplayed level and the
// furthest card the row may select.
class LobbyStartTest : public LobbyPageBuilderTest {
protected:
    LobbyStartTest()
        : LobbyPageBuilderTest([] {
              GameDataStorage::SetLevelData({.ID = "level_01", .IsSurvivorPassed = true});
          }) {}
};

TEST_F(LobbyStartTest, ALevelIsChosenOnTheCarouselAndStartedWithHideByAFingerAlone) {
    Lobby::LevelsScrollPanel& carousel = Carousel();
    // An assert rather than an expect, because the frames are indexed below.
    ASSERT_EQ(carousel.LevelFrames().size(), 4u);
    EXPECT_EQ(carousel.SelectedLevelIndex, 0);
    EXPECT_TRUE(carousel.LevelFrames()[0]->HideToggle()->IsOn());

    // One card's width to the left: the second level comes to the middle.
    ASSERT_TRUE(Engine::UI::Swipe(_finger, *RectTransform::Of(carousel),
                                  {.by = {-0.45f, 0}, .frames = 12}));
    // The carousel's own x is the mark that a selected card has to reach.
    const float middle = RectTransform::Of(carousel)->Position().x;
    const Lobby::LevelFrame& second = *carousel.LevelFrames()[1];
    // The swipe is played over 12 frames and the row goes on moving after it, so the wait needs
    // both the finger idle and the card within 0.01 of the middle. It gives up after 600 frames.
    ASSERT_TRUE(GameTest::StepUntil(_hand, 600, [&] {
        return _finger.Idle() && std::abs(second.GetTransform().Position().x - middle) < 0.01f;
    })) << "the row glides until the second card stands in the middle";
    EXPECT_EQ(carousel.SelectedLevelIndex, 1);

    ASSERT_TRUE(Tap(*Page().HideButton()));
    _hand.Step();  // the level loads at the end of the frame
    auto* manager = LevelOrganization::LevelsManager::Instance();
    // Stops the test before the next line reads the ID through this pointer.
    ASSERT_NE(manager->CurrentLevelSO(), nullptr);
    EXPECT_EQ(manager->CurrentLevelSO()->ID(), "level_02");
    EXPECT_NE(manager->CurrentLevel(), nullptr);
    EXPECT_TRUE(UserInterface::UISystem::Instance()->GameplayPage()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Page().GetGameObject().ActiveSelf());
}

// A swipe of 0.45 of the width moves one card, so 0.9 would reach index 2 if nothing held the row.
// With just level_01 passed it has to stop at index 1.
TEST_F(LobbyStartTest, TheRowCannotBeDraggedPastTheFirstUnplayedLevel) {
    Lobby::LevelsScrollPanel& carousel = Carousel();
    ASSERT_TRUE(
        Engine::UI::Swipe(_finger, *RectTransform::Of(carousel), {.by = {-0.9f, 0}, .frames = 12}));
    // A fixed run of frames instead of a wait for a condition: the row must have had time to go
    // too far before its final index proves anything.
    _hand.RunFrames(300);
    EXPECT_EQ(carousel.SelectedLevelIndex, 1) << "the third level is locked out of reach";
    EXPECT_EQ(carousel.LevelFrames()[2]->IconImage()->SpriteName(), "level_icon_house_locked");
}

// Five keys, one short of the six that the second chapter costs, so the lobby opens with that
// chapter still locked.
class LobbyUnlockTest : public LobbyPageBuilderTest {
protected:
    LobbyUnlockTest() : LobbyPageBuilderTest([] { GameDataStorage::SetKeys(5); }) {}
};

// The unlock belongs to showing the lobby, so the test leaves for the gameplay page, adds the
// sixth key there and comes back. No frame is stepped in between: the checks read what
// ShowLobbyPage has done by the time it returns.
TEST_F(LobbyUnlockTest, KeysWonInALevelUnlockTheNextChapterAsTheLobbyShowsAgain) {
    UserInterface::UISystem& ui = *UserInterface::UISystem::Instance();
    Lobby::LobbyPage& page = Page();
    // Keys held over the price of the next chapter.
    EXPECT_EQ(page.KeysStatusText()->GetText(), "5/6 <sprite=0>");
    EXPECT_TRUE(page.IsChapterLocked(1));

    ui.ShowGameplayPage();
    GameDataStorage::SetKeys(6);  // the level's key
    ui.ShowLobbyPage();
    EXPECT_FALSE(page.IsChapterLocked(1));
    // The price is taken from the balance: 6 held less 6 paid leaves 0.
    EXPECT_EQ(GameDataStorage::Keys(), 0);
    EXPECT_EQ(ui.OverlayPage()->KeysFrame()->CountText()->GetText(), "0")
        << "the overlay refreshed after the unlock";
    EXPECT_TRUE(page.HandPointer()->GetGameObject().ActiveSelf());
    // The lock's animation has started although the chapter already counts as unlocked.
    EXPECT_TRUE(Engine::Tweening::IsTweening(page.ChapterLock()->LockImage()->GetTransform()));
    EXPECT_FALSE(page.KeysStatusText()->GetGameObject().ActiveSelf());

    ASSERT_TRUE(Tap(*page.NextChapterButton()));
    EXPECT_EQ(GameDataStorage::CurrentChapter(), 1);
    // The read-out has moved on to the third chapter's price of 14, and the count starts at 0
    // because the six keys were spent.
    EXPECT_EQ(page.KeysStatusText()->GetText(), "0/14 <sprite=0>");
}

// Nothing is written to the save, so the name panel starts with its default placeholder.
class LobbyNameTest : public LobbyPageBuilderTest {
protected:
    LobbyNameTest() : LobbyPageBuilderTest([] {}) {}
};

TEST_F(LobbyNameTest, APasteOfThreeHundredCharactersIsCutToTheAuthoredLimit) {
    auto* name = Engine::FindObjectOfType<Lobby::PlayerNamePanel>();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->Placeholder()->GetText(), "Player");
    // A press and a release focus the field, which has to happen before text is queued for it.
    ASSERT_TRUE(Engine::UI::PressWidget(_finger, *RectTransform::Of(*name)));
    _finger.Release();
    _hand.RunUntilIdle(5);
    ASSERT_TRUE(name->InputField()->IsFocused());
    // All 300 characters arrive in one frame, as with a paste. The step after it lets the field
    // take them before Return is queued.
    In().QueueText(std::string(300, 'q'));
    _hand.Step();
    In().QueueKey(Engine::Key::Return, true);
    In().QueueKey(Engine::Key::Return, false);
    _hand.Step();
    const std::string cut(Content::PlayerNameCharacterLimit, 'q');
    // Pins the limit itself, since the checks around it are built from the same constant and would
    // follow any change. Of the 300 characters, 16 stay and 284 are dropped.
    EXPECT_EQ(Content::PlayerNameCharacterLimit, 16);
    EXPECT_EQ(GameDataStorage::PlayerName(), cut);
    EXPECT_EQ(name->Placeholder()->GetText(), cut);
    // On Return the name moves to the placeholder and the field is emptied.
    EXPECT_EQ(name->InputField()->GetText(), "");
}

}  // namespace
