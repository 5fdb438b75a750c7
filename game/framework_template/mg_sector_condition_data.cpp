/*
 * Tests a pointer position against two ranges and switches on the toggle of the matching sector.
 */
#include "game/framework_template/mg_sector_condition_data.h"

#include "game/framework_template/mg_sector_controller.h"

namespace MG::Arrow {

bool MGSectorConditionData::IsMetCondition(float position,
                                           MGSectorController* selectorFirstCondition,
                                           MGSectorController* selectorSecondCondition) const {
    const Engine::Vector4 c = _conditionPosition;
    MGSectorController* selected = nullptr;
    // With (10, -10, 30, 10) the ranges are -10..10 and 10..30, so position 10 fits both and goes
    // to the first.
    if (c.y <= position && position <= c.x) {
        selected = selectorFirstCondition;
    } else if (c.w <= position && position <= c.z) {
        selected = selectorSecondCondition;
    } else {
        return false;
    }
    // A null sector still counts as met.
    if (selected) selected->SetSelect(true);
    return true;
}

}  // namespace MG::Arrow
