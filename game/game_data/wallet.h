#pragma once
// The lobby's wallet: the one place that adds coins during play. One instance registers
// itself when created; a later duplicate removes its own component (its object stays).

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace Shadehold::Base {

class Wallet : public Engine::Component {
public:
    // The registered wallet, or null when none is alive.
    static Wallet* Instance();

    // Raised by every AddCoins with the new saved balance. It belongs to the current run,
    // not to one wallet, so a listener (the coin counter on screen) may start listening
    // before or after the wallet is made. Needs a current runtime.
    static Engine::Event<int>& OnCoinsChanged();

    // Adds `count` (may be negative) to the saved balance (GameDataStorage::Coins); the sum
    // saturates at the int limits. Then raises OnCoinsChanged.
    void AddCoins(int count);

    void OnCreate() override;
};

}  // namespace Shadehold::Base
