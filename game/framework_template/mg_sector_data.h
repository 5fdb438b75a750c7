#pragma once
// One sector of the arrow bar: its multiplier and colour.

#include "engine/math/color.h"

namespace MG::Arrow {

struct MGSectorDataDef {
    float rewardmMultiplier = 1;
    Engine::Color color = Engine::Color::White();
};

class MGSectorData {
public:
    explicit MGSectorData(MGSectorDataDef def = {})
        : _rewardmMultiplier(def.rewardmMultiplier), _color(def.color) {}

    float RewardmMultiplier() const { return _rewardmMultiplier; }
    Engine::Color Color() const { return _color; }

private:
    float _rewardmMultiplier;
    Engine::Color _color;
};

}  // namespace MG::Arrow
