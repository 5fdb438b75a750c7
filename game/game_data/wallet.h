#pragma once
// The lobby's wallet: the one place that adds coins during play. One instance registers
// itself when created; a later duplicate removes its own component (its object stays).

#include "engine/core/component.h"

namespace Shadehold::UserInterface {
class UISystem;
}

namespace Shadehold::Base {

class Wallet : public Engine::Component {
public:
    // The registered wallet, or null when none is alive.
    static Wallet* Instance();

    // Adds `count` coins to the saved balance (GameDataStorage::Coins).
    // The on-screen coin counter is not refreshed yet: that call
    // (CurrencyFrame::SetCurrencyCount(Coins, true) through _uiSystem) arrives with the
    // interface module.
    void AddCoins(int count);

    // Authored reference to the interface system; not used until the interface module lands.
    void SetUISystem(UserInterface::UISystem* uiSystem) { _uiSystem = uiSystem; }

    void OnCreate() override;

private:
    UserInterface::UISystem* _uiSystem = nullptr;
};

}  // namespace Shadehold::Base
