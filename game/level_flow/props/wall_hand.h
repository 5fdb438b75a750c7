#pragma once
// A hand moving on a wall: its animation is held still when it starts and let go after a
// random delay of real time, so the hands of a level move out of step.

#include "engine/core/component.h"
#include "game/game_data/min_max_float.h"

namespace Shadehold::Props {

struct WallHandDef {
    Tools::MinMaxFloat delayRange{.Min = 0, .Max = 2};  // seconds of real time
};

class WallHand final : public Engine::Component {
public:
    explicit WallHand(WallHandDef def = {}) : _delayRange(def.delayRange) {}

    void OnStart() override;

private:
    Tools::MinMaxFloat _delayRange;
};

}  // namespace Shadehold::Props
