/*
 * Answers two questions for the pilot: whether a camera has a clear view of a point, and which way
 * to walk next. The sight test keeps no state, while the route keeps a goal, the remaining path
 * corners and frame counters between calls. SetGoal marks the path stale, and Steer then replans,
 * drops reached corners and returns a direction. Since Steer counts time in calls, a second call
 * in a frame would speed up its timers.
 */
#include "content/autopilot/pilot_senses.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"

namespace Shadehold::Autopilot {
namespace {

constexpr int ReplanFrames = 20;
constexpr int StuckCheckFrames = 30;
constexpr float StuckDistance = 0.15f;  // metres moved in a check below which the body is stuck

Engine::Vector3 Flat(Engine::Vector3 v) {
    return {v.x, 0, v.z};
}

// Climbs the parents, so a hit on a collider attached to a child still counts as the whole object.
bool IsPartOf(const Engine::Transform& part, const Engine::GameObject& whole) {
    for (const Engine::Transform* t = &part; t; t = t->Parent()) {
        if (&t->GetGameObject() == &whole) return true;
    }
    return false;
}

}  // namespace

bool CameraSees(const Engine::Camera& camera, Engine::Vector3 point,
                const Engine::GameObject& target, float range) {
    const Engine::Vector3 view = camera.WorldToViewportPoint(point);
    // A point behind the camera can still project inside the 0..1 square, so depth is tested too.
    if (view.z <= 0 || view.x < 0 || view.x > 1 || view.y < 0 || view.y > 1) return false;
    const Engine::Vector3 eye = camera.GetTransform().Position();
    const Engine::Vector3 line = point - eye;
    const float distance = glm::length(line);
    if (distance > range) return false;
    if (distance < 1e-3f) return true;
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(eye, line, hit, distance)) return true;
    return hit.collider && IsPartOf(hit.collider->GetTransform(), target);
}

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
    // Returning before the counters move keeps a body that waits at its goal from being taken for
    // stuck.
    if (!_hasGoal || glm::length(Flat(_goal - at)) < radius) return Engine::Vector3(0);
    if (++_framesSinceCheck >= StuckCheckFrames) {
        _framesSinceCheck = 0;
        if (glm::length(Flat(at - _lastCheck)) < StuckDistance && _unstickFrames == 0) {
            // Back off away from the next corner, a little to the side each time.
            ++_stuckCount;
            const Engine::Vector3 ahead =
                _corners.empty() ? Flat(_goal - at) : Flat(_corners.front() - at);
            const float side = (_stuckCount % 2 == 0) ? 1.0f : -1.0f;
            // With the corner straight ahead at (0, 0, 1), the first back-off has side -1 and
            // gives (-1, 0, -1) before normalizing; the next goes to (1, 0, -1).
            Engine::Vector3 away = -ahead + Engine::Vector3(ahead.z, 0, -ahead.x) * side;
            _unstickDirection =
                glm::length(away) > 1e-4f ? glm::normalize(away) : Engine::Vector3(side, 0, 0);
            _unstickFrames = 20;
            // The back-off leaves the old path, so a new one is planned once its 20 frames run
            // out.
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
        Engine::NavMeshPath path;
        _corners.clear();
        if (_mesh.CalculatePath(at, _goal, path)) _corners = path.corners;
    }
    while (!_corners.empty() && glm::length(Flat(_corners.front() - at)) < 0.3f) {
        _corners.erase(_corners.begin());
    }
    // Without a path this heads straight for the goal, and the stuck check handles walls in
    // between.
    const Engine::Vector3 next = _corners.empty() ? _goal : _corners.front();
    const Engine::Vector3 direction = Flat(next - at);
    return glm::length(direction) > 1e-4f ? glm::normalize(direction) : Engine::Vector3(0);
}

float PilotRoute::PathLength(Engine::Vector3 from, Engine::Vector3 to) const {
    Engine::NavMeshPath path;
    // Finite, so an unreachable place still ranks as a very high cost.
    if (!_mesh.CalculatePath(from, to, path) || path.corners.empty()) return 1e6f;
    float length = 0;
    Engine::Vector3 previous = from;
    for (const Engine::Vector3& corner : path.corners) {
        length += glm::length(Flat(corner - previous));
        previous = corner;
    }
    return length + glm::length(Flat(to - previous));
}

Engine::Vector3 PilotRoute::OnMesh(Engine::Vector3 point) const {
    Engine::NavMeshHit hit;
    if (_mesh.SamplePosition(point, hit, 3)) return hit.position;
    return point;
}

}  // namespace Shadehold::Autopilot
