#pragma once
// The strip over every page that shows the coin and key balances. While enabled it shows
// each wallet gain on the coin counter with its punch.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Shadehold::UserInterface {

class CurrencyFrame;

class OverlayPage : public Engine::Component {
public:
    // Either may be absent.
    CurrencyFrame* CoinsFrame() const { return _coinsFrame.Get(); }
    CurrencyFrame* KeysFrame() const { return _keysFrame.Get(); }
    void SetCoinsFrame(CurrencyFrame* frame);
    void SetKeysFrame(CurrencyFrame* frame);

    // Shows the stored balances (GameDataStorage Coins and Keys) without animation; a
    // missing frame is skipped.
    void UpdateElements();

    // Refresh the balances and listen to Wallet::OnCoinsChanged while enabled.
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowCoinGain(int coins);

    Engine::Ref<CurrencyFrame> _coinsFrame;
    Engine::Ref<CurrencyFrame> _keysFrame;
};

}  // namespace Shadehold::UserInterface
