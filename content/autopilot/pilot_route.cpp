#include "content/autopilot/pilot_route.h"

#include "content/autopilot/perception.h"

namespace Shadehold::Autopilot {
namespace {

constexpr int ReplanFrames = 20;
constexpr int StuckCheckFrames = 30;
constexpr float StuckDistance = 0.15f;  // metres moved in a check below which the body is stuck

Engine::Vector3 Flat(Engine::Vector3 v) {
    return {v.x, 0, v.z};
}

}  // namespace

void PilotRoute::SetGoal(Engine::Vector3 goal) {
    // A goal that only crept (a walking target) keeps the path until its next planning.
    const bool moved = !_hasGoal || glm::length(Flat(goal - _goal)) > 1.0f;
    _goal = goal;
    _hasGoal = true;
    if (moved) {
        _framesSincePlan = 1 << 20;
        _stuckCount = 0;
    }
}

Engine::Vector3 PilotRoute::Steer(Engine::Vector3 at, float radius) {
    if (!_hasGoal || glm::length(Flat(_goal - at)) < radius) return Engine::Vector3(0);
    if (++_framesSinceCheck >= StuckCheckFrames) {
        _framesSinceCheck = 0;
        if (glm::length(Flat(at - _lastCheck)) < StuckDistance && _unstickFrames == 0) {
            // Back off away from the next corner, a little to the side each time.
            ++_stuckCount;
            const Engine::Vector3 ahead =
                _corners.empty() ? Flat(_goal - at) : Flat(_corners.front() - at);
            const float side = (_stuckCount % 2 == 0) ? 1.0f : -1.0f;
            Engine::Vector3 away = -ahead + Engine::Vector3(ahead.z, 0, -ahead.x) * side;
            _unstickDirection =
                glm::length(away) > 1e-4f ? glm::normalize(away) : Engine::Vector3(side, 0, 0);
            _unstickFrames = 20;
            _framesSincePlan = 1 << 20;
        }
        _lastCheck = at;
    }
    if (_unstickFrames > 0) {
        --_unstickFrames;
        return _unstickDirection;
    }
    if (++_framesSincePlan >= ReplanFrames) {
        _framesSincePlan = 0;
        _corners.clear();
        _senses.Way(at, _goal, _corners);
    }
    while (!_corners.empty() && glm::length(Flat(_corners.front() - at)) < 0.3f) {
        _corners.erase(_corners.begin());
    }
    const Engine::Vector3 next = _corners.empty() ? _goal : _corners.front();
    const Engine::Vector3 direction = Flat(next - at);
    return glm::length(direction) > 1e-4f ? glm::normalize(direction) : Engine::Vector3(0);
}

}  // namespace Shadehold::Autopilot
