#pragma once
// The game's integer event channels.

#include "game/services/callback_list.h"

namespace Shadehold::CustomEvents {

class IntEventSO {
public:
    Brightkit::CallbackList<int> OnRaised;
    void Invoke(int value) const;
};

// An integer channel for a calculated money reward, offered to authored content.
class MoneyRewardCalculated : public IntEventSO {};

}  // namespace Shadehold::CustomEvents
