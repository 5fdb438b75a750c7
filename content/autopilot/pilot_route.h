#pragma once
// The way-finder: follows paths over the walkable floor the perception knows, planned again
// now and then, and steps back into the open when the body has not moved for a while (the
// floor keeps a smaller margin from walls than the body's capsule, so a corner may catch it).

#include <vector>

#include "engine/math/math.h"

namespace Shadehold::Autopilot {

class Perception;

class PilotRoute {
public:
    // `senses` outlives the route.
    explicit PilotRoute(const Perception& senses) : _senses(senses) {}
    // A new goal: the next Steer plans at once (a goal moved by less than a metre waits for
    // the regular planning).
    void SetGoal(Engine::Vector3 goal);
    Engine::Vector3 Goal() const { return _goal; }
    bool HasGoal() const { return _hasGoal; }
    void Clear() { _hasGoal = false; }

    // The flat direction to walk from `at` this frame (zero when within `radius` of the goal
    // or without a goal). Call once per frame.
    Engine::Vector3 Steer(Engine::Vector3 at, float radius);

private:
    const Perception& _senses;
    Engine::Vector3 _goal{0};
    bool _hasGoal = false;
    std::vector<Engine::Vector3> _corners;
    int _framesSincePlan = 1 << 20;
    int _framesSinceCheck = 0;
    Engine::Vector3 _lastCheck{0};
    int _unstickFrames = 0;
    Engine::Vector3 _unstickDirection{0};
    int _stuckCount = 0;
};

}  // namespace Shadehold::Autopilot
