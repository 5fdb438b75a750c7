/*
 * Plans and moves a single agent over the mesh on top of Detour's path corridor, a chain of
 * polygons from the simulated position to the target. SetDestination only records a request; Step,
 * run once per frame by NavMesh, places the agent if the mesh changed, follows outside moves of
 * the transform, plans the request, then steers, moves and turns. The corner path is cached beside
 * the corridor, so code that changes the corridor has to set cornersDirty. Polygon references are
 * valid for one mesh generation, which is why the methods check placement before they touch the
 * corridor.
 */
#include "engine/navigation/nav_mesh_agent.h"

#include <DetourCommon.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh_internal.h"

namespace Engine {
namespace Detail {

// Detour's polygon corridor with the agent's filter and its cached corner path.
struct AgentCorridor {
    // As many corners as the corridor can hold polygons.
    static constexpr int MaxCorners = MaxPathPolygons;

    dtPathCorridor corridor;
    dtQueryFilter filter;
    dtPolyRef requestRef = 0;  // polygon of the requested destination
    std::vector<float> corners = std::vector<float>(MaxCorners * 3);
    std::vector<unsigned char> cornerFlags = std::vector<unsigned char>(MaxCorners);
    std::vector<dtPolyRef> cornerPolys = std::vector<dtPolyRef>(MaxCorners);
    int cornerCount = 0;
    bool cornersDirty = true;

    // Detour's corridor allocates its polygon buffer in init and cannot be used before it.
    AgentCorridor() { corridor.init(MaxPathPolygons); }

    Vector3 Position() const { return FromRaw(corridor.getPos()); }
    Vector3 Corner(int i) const { return FromRaw(&corners[size_t(i) * 3]); }
    // Detour flags the corner that is the target itself. The flag is missing from the last corner
    // when the list stops short of the target.
    bool CornerIsEnd(int i) const { return (cornerFlags[size_t(i)] & DT_STRAIGHTPATH_END) != 0; }
};

}  // namespace Detail

namespace {

// A simulated position farther than this from where it was asked to go is taken as a jump.
constexpr float JumpTolerance = 0.5f;
// An incrementally moved target must land this close to the requested point.
constexpr float TargetTolerance = 0.01f;

Vector3 Horizontal(Vector3 v) {
    return {v.x, 0, v.z};
}

// Tells whether a moved target is close enough to the corridor to drag its end there instead of
// searching again. Beyond the corridor's own polygons, only direct neighbours of its last one
// count.
bool IsOnPathOrNextToIt(const dtNavMesh& mesh, const dtPathCorridor& corridor, dtPolyRef ref) {
    const dtPolyRef* path = corridor.getPath();
    const int count = corridor.getPathCount();
    if (std::find(path, path + count, ref) != path + count) return true;
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(mesh.getTileAndPolyByRef(corridor.getLastPoly(), &tile, &poly)))
        return false;
    // A polygon's links form a list of indices into the tile's link array, ended by DT_NULL_LINK.
    for (unsigned int link = poly->firstLink; link != DT_NULL_LINK; link = tile->links[link].next) {
        if (tile->links[link].ref == ref) return true;
    }
    return false;
}

}  // namespace

// Needs a current Runtime. The service is held by plain pointer and must outlive the agent.
NavMeshAgent::NavMeshAgent(NavMeshAgentSettings settings)
    : _settings(settings),
      _navMesh(&Runtime::Current().GetService<NavMesh>()),
      _corridor(std::make_unique<Detail::AgentCorridor>()) {
    // Called in the body because it writes to the corridor's filter, which has to exist by then.
    SetAreaMask(settings.areaMask);
}

// Defaulted here, where AgentCorridor is a complete type that unique_ptr can delete.
NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::OnEnable() {
    _navMesh->Register(*this);
    // Forces a new placement at the next use, since the transform may have moved while the agent
    // was disabled.
    _placedGeneration = -1;
    _velocity = Vector3(0);
}

void NavMeshAgent::OnDisable() {
    _navMesh->Unregister(*this);
    // The destination is forgotten too, so an agent enabled again stands still until it gets a new
    // one.
    ResetPath();
    _velocity = Vector3(0);
}

void NavMeshAgent::SetAreaMask(int mask) {
    _settings.areaMask = mask;
    // AllAreas is -1, all bits set, so masking leaves exactly AllFlags. Detour's include flags are
    // 16 bits wide, hence the cast.
    _corridor->filter.setIncludeFlags(static_cast<unsigned short>(mask & Detail::AllFlags));
    if (_hasDestination) _pathPending = true;
}

