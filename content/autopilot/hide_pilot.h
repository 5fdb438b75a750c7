#pragma once
// The autopilot's play as a survivor: it works the active tasks (walks up to one, turns to
// face it, holds still until it is done), runs from the hunter when it sees it coming, fires a
// power-up when the hunter closes in, and takes the key to the exit.

#include <cstdint>

#include "content/autopilot/pilot_world.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace Shadehold::LevelTasks {
class GameplayTask;
}

namespace Shadehold::Autopilot {

class HidePilot {
public:
    // One frame of play; the level's mode must have a player survivor.
    void Frame(PilotWorld& world);

private:
    enum class Goal { None, Task, Flee, Exit, Hesitate };

    void Decide(PilotWorld& world);
    void Act(PilotWorld& world);
    void LookForHunter(PilotWorld& world);
    bool FirePowerUp(PilotWorld& world, bool facingHunter);
    void ChooseFleeGoal(PilotWorld& world);
    void ChooseTask(PilotWorld& world);

    Goal _goal = Goal::None;
    int _untilDecision = 0;
    int _hesitateFrames = 0;
    Engine::Ref<LevelTasks::GameplayTask> _task;
    float _aimError = 0;
    float _lastProgress = 0;
    int _framesWithoutProgress = 0;
    // The hunter as last seen.
    Engine::Vector3 _hunterSeenAt{0};
    int64_t _hunterSeenFrame = -1000000;
    bool _hunterTakenSeriously = false;
    bool _hunterLoose = false;   // hunting, or about to be let go
    bool _armedWaiting = false;  // an aimed power-up is armed: face the hunter
};

}  // namespace Shadehold::Autopilot
