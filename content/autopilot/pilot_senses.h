#pragma once
// What the autopilot can know the way a player does: what its camera shows (a point inside
// the view whose line of sight is not blocked by a wall), and the way along the navigation
// mesh that the map on screen would suggest.

#include <vector>

#include "engine/math/math.h"

namespace Engine {
class Camera;
class GameObject;
class NavMesh;
}  // namespace Engine

namespace Shadehold::Autopilot {

// Whether `camera` shows `point` of `target` within `range` metres: inside the view and the
// first solid collider on the line of sight belongs to `target` (or nothing lies between).
bool CameraSees(const Engine::Camera& camera, Engine::Vector3 point,
                const Engine::GameObject& target, float range);

// Follows paths over the navigation mesh, planned again now and then, and steps back into
// the open when the body has not moved for a while (the mesh keeps a smaller margin from
// walls than the body's capsule, so a corner may catch it).
class PilotRoute {
public:
    // `mesh` outlives the route.
    explicit PilotRoute(const Engine::NavMesh& mesh) : _mesh(mesh) {}

    // A new goal: the next Steer plans at once (a goal moved by less than a metre waits for
    // the regular planning).
    void SetGoal(Engine::Vector3 goal);
    Engine::Vector3 Goal() const { return _goal; }
    bool HasGoal() const { return _hasGoal; }
    void Clear() { _hasGoal = false; }

    // The flat direction to walk from `at` this frame (zero when within `radius` of the goal
    // or without a goal). Call once per frame.
    Engine::Vector3 Steer(Engine::Vector3 at, float radius);
    // Length of the mesh path between two points; a large number when there is none.
    float PathLength(Engine::Vector3 from, Engine::Vector3 to) const;
    // The mesh point nearest `point`, or `point` itself when the mesh is far.
    Engine::Vector3 OnMesh(Engine::Vector3 point) const;

private:
    const Engine::NavMesh& _mesh;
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
