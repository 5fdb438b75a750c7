#include "game/game_data/wallet.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/storage/preferences.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/game_data/game_data_storage.h"
#include "game/interface/currency_frame.h"
#include "game/interface/overlay_page.h"
#include "game/interface/ui_system.h"

using namespace Shadehold;
using Engine::GameObject;

namespace {

class WalletTest : public testing::Test {
protected:
    Engine::Runtime _runtime;
    Engine::PreferencesScope _preferences;
};

TEST_F(WalletTest, TheFirstWalletRegistersAndADuplicateRemovesOnlyItsComponent) {
    EXPECT_EQ(Base::Wallet::Instance(), nullptr);
    GameObject& first = GameObject::Create("Wallet");
    Base::Wallet& wallet = first.AddComponent<Base::Wallet>();
    EXPECT_EQ(Base::Wallet::Instance(), &wallet);

    GameObject& second = GameObject::Create("Second");
    second.AddComponent<Base::Wallet>();
    Engine::Ref<GameObject> secondRef(second);
    _runtime.Step();
    ASSERT_TRUE(secondRef);
    EXPECT_EQ(second.GetComponent<Base::Wallet>(), nullptr);
    EXPECT_EQ(Base::Wallet::Instance(), &wallet);

    Engine::Destroy(first);
    _runtime.Step();
    EXPECT_EQ(Base::Wallet::Instance(), nullptr);
}

TEST_F(WalletTest, AddCoinsAddsToTheSavedBalance) {
    GameData::GameDataStorage::SetCoins(40);
    Base::Wallet& wallet = GameObject::Create("Wallet").AddComponent<Base::Wallet>();
    wallet.AddCoins(15);
    wallet.AddCoins(5);
    EXPECT_EQ(GameData::GameDataStorage::Coins(), 60);
}

TEST_F(WalletTest, AddCoinsShowsTheNewBalanceOnTheCoinCounterWithItsPunch) {
    using namespace Engine::UI;
    namespace UI = Shadehold::UserInterface;
    GameData::GameDataStorage::SetCoins(7);
    GameObject& canvas = GameObject::CreateWith<RectTransform>("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& root = GameObject::CreateWith<RectTransform>("UISystem", &canvas.GetTransform());
    GameObject& overlayObject = GameObject::CreateWith<RectTransform>("Overlay", &root.GetTransform());
    GameObject& frameObject = GameObject::CreateWith<RectTransform>("Coins", &overlayObject.GetTransform());
    Text& text = GameObject::CreateWith<RectTransform>("Count", &frameObject.GetTransform())
                     .AddComponent<Text>();
    UI::CurrencyFrame& frame = frameObject.AddComponent<UI::CurrencyFrame>();
    frame.SetCountText(&text);
    UI::OverlayPage& overlay = overlayObject.AddComponent<UI::OverlayPage>();
    overlay.SetCoinsFrame(&frame);
    UI::UISystem& system = root.AddComponent<UI::UISystem>();
    system.SetPages(nullptr, nullptr, &overlay, nullptr);

    Base::Wallet& wallet = GameObject::Create("Wallet").AddComponent<Base::Wallet>();
    wallet.AddCoins(3);
    EXPECT_EQ(text.GetText(), "") << "without the interface system only the balance changes";
    wallet.SetUISystem(&system);
    wallet.AddCoins(3);
    EXPECT_EQ(GameData::GameDataStorage::Coins(), 13);
    EXPECT_EQ(text.GetText(), "13");
    EXPECT_TRUE(Engine::Tweening::IsTweening(text.GetTransform()));
    overlay.SetCoinsFrame(nullptr);
    wallet.AddCoins(1);
    EXPECT_EQ(GameData::GameDataStorage::Coins(), 14);
}

}  // namespace
