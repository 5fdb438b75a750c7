#pragma once
// The autopilot's play as a survivor, from what it perceives: it turns to a task's arrow until
// the label shows, walks up to the task, faces it and holds still until the bar is full; it
// runs from the hunter once it has seen or heard it close (a cue it noticed, after its
// reaction time, feared as long as its memory keeps it), fires a power-up when the hunter
// closes in, and takes the key to the exit once the exit's label has shown where it is.

#include <cstdint>
#include <map>
#include <optional>

#include "content/autopilot/pilot_world.h"
#include "engine/math/math.h"

namespace Shadehold::Autopilot {

class HidePilot {
public:
    // One frame of play as the survivor.
    void Frame(PilotWorld& world);

private:
    enum class Goal { None, Task, Flee, Exit, Look, Explore };

    void Perceive(PilotWorld& world);
    void Decide(PilotWorld& world);
    void Act(PilotWorld& world);
    bool Threatened(const PilotWorld& world) const;
    bool FirePowerUp(PilotWorld& world, bool facingHunter);
    void ChooseFleeGoal(PilotWorld& world);
    void ChooseTask(PilotWorld& world);
    void ChooseExplore(PilotWorld& world);
    void WorkTask(PilotWorld& world);

    Goal _goal = Goal::None;
    double _nextDecision = 0;
    double _hesitateUntil = -1;
    // Tasks by their place in the task order, where their labels showed them.
    std::map<int, Engine::Vector3> _taskPlaces;
    int _task = -1;
    float _lookBearing = 0;  // Look: where to turn to
    float _turned = 0;       // Look without a target: degrees turned so far
    float _aimError = 0;
    float _lastProgress = 0;
    double _lastProgressTime = 0;
    // The hunter as last perceived.
    Engine::Vector3 _threatAt{0};
    double _threatTime = -1e9;
    double _noticedAt = -1e9;
    bool _noticed = false;
    bool _armedWaiting = false;  // an aimed power-up is armed: face the hunter
    std::vector<bool> _visited;  // places walked to while exploring
    int _explore = -1;
};

}  // namespace Shadehold::Autopilot
