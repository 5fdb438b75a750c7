#pragma once
// The autopilot's play as the hunter: it chases the nearest survivor it can see and, seeing
// none, searches the map's sections one after another. Kills come from touching (the
// hunter's own rule), so the chase is a walk into the survivor.

#include <cstdint>
#include <vector>

#include "content/autopilot/pilot_world.h"
#include "engine/core/object.h"

namespace Shadehold::Characters::Survivor {
class Survivor;
}

namespace Shadehold::Autopilot {

class SeekPilot {
public:
    // One frame of play; the level's mode must have a player hunter.
    void Frame(PilotWorld& world);

private:
    void Decide(PilotWorld& world);
    void ChooseSection(PilotWorld& world);

    int _untilDecision = 0;
    int _hesitateFrames = 0;
    Engine::Ref<Characters::Survivor::Survivor> _prey;
    std::vector<bool> _searched;  // per map section
    int _section = -1;
};

}  // namespace Shadehold::Autopilot
