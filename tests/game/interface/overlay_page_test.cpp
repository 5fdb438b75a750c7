/*
 * Checks that an overlay's coin counter follows the wallet, whichever of the two is made first.
 * The tests run once with the wallet built before the overlay and once after it, both from a
 * stored balance of 7. A gain enters through the wallet; while the overlay is active it changes
 * the counter's text and starts a tween on it, and the stored balance grows whether or not a
 * counter shows it.
 */
#include "game/interface/overlay_page.h"

#include <gtest/gtest.h>

#include "engine/tween/tween.h"
#include "game/game_data/game_data_storage.h"
#include "game/game_data/wallet.h"
#include "game/interface/currency_frame.h"
#include "tests/game/interface/interface_test_util.h"

using namespace InterfaceTest;
using namespace Shadehold::UserInterface;
using Shadehold::Base::Wallet;
using Shadehold::GameData::GameDataStorage;

namespace {

// An overlay with its coin counter; the wallet is made before or after it.
class OverlayWalletTest : public testing::TestWithParam<bool>, public Fixture {
protected:
    OverlayWalletTest() {
        // Stored before either side is built, so both orders start from the same 7.
        GameDataStorage::SetCoins(7);
        if (WalletFirst()) MakeWallet();
        GameObject& object = MakeRect("Overlay", canvas, {0, 0}, {10, 10}).GetGameObject();
        // Kept inactive while it is put together, so that the overlay already has its counter when
        // it is first activated.
        object.SetActive(false);
        GameObject& frameObject =
            MakeRect("Coins", &object.GetTransform(), {0, 0}, {10, 10}).GetGameObject();
        coinsText = &MakeText("Count", &frameObject.GetTransform(), {0, 0}, {10, 10});
        CurrencyFrame& frame = frameObject.AddComponent<CurrencyFrame>();
        frame.SetCountText(coinsText);
        overlay = &object.AddComponent<OverlayPage>();
        overlay->SetCoinsFrame(&frame);
        object.SetActive(true);
        if (!WalletFirst()) MakeWallet();
    }
    bool WalletFirst() const { return GetParam(); }
    void MakeWallet() { wallet = &GameObject::Create("Wallet").AddComponent<Wallet>(); }
    // The punch is a tween on the label's transform, so asking for a tween there tells whether one
    // is playing.
    bool Punching() const { return Tweening::IsTweening(coinsText->GetTransform()); }

    Wallet* wallet = nullptr;
    OverlayPage* overlay = nullptr;
    Text* coinsText = nullptr;
};

TEST_P(OverlayWalletTest, EachGainShowsOnTheCoinCounterWithItsPunch) {
    EXPECT_EQ(coinsText->GetText(), "7");
    EXPECT_FALSE(Punching());
    wallet->AddCoins(3);
    EXPECT_EQ(coinsText->GetText(), "10");
    EXPECT_TRUE(Punching());
    // Long enough for the first punch to end, so the one seen later must come from the second
    // gain.
    runtime.RunFor(1);
    EXPECT_FALSE(Punching());
    wallet->AddCoins(5);
    EXPECT_EQ(coinsText->GetText(), "15");
    EXPECT_TRUE(Punching());
}

// On its return the counter jumps from 7 to 10 without a punch: catching up with the balance is
// not a gain.
TEST_P(OverlayWalletTest, AHiddenOverlayIgnoresGainsAndShowsTheBalanceWhenShownAgain) {
    overlay->GetGameObject().SetActive(false);
    wallet->AddCoins(3);
    EXPECT_EQ(coinsText->GetText(), "7");
    overlay->GetGameObject().SetActive(true);
    EXPECT_EQ(coinsText->GetText(), "10");
    EXPECT_FALSE(Punching());
}

// The label still exists but is no longer connected, so it keeps the 7 while storage reaches 10.
TEST_P(OverlayWalletTest, WithoutACoinCounterOnlyTheBalanceChanges) {
    overlay->SetCoinsFrame(nullptr);
    wallet->AddCoins(3);
    EXPECT_EQ(GameDataStorage::Coins(), 10);
    EXPECT_EQ(coinsText->GetText(), "7");
}

// The event is static and outlives the overlay, so a listener left behind would be called for a
// destroyed object. The step lets the destruction finish before the check.
TEST_P(OverlayWalletTest, ADestroyedOverlayStopsListening) {
    Destroy(overlay->GetGameObject());
    runtime.Step();
    EXPECT_FALSE(Wallet::OnCoinsChanged().HasListeners());
    wallet->AddCoins(3);
    EXPECT_EQ(GameDataStorage::Coins(), 10);
}

INSTANTIATE_TEST_SUITE_P(WalletMade, OverlayWalletTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             // The text becomes part of the test's name, for which gtest accepts
                             // only letters, digits and underscores, and it must differ between
                             // the two values.
                             return info.param ? "BeforeTheInterface" : "AfterTheInterface";
                         });

}  // namespace
