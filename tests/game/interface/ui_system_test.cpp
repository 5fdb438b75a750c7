/*
 * Builds a small interface out of real pages and checks how the UI system switches between them. A
 * switch shows one of the lobby, gameplay and finish pages, hides the other two and makes the
 * overlay read the stored coins and keys again. The balances live in GameDataStorage and reach the
 * texts only through such a refresh, so the tests store a value first, then switch and read the
 * text. The remaining tests cover the single registered instance and pages or frames that are not
 * set.
 */
#include "game/interface/ui_system.h"

#include <gtest/gtest.h>

#include "game/game_data/game_data_storage.h"
#include "game/interface/currency_frame.h"
#include "game/interface/finish/finish_page.h"
#include "game/interface/gameplay/gameplay_page.h"
#include "game/interface/lobby/lobby_page.h"
#include "game/interface/overlay_page.h"
#include "tests/game/interface/interface_test_util.h"

using namespace InterfaceTest;
using namespace Shadehold::UserInterface;
using Shadehold::GameData::GameDataStorage;

namespace {

// The lobby's interface: a system with its three pages and the overlay with both frames.
class UISystemTest : public testing::Test, public Fixture {
protected:
    UISystemTest() {
        GameObject& root = GameObject::CreateWith<RectTransform>("UISystem", canvas);
        // The root stays inactive while it is put together and is enabled last, so the system and
        // the overlay come up with their pages, frames and texts already set.
        root.SetActive(false);
        Transform* parent = &root.GetTransform();
        lobby = &MakeRect("Lobby", parent, {0, 0}, {10, 10})
                     .GetGameObject()
                     .AddComponent<Lobby::LobbyPage>();
        gameplay = &MakeRect("Gameplay", parent, {0, 0}, {10, 10})
                        .GetGameObject()
                        .AddComponent<Gameplay::GameplayPage>();
        finish = &MakeRect("Finish", parent, {0, 0}, {10, 10})
                      .GetGameObject()
                      .AddComponent<Finish::FinishPage>();
        GameObject& overlayObject = MakeRect("Overlay", parent, {0, 0}, {10, 10}).GetGameObject();
        overlay = &overlayObject.AddComponent<OverlayPage>();
        coins = MakeFrame("Coins", overlayObject, coinsText);
        keys = MakeFrame("Keys", overlayObject, keysText);
        overlay->SetCoinsFrame(coins);
        overlay->SetKeysFrame(keys);
        // Leaves the lobby as the only one of the three switched pages that is on at the start.
        gameplay->GetGameObject().SetActive(false);
        finish->GetGameObject().SetActive(false);
        system = &root.AddComponent<UISystem>();
        system->SetPages(lobby, gameplay, overlay, finish);
        root.SetActive(true);
    }
    // Hands the created text back through the reference parameter, so that tests can read what the
    // frame displays.
    CurrencyFrame* MakeFrame(const char* name, GameObject& overlayObject, Text*& text) {
        GameObject& frameObject =
            MakeRect(name, &overlayObject.GetTransform(), {0, 0}, {10, 10}).GetGameObject();
        text = &MakeText("Count", &frameObject.GetTransform(), {0, 0}, {10, 10});
        CurrencyFrame& frame = frameObject.AddComponent<CurrencyFrame>();
        frame.SetCountText(text);
        return &frame;
    }
    // Checks the page's own flag, not whether its parents are active.
    bool Shown(Component* page) { return page->GetGameObject().ActiveSelf(); }

