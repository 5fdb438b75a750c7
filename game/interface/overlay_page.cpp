/*
 * Shows the coin and key balances in two frames while the page is enabled. Coins also follow the
 * wallet's change event; keys have no such listener here and are refreshed only by UpdateElements.
 */
#include "game/interface/overlay_page.h"

#include "game/game_data/game_data_storage.h"
#include "game/game_data/wallet.h"
#include "game/interface/currency_frame.h"

namespace Shadehold::UserInterface {

using GameData::GameDataStorage;

void OverlayPage::SetCoinsFrame(CurrencyFrame* frame) {
    // Assigning a frame does not fill it; the balance appears with the next UpdateElements or, for
    // coins, the next change event.
    _coinsFrame = frame;
}
void OverlayPage::SetKeysFrame(CurrencyFrame* frame) {
    _keysFrame = frame;
}

void OverlayPage::UpdateElements() {
    if (CurrencyFrame* coins = _coinsFrame.Get())
        coins->SetCurrencyCount(GameDataStorage::Coins(), false);
    if (CurrencyFrame* keys = _keysFrame.Get())
        keys->SetCurrencyCount(GameDataStorage::Keys(), false);
}

void OverlayPage::ShowCoinGain(int coins) {
    if (CurrencyFrame* frame = _coinsFrame.Get()) frame->SetCurrencyCount(coins, true);
}

void OverlayPage::OnEnable() {
    // Reads the stored balances first, which makes up for coin changes missed while the page was
    // disabled and not listening.
    UpdateElements();
    Base::Wallet::OnCoinsChanged().Add(this, &OverlayPage::ShowCoinGain);
}

void OverlayPage::OnDisable() {
    Base::Wallet::OnCoinsChanged().Remove(this, &OverlayPage::ShowCoinGain);
}

}  // namespace Shadehold::UserInterface
