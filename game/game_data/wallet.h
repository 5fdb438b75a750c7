#pragma once
// The lobby's wallet: the one place that adds coins during play. One instance registers
// itself when created; a later duplicate removes its own component (its object stays).

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Shadehold::UserInterface {
class UISystem;
}

namespace Shadehold::Base {

class Wallet : public Engine::Component {
public:
    // The registered wallet, or null when none is alive.
    static Wallet* Instance();

    // Adds `count` coins to the saved balance (GameDataStorage::Coins), then shows the new
    // balance on the overlay's coin counter with its punch. A missing interface system,
    // overlay or coin counter is skipped.
    void AddCoins(int count);

    // Authored reference to the interface system.
    void SetUISystem(UserInterface::UISystem* uiSystem) { _uiSystem = uiSystem; }

    void OnCreate() override;

private:
    Engine::Ref<UserInterface::UISystem> _uiSystem;
};

}  // namespace Shadehold::Base
