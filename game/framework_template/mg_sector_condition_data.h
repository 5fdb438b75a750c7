#pragma once
// Where along the bar a multiplier holds: two ranges of the pointer's anchored x, given as
// (x = upper, y = lower) of the first and (z = upper, w = lower) of the second.

#include "engine/math/math.h"

namespace MG::Arrow {

class MGSectorController;
class MGSectorData;

struct MGSectorConditionDataDef {
    const MGSectorData* sectorData = nullptr;
    Engine::Vector4 conditionPosition{0};
};

class MGSectorConditionData {
public:
    explicit MGSectorConditionData(MGSectorConditionDataDef def = {})
        : _sectorData(def.sectorData), _conditionPosition(def.conditionPosition) {}

    const MGSectorData* SectorData() const { return _sectorData; }
    Engine::Vector4 ConditionPosition() const { return _conditionPosition; }
    // In the first range: the first sector's toggle goes on; else in the second: the second
    // one's. Toggles are only ever switched on here.
    bool IsMetCondition(float position, MGSectorController* selectorFirstCondition,
                        MGSectorController* selectorSecondCondition) const;

private:
    const MGSectorData* _sectorData;
    Engine::Vector4 _conditionPosition;
};

}  // namespace MG::Arrow