bool NavMeshAgent::IsOnNavMesh() const {
    // A corridor from an earlier generation holds references into a mesh that is gone, so it does
    // not count as placed.
    return _placedGeneration >= 0 && _placedGeneration == _navMesh->Generation() &&
           _navMesh->HasMesh();
}

bool NavMeshAgent::Place(Vector3 position) {
    Detail::NavMeshState* state = _navMesh->State();
    Vector3 onMesh;
    const dtPolyRef ref =
        state ? state->Locate(position, NavMesh::EndPointSearch, _corridor->filter, onMesh) : 0;
    if (ref == 0) {
        // With -1 stored, the next EnsurePlaced tries again. The destination is kept and is
        // planned once a placement succeeds.
        _placedGeneration = -1;
        _hasPath = false;
        return false;
    }
    // Shrinks the corridor to the single polygon under the agent; any path it held is lost, so an
    // existing destination is queued again below.
    _corridor->corridor.reset(ref, Detail::Raw(onMesh));
    _corridor->cornersDirty = true;
    _placedGeneration = _navMesh->Generation();
    _hasPath = false;
    if (_hasDestination) _pathPending = true;
    return true;
}

bool NavMeshAgent::EnsurePlaced() {
    if (!_navMesh->HasMesh()) {
        _placedGeneration = -1;
        _hasPath = false;
        return false;
    }
    // The usual case costs one integer comparison; the mesh is searched only after a change or a
    // failed placement.
    if (_placedGeneration == _navMesh->Generation()) return true;
    // Recorded so that Step does not take the transform's present position for an outside move.
    _writtenPosition = GetTransform().Position();
    return Place(_writtenPosition);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
    if (!IsActiveAndEnabled() || !EnsurePlaced()) return false;
    Vector3 onMesh;
    const dtPolyRef ref =
        _navMesh->State()->Locate(target, NavMesh::EndPointSearch, _corridor->filter, onMesh);
    // A refused target leaves the previous destination and path as they were.
    if (ref == 0) return false;
    _corridor->requestRef = ref;
    // Stores the snapped point, so Destination() can differ from the requested target.
    _destination = onMesh;
    _hasDestination = true;
    _pathPending = true;
    return true;
}

void NavMeshAgent::ResetPath() {
    _hasDestination = false;
    _hasPath = false;
    _pathPending = false;
    _pathStatus = NavMeshPathStatus::Invalid;
    _incrementalMoves = 0;
    // Keeps the simulated position and drops the rest of the corridor. Off the mesh this is
    // skipped, as the stored polygon may belong to an older mesh.
    if (IsOnNavMesh()) {
        dtPathCorridor& corridor = _corridor->corridor;
        corridor.reset(corridor.getFirstPoly(), corridor.getPos());
    }
    _corridor->cornersDirty = true;
}

// Requires a placed agent: the mesh state is dereferenced unchecked. Step makes sure of that with
// EnsurePlaced.
void NavMeshAgent::ProcessRequest() {
    _pathPending = false;
    Detail::NavMeshState& state = *_navMesh->State();
    dtPathCorridor& corridor = _corridor->corridor;
    // A followed target that stays in (or next to) the corridor only drags the corridor's end.
    if (_hasPath && corridor.getPathCount() > 0 && _incrementalMoves < _settings.refreshInterval &&
        IsOnPathOrNextToIt(*state.mesh, corridor, _corridor->requestRef) &&
        corridor.moveTargetPosition(Detail::Raw(_destination), state.query.get(),
                                    &_corridor->filter) &&
        dtVdist(corridor.getTarget(), Detail::Raw(_destination)) <= TargetTolerance) {
        // A dragged corridor can drift away from the shortest way, so these moves are limited:
        // with refreshInterval 60, sixty in a row are allowed and the next request searches anew.
        ++_incrementalMoves;
        // The corridor's end has just been checked to lie at the destination, so even a formerly
        // partial path is now complete.
        _pathStatus = NavMeshPathStatus::Complete;
        _corridor->cornersDirty = true;
        return;
    }
    // Also reached when moveTargetPosition changed the corridor but ended short of the
    // destination; a replan overwrites the whole corridor, so nothing of that attempt remains.
    Replan();
}

