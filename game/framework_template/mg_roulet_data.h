#pragma once
// One wheel sector's multiplier and the pointer angles it spans (degrees, lowest then
// highest, both included).

#include "engine/math/math.h"

namespace MG::Arrow {

struct MGRouletDataDef {
    float rewardmMultiplier = 1;
    Engine::Vector2 rotation{0, 0};
};

class MGRouletData {
public:
    explicit MGRouletData(MGRouletDataDef def = {})
        : _rewardmMultiplier(def.rewardmMultiplier), _rotation(def.rotation) {}

    float RewardmMultiplier() const { return _rewardmMultiplier; }
    Engine::Vector2 Rotation() const { return _rotation; }

private:
    float _rewardmMultiplier;
    Engine::Vector2 _rotation;
};

}  // namespace MG::Arrow