    UISystem* system = nullptr;
    Lobby::LobbyPage* lobby = nullptr;
    Gameplay::GameplayPage* gameplay = nullptr;
    Finish::FinishPage* finish = nullptr;
    OverlayPage* overlay = nullptr;
    CurrencyFrame* coins = nullptr;
    CurrencyFrame* keys = nullptr;
    Text* coinsText = nullptr;
    Text* keysText = nullptr;
};

TEST_F(UISystemTest, RegistersAndExposesItsPages) {
    EXPECT_EQ(UISystem::Instance(), system);
    EXPECT_EQ(system->LobbyPage(), lobby);
    EXPECT_EQ(system->GameplayPage(), gameplay);
    EXPECT_EQ(system->FinishPage(), finish);
    EXPECT_EQ(system->OverlayPage(), overlay);
    EXPECT_EQ(overlay->CoinsFrame(), coins);
    EXPECT_EQ(overlay->KeysFrame(), keys);
}

// Each step starts from the page shown before it, so it checks both that the new page appears and
// that the previous one goes.
TEST_F(UISystemTest, EachSwitchShowsOnePageAndNeverHidesTheOverlay) {
    system->ShowGameplayPage();
    EXPECT_TRUE(Shown(gameplay));
    EXPECT_FALSE(Shown(lobby));
    EXPECT_FALSE(Shown(finish));
    system->ShowFinishPage();
    EXPECT_TRUE(Shown(finish));
    EXPECT_FALSE(Shown(gameplay));
    system->ShowLobbyPage();
    EXPECT_TRUE(Shown(lobby));
    EXPECT_FALSE(Shown(finish));
    system->HideAllPages();
    EXPECT_FALSE(Shown(lobby) || Shown(gameplay) || Shown(finish));
    EXPECT_TRUE(Shown(overlay));
}

TEST_F(UISystemTest, EverySwitchRefreshesTheOverlayFromTheStoredBalances) {
    GameDataStorage::SetCoins(250);
    GameDataStorage::SetKeys(3);
    // The stored balances have changed, but the text hasn't: storing alone doesn't touch the
    // overlay.
    EXPECT_EQ(coinsText->GetText(), "0");  // shown when the overlay was enabled
    system->ShowGameplayPage();
    EXPECT_EQ(coinsText->GetText(), "250");
    EXPECT_EQ(keysText->GetText(), "3");
    // A negative balance is displayed as it is, not cut off at zero.
    GameDataStorage::SetCoins(-40);
    system->ShowLobbyPage();
    EXPECT_EQ(coinsText->GetText(), "-40");
}

TEST_F(UISystemTest, UnlockingAChapterRefreshesTheOverlay) {
    GameDataStorage::SetKeys(7);
    // No page switch takes place here, so the new key count can only come from the system reacting
    // to the lobby's notice.
    lobby->OnChapterUnlocked();
    EXPECT_EQ(keysText->GetText(), "7");
}

TEST_F(UISystemTest, MissingFramesAreSkipped) {
    // Without its frame the coins text keeps the old 0 although 10 is stored, while the keys are
    // still updated: one missing frame doesn't stop the other.
    overlay->SetCoinsFrame(nullptr);
    GameDataStorage::SetCoins(10);
    GameDataStorage::SetKeys(2);
    system->ShowFinishPage();
    EXPECT_EQ(coinsText->GetText(), "0");
    EXPECT_EQ(keysText->GetText(), "2");
    // With both frames gone the refresh has nothing to write to, and the page switch must still go
    // through.
    overlay->SetKeysFrame(nullptr);
    system->ShowLobbyPage();
    EXPECT_TRUE(Shown(lobby));
}

TEST_F(UISystemTest, ADuplicateRemovesItselfAndTheFirstStaysRegistered) {
    GameObject& other = GameObject::CreateWith<RectTransform>("Second", canvas);
    // Held as a reference because the duplicate destroys itself within the next frame; a plain
    // pointer could not be tested afterwards.
    Ref<UISystem> duplicate(other.AddComponent<UISystem>());
    runtime.Step();
    EXPECT_FALSE(duplicate);
    EXPECT_EQ(UISystem::Instance(), system);
    // Destroying the registered system must also clear Instance(), so that no pointer to a dead
    // object stays behind.
    Destroy(system->GetGameObject());
    runtime.Step();
    EXPECT_EQ(UISystem::Instance(), nullptr);
}

TEST_F(UISystemTest, AbsentPagesAreSkipped) {
    // Only the gameplay page is set. Switching has to pass over the empty entries, and without an
    // overlay there is no balance refresh.
    system->SetPages(nullptr, gameplay, nullptr, nullptr);
    system->ShowLobbyPage();
    EXPECT_FALSE(Shown(gameplay));
    system->ShowGameplayPage();
    EXPECT_TRUE(Shown(gameplay));
}

}  // namespace