void NavMeshAgent::Replan() {
    Detail::NavMeshState& state = *_navMesh->State();
    dtPathCorridor& corridor = _corridor->corridor;
    ++_replanCount;
    _incrementalMoves = 0;
    _corridor->cornersDirty = true;
    // The corridor's first polygon is the one under the simulated position, so the start needs no
    // search.
    const dtPolyRef startRef = corridor.getFirstPoly();
    const Vector3 start = Detail::FromRaw(corridor.getPos());
    Vector3 end;
    // Looked up again because the mesh may have been rebuilt since the destination was set, which
    // makes the old reference useless.
    const dtPolyRef endRef =
        state.Locate(_destination, NavMesh::EndPointSearch, _corridor->filter, end);
    // Stays 0 if the destination has no polygon, so that case and a search without result share
    // the branch below.
    int count = 0;
    if (endRef != 0) {
        state.query->findPath(startRef, endRef, Detail::Raw(start), Detail::Raw(end),
                              &_corridor->filter, state.polys.data(), &count,
                              Detail::MaxPathPolygons);
    }
    if (count == 0) {
        corridor.reset(startRef, Detail::Raw(start));
        // The destination stays set but nothing is pending, so a failed search is not repeated
        // each frame.
        _hasPath = false;
        _pathStatus = NavMeshPathStatus::Invalid;
        return;
    }
    const dtPolyRef last = state.polys[size_t(count - 1)];
    // The search ended on another polygon than the goal's, for example 12 instead of 20: the way
    // leads only part of the distance.
    const bool partial = last != endRef;
    if (partial) {
        float closest[3];
        state.query->closestPointOnPoly(last, Detail::Raw(end), closest, nullptr);
        end = Detail::FromRaw(closest);
    }
    // The corridor expects its target inside its last polygon, hence the adjusted end of a partial
    // path.
    corridor.setCorridor(Detail::Raw(end), state.polys.data(), count);
    _corridor->requestRef = endRef;
    _hasPath = true;
    _pathStatus = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
}

// Recomputes the corners on demand, so several readers between two corridor changes share one
// Detour call. It can be const because it writes only through the corridor pointer.
void NavMeshAgent::RefreshCorners() const {
    Detail::AgentCorridor& c = *_corridor;
    if (!c.cornersDirty) return;
    // Cleared before the early return as well; without a path the cached answer is zero corners.
    c.cornersDirty = false;
    c.cornerCount = 0;
    if (!_hasPath || !IsOnNavMesh()) return;
    c.cornerCount = c.corridor.findCorners(c.corners.data(), c.cornerFlags.data(),
                                           c.cornerPolys.data(), Detail::AgentCorridor::MaxCorners,
                                           _navMesh->State()->query.get(), &c.filter);
}

float NavMeshAgent::RemainingDistance() const {
    if (!_hasDestination) return 0;
    if (_pathPending) return Math::Distance(NextPosition(), _destination);
    // A failed plan reads 0 just like an arrival; PathStatus() is Invalid in the first case.
    if (!_hasPath || !IsOnNavMesh()) return 0;
    RefreshCorners();
    const Detail::AgentCorridor& c = *_corridor;
    Vector3 from = c.Position();
    float distance = 0;
    // Adds the legs from the simulated position on: from (0,0,0) over (0,0,5) to (12,0,5) gives 5
    // + 12 = 17.
    for (int i = 0; i < c.cornerCount; ++i) {
        distance += Math::Distance(from, c.Corner(i));
        from = c.Corner(i);
    }
    // The corners stopped before the target, so the rest is estimated as a straight line.
    if (c.cornerCount > 0 && !c.CornerIsEnd(c.cornerCount - 1))
        distance += Math::Distance(from, Detail::FromRaw(c.corridor.getTarget()));
    return distance;
}

Vector3 NavMeshAgent::DesiredVelocity() const {
    if (!_hasPath || _stopped || !IsOnNavMesh()) return Vector3(0);
    RefreshCorners();
    const Detail::AgentCorridor& c = *_corridor;
    // Detour drops leading corners that practically coincide with the agent, so an agent at its
    // goal has none left.
    if (c.cornerCount == 0) return Vector3(0);
    const Vector3 direction = Math::Normalize(Horizontal(c.Corner(0) - c.Position()));
    float speed = _settings.speed;
    if (_settings.stoppingDistance > 0) {
        const float remaining = RemainingDistance();
        // With speed 3.5, stopping distance 2 and 0.5 metres left, the speed is 3.5 * 0.25 =
        // 0.875. The outer test keeps a stopping distance of 0 out of the division.
        if (remaining < _settings.stoppingDistance) speed *= remaining / _settings.stoppingDistance;
    }
    return direction * speed;
}

Vector3 NavMeshAgent::NextPosition() const {
    return IsOnNavMesh() ? _corridor->Position() : GetTransform().Position();
}

