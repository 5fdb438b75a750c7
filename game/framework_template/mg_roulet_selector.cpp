/*
 * Decides whether a pointer angle falls in one sector and supplies that sector's multiplier.
 * Without data the sector is never selected and its multiplier is 0.
 */
#include "game/framework_template/mg_roulet_selector.h"

#include <fmt/format.h>

#include "engine/ui/text.h"
#include "game/framework_template/mg_roulet_data.h"

namespace Brightkit {

std::string MultiplierLabel(float multiplier) {
    return fmt::format("x{}", multiplier);
}

MGRouletSelector::MGRouletSelector(MGRouletSelectorDef def)
    : _rouletData(def.rouletData), _multiplayer(def.multiplayer) {}

void MGRouletSelector::OnCreate() {
    if (auto* label = _multiplayer.Get()) label->SetText(MultiplierLabel(Multiplier()));
}

float MGRouletSelector::Multiplier() const {
    return _rouletData ? _rouletData->RewardmMultiplier() : 0.0f;
}

bool MGRouletSelector::IsSelected(float arrowRotation) const {
    if (!_rouletData) return false;
    return IsBetween(arrowRotation, _rouletData->Rotation().x, _rouletData->Rotation().y);
}

// bound1 must be the lower one: bounds 30 and 60 accept 30, 45 and 60, while 60 and 30 accept
// nothing.
bool MGRouletSelector::IsBetween(float testValue, float bound1, float bound2) {
    return bound1 <= testValue && testValue <= bound2;
}

}  // namespace Brightkit
