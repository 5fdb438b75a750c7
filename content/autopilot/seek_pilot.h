#pragma once
// The autopilot's play as the hunter, from what it perceives: it chases the nearest survivor
// the camera shows; one lost from view is followed to where it was last seen, then towards
// the light steps it hears; seeing and hearing none, it searches the places it knows (the new
// player: first those at the edge of what it has seen, to see more). Kills come from touching
// (the hunter's own rule), so the chase is a walk into the survivor.

#include <cstdint>
#include <optional>
#include <vector>

#include "content/autopilot/pilot_world.h"

namespace Shadehold::Autopilot {

class SeekPilot {
public:
    // One frame of play as the hunter.
    void Frame(PilotWorld& world);

private:
    void Decide(PilotWorld& world);
    void ChoosePlace(PilotWorld& world);

    double _nextDecision = 0;
    double _hesitateUntil = -1;
    std::optional<Engine::Vector3> _prey;  // where a survivor was last seen or heard
    double _preyTime = -1e9;
    bool _preySeen = false;  // seen this decision (not only remembered)
    std::vector<bool> _searched;  // per place
    int _place = -1;
    float _spacing = 0;  // between neighbouring places
};

}  // namespace Shadehold::Autopilot