void NavMeshAgent::SetNextPosition(Vector3 position) {
    if (!EnsurePlaced()) return;
    Detail::NavMeshState& state = *_navMesh->State();
    dtPathCorridor& corridor = _corridor->corridor;
    // Slides over the surface from the old position and stops at mesh edges, so the result can
    // fall short of `position`.
    corridor.movePosition(Detail::Raw(position), state.query.get(), &_corridor->filter);
    _corridor->cornersDirty = true;
    // Height is ignored, so a body in the air above its spot is not a jump.
    if (Math::HorizontalDistance(_corridor->Position(), position) <= JumpTolerance) return;
    // The surface walk could not follow: either the body left the mesh (stay at its edge) or
    // it jumped to another part of the mesh (go there).
    Vector3 onMesh;
    const dtPolyRef ref =
        state.Locate(position, NavMesh::EndPointSearch, _corridor->filter, onMesh);
    // With the mesh edge at x = 10 and the body at x = 10.8, the nearest mesh point is where the
    // walk already ended, so the agent waits at the edge.
    if (ref == 0 || Math::HorizontalDistance(onMesh, _corridor->Position()) <= JumpTolerance)
        return;
    corridor.reset(ref, Detail::Raw(onMesh));
    // The reset threw the path away. A pending request is left to the next Step, which avoids
    // searching twice.
    if (_hasDestination && !_pathPending) Replan();
}

bool NavMeshAgent::Warp(Vector3 position) {
    if (!_navMesh->HasMesh()) return false;
    // A failed placement also gives up the old one; the agent is then off the mesh until it can be
    // placed again.
    if (!Place(position)) return false;
    _velocity = Vector3(0);
    if (updatePosition) {
        GetTransform().SetPosition(_corridor->Position());
        // Read back instead of reusing the value just set, so that rounding inside the transform
        // does not look like an outside move.
        _writtenPosition = GetTransform().Position();
    }
    return true;
}

void NavMeshAgent::Steer(float deltaTime) {
    const Vector3 desired = DesiredVelocity();
    Vector3 change = desired - _velocity;
    const float maxChange = _settings.acceleration * deltaTime;
    const float length = Math::Magnitude(change);
    // Shortens the change but keeps its direction. Acceleration 8 over 0.02 s allows 0.16 m/s per
    // step, so reaching 3.5 m/s from rest takes 22 steps. Braking has the same limit.
    if (length > maxChange && length > 0) change *= maxChange / length;
    _velocity += change;
}

void NavMeshAgent::MoveTransform(float deltaTime) {
    Transform& transform = GetTransform();
    Vector3 step = Horizontal(_velocity) * deltaTime;
    const float stepLength = Math::Magnitude(step);
    // An agent without horizontal velocity leaves its transform alone.
    if (stepLength > 0) {
        RefreshCorners();
        const Detail::AgentCorridor& c = *_corridor;
        const Vector3 position = c.Position();
        Vector3 target = position + step;
        // Never overshoot the end of the path.
        if (c.cornerCount > 0 && c.CornerIsEnd(0) &&
            Math::HorizontalDistance(position, c.Corner(0)) <= stepLength) {
            // With the end 0.03 away and a step of 0.05, the agent lands on the end and stops at
            // once, without braking. Corners before the end get no such treatment.
            target = c.Corner(0);
            _velocity = Vector3(0);
        }
        Detail::NavMeshState& state = *_navMesh->State();
        _corridor->corridor.movePosition(Detail::Raw(target), state.query.get(),
                                         &_corridor->filter);
        _corridor->cornersDirty = true;
        // Uses the corridor's position instead of `target`, because the surface walk may have been
        // stopped by an edge.
        transform.SetPosition(_corridor->Position());
        _writtenPosition = transform.Position();
    }
}

void NavMeshAgent::Step(float deltaTime) {
    if (!EnsurePlaced()) {
        _velocity = Vector3(0);
        return;
    }
    Transform& transform = GetTransform();
    if (updatePosition && Math::Distance(transform.Position(), _writtenPosition) > 1e-4f) {
        // Something else moved the transform: follow it.
        SetNextPosition(transform.Position());
        // Stored even if the mesh could not follow, so the same displacement is not handled again
        // next frame.
        _writtenPosition = transform.Position();
    }
    // Runs before steering, so a new path counts in this frame, and before the time check, so
    // planning goes on while time stands still.
    if (_pathPending) ProcessRequest();
    if (deltaTime <= 0) return;
    Steer(deltaTime);
    if (updatePosition) MoveTransform(deltaTime);
    const Vector3 heading = Horizontal(_velocity);
    // Nearly still agents keep their rotation; a heading close to zero gives no usable direction.
    if (updateRotation && Math::Magnitude(heading) > 0.01f) {
        // At 120 degrees per second and 0.02 s, the turn is at most 2.4 degrees. The flattened
        // heading keeps the target rotation upright on slopes.
        transform.SetRotation(Math::RotateTowards(transform.Rotation(), Math::LookRotation(heading),
                                                  _settings.angularSpeed * deltaTime));
    }
}

}  // namespace Engine
