#pragma once
// A character that finds its way over the current NavMesh. The agent keeps a simulated
// position on the mesh and a corridor of polygons to its destination; each frame, before
// physics and OnUpdate, it plans pending destinations, steers its velocity and, with
// updatePosition on, moves its transform along the path.
//
// Bots switch updatePosition and updateRotation off: the agent then only plans, the brain
// moves the body along DesiredVelocity() and hands the body's position back through
// SetNextPosition() every frame.

#include <memory>

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/navigation/nav_mesh.h"

namespace Engine {

namespace Detail {
struct AgentCorridor;
}

struct NavMeshAgentSettings {
    float speed = 3.5f;             // top speed along the path, metres per second
    float acceleration = 8.0f;      // metres per second squared
    float angularSpeed = 120.0f;    // turning of the transform, degrees per second
    float stoppingDistance = 0.0f;  // within this of the end the desired speed falls to zero
    int areaMask = AllAreas;
    // Incremental target moves between full replans of a followed moving target.
    int refreshInterval = 60;
};

class NavMeshAgent final : public Component {
public:
    explicit NavMeshAgent(NavMeshAgentSettings settings = {});
    ~NavMeshAgent() override;

    // When on, the agent moves (rotates) its transform itself.
    bool updatePosition = true;
    bool updateRotation = true;

    // Asks for a path to the mesh point nearest `target` (NavMesh::EndPointSearch). The path
    // is planned at the start of the next frame; until then PathPending() is true and the
    // old path, if any, is still followed. False when the agent is not live, is off the mesh
    // or nothing of the mesh lies near `target`.
    bool SetDestination(Vector3 target);
    Vector3 Destination() const { return _destination; }
    void ResetPath();  // forgets the destination: the agent reads as arrived

    bool HasPath() const { return _hasPath; }
    bool PathPending() const { return _pathPending; }
    NavMeshPathStatus PathStatus() const { return _pathStatus; }
    // Metres along the path from the simulated position to its end; 0 without a
    // destination. While a new path is pending: the straight distance to the destination.
    float RemainingDistance() const;
    // Horizontal direction to the next corner times the speed; the speed falls linearly to
    // zero within StoppingDistance() of the end. Zero without a path, when stopped or arrived.
    Vector3 DesiredVelocity() const;
    // The simulated velocity: it follows DesiredVelocity() within Acceleration().
    Vector3 Velocity() const { return _velocity; }
    void SetVelocity(Vector3 velocity) { _velocity = velocity; }

    // The simulated position on the mesh.
    Vector3 NextPosition() const;
    // Moves the simulated position over the mesh towards `position` (the body's position).
    // A position far from where the mesh allows is taken as a jump: the agent is put on the
    // mesh there and replans its path at once.
    void SetNextPosition(Vector3 position);
    // Puts the agent on the mesh at `position` (and its transform there, with updatePosition
    // on); an existing destination is planned again. False when no mesh lies near.
    bool Warp(Vector3 position);
    bool IsOnNavMesh() const;

    bool IsStopped() const { return _stopped; }
    void SetStopped(bool stopped) { _stopped = stopped; }
    float Speed() const { return _settings.speed; }
    void SetSpeed(float speed) { _settings.speed = speed; }
    float Acceleration() const { return _settings.acceleration; }
    void SetAcceleration(float acceleration) { _settings.acceleration = acceleration; }
    float AngularSpeed() const { return _settings.angularSpeed; }
    void SetAngularSpeed(float degreesPerSecond) { _settings.angularSpeed = degreesPerSecond; }
    float StoppingDistance() const { return _settings.stoppingDistance; }
    void SetStoppingDistance(float metres) { _settings.stoppingDistance = metres; }
    int AreaMask() const { return _settings.areaMask; }
    void SetAreaMask(int mask);

    // Full path searches made so far (a followed target that stays in the corridor costs
    // none); for tests and diagnostics.
    int ReplanCount() const { return _replanCount; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavMesh;
    void Step(float deltaTime);
    // Puts the corridor on the mesh at `position`; false when no mesh is near.
    bool Place(Vector3 position);
    // Places the agent again when the mesh changed since it was placed.
    bool EnsurePlaced();
    void ProcessRequest();
    void Replan();
    void Steer(float deltaTime);
    void MoveTransform(float deltaTime);
    void RefreshCorners() const;

    NavMeshAgentSettings _settings;
    NavMesh* _navMesh = nullptr;
    std::unique_ptr<Detail::AgentCorridor> _corridor;
    int _placedGeneration = -1;  // the mesh generation the corridor belongs to; -1: not placed
    Vector3 _destination{0};     // requested destination, on the mesh
    Vector3 _velocity{0};
    Vector3 _writtenPosition{0};  // where the agent last put its transform
    bool _hasDestination = false;
    bool _hasPath = false;
    bool _pathPending = false;
    bool _stopped = false;
    NavMeshPathStatus _pathStatus = NavMeshPathStatus::Invalid;
    int _incrementalMoves = 0;
    int _replanCount = 0;
};

}  // namespace Engine
