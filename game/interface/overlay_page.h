#pragma once
// The strip over every page that shows the coin and key balances.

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

    void OnEnable() override;

private:
    Engine::Ref<CurrencyFrame> _coinsFrame;
    Engine::Ref<CurrencyFrame> _keysFrame;
};

}  // namespace Shadehold::UserInterface
