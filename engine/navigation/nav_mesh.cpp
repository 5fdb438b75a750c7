/*
 * Runs Detour for the engine: it swaps in newly built meshes, answers point, path and ray queries
 * on the current one and steps the registered agents. A query usually snaps its input points to
 * polygons with Locate, lets Detour work on polygon references and turns the raw floats back into
 * vectors. The queries are const, yet they share one Detour query object, and the path and ray
 * queries write to scratch buffers in the same state, so calls must not overlap across threads.
 * Build and Clear raise the generation, by which agents notice that their polygon references have
 * gone stale.
 */
#include "engine/navigation/nav_mesh.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cfloat>

#include "engine/core/runtime.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_internal.h"

namespace Engine {
namespace Detail {

// Returns 0 when nothing is found, and `onMesh` is then left unwritten, so callers must test the
// reference before they use the point.
dtPolyRef NavMeshState::Locate(const Vector3& point, const Vector3& extents,
                               const dtQueryFilter& filter, Vector3& onMesh) const {
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success with a zero reference when the box holds no matching polygon, so the
    // status alone is not enough.
    if (dtStatusFailed(query->findNearestPoly(Raw(point), Raw(extents), &filter, &ref, nearest)) ||
        ref == 0)
        return 0;
    onMesh = FromRaw(nearest);
    return ref;
}

namespace {

// The polygon point nearest a position by straight 3D distance (Detour's own nearest-polygon
// search favours the polygon under the point, which is not the same).
class NearestPointCollector final : public dtPolyQuery {
public:
    // Keeps the `center` pointer without copying the floats; they must outlive the search.
    NearestPointCollector(const dtNavMeshQuery& query, const float* center)
        : _query(query), _center(center) {}

    // Detour may hand over the polygons in several batches, so the best candidate lives in members
    // and carries over from one call to the next.
    void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
        for (int i = 0; i < count; ++i) {
            float closest[3];
            if (dtStatusFailed(_query.closestPointOnPoly(refs[i], _center, closest, nullptr)))
                continue;
            const float d = dtVdistSqr(_center, closest);
            // The strict comparison keeps the first of several equally near polygons.
            if (d < bestDistanceSquared) {
                bestDistanceSquared = d;
                bestRef = refs[i];
                dtVcopy(best, closest);
            }
        }
    }

    // Stays 0 when no polygon was accepted; the caller reads that as "nothing found".
    dtPolyRef bestRef = 0;
    float best[3] = {0, 0, 0};
    float bestDistanceSquared = FLT_MAX;

private:
    const dtNavMeshQuery& _query;
    const float* _center;
};

// Turns a polygon's area index into its mask bit: area 0 gives 1, area 3 gives 8. A reference the
// mesh does not know gives 0.
int AreaMaskOf(const dtNavMesh& mesh, dtPolyRef ref) {
    const dtMeshTile* tile = nullptr;
    const dtPoly* poly = nullptr;
    if (dtStatusFailed(mesh.getTileAndPolyByRef(ref, &tile, &poly))) return 0;
    return 1 << poly->getArea();
}

}  // namespace
}  // namespace Detail

float NavMeshPath::Length() const {
    float length = 0;
    // Starting at 1 makes an empty or single-corner path 0 long. Corners (0,0,0), (3,0,0), (3,0,4)
    // give 3 + 4 = 7.
    for (size_t i = 1; i < corners.size(); ++i)
        length += Math::Distance(corners[i - 1], corners[i]);
    return length;
}

NavMesh::NavMesh(Runtime& runtime) : _runtime(runtime) {}

// Defaulted here because the header only forward-declares NavMeshState, and unique_ptr needs the
// complete type to delete it.
NavMesh::~NavMesh() = default;

NavMeshBuildResult NavMesh::Build(const NavMeshSource& source,
                                  const NavMeshBuildSettings& settings) {
    NavMeshBuildResult result;
    Detail::DetourMeshPtr mesh = Detail::BuildDetourMesh(source, settings, result);
    if (!mesh) return result;
    auto state = std::make_unique<Detail::NavMeshState>();
    state->query.reset(dtAllocNavMeshQuery());
    // The query keeps the raw mesh pointer it gets here, so the mesh has to live in the same state
    // as the query.
    if (!state->query || dtStatusFailed(state->query->init(mesh.get(), Detail::MaxQueryNodes))) {
        result.error = "initialising the Detour query failed";
        return result;
    }
    state->mesh = std::move(mesh);
    // Replaced only after every step has succeeded; the early returns above leave the old mesh and
    // generation untouched.
    _state = std::move(state);
    ++_generation;
    return result;
}

void NavMesh::Clear() {
    // Clearing an empty service changes nothing, so the generation stays as it is.
    if (!_state) return;
    _state.reset();
    ++_generation;
}

bool NavMesh::HasMesh() const {
    return _state != nullptr;
}

bool NavMesh::SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance,
                             int areaMask) const {
    hit = {};
    // Written as a negated comparison so that a NaN distance is rejected along with negative ones.
    if (!_state || !(maxDistance >= 0)) return false;
    const dtQueryFilter filter = _state->Filter(areaMask);
    // Half-size of a search box that encloses the sphere of radius maxDistance.
    const Vector3 extents(maxDistance);
    Detail::NearestPointCollector nearest(*_state->query, Detail::Raw(source));
    _state->query->queryPolygons(Detail::Raw(source), Detail::Raw(extents), &filter, &nearest);
    // The box reaches farther than the sphere at its corners: with maxDistance 2, a point at
    // offset (1.5, 0, 1.5) lies in the box, but its squared distance 4.5 exceeds 4 and it is
    // refused.
    if (nearest.bestRef == 0 || nearest.bestDistanceSquared > maxDistance * maxDistance)
        return false;
    hit.position = Detail::FromRaw(nearest.best);
    hit.distance = std::sqrt(nearest.bestDistanceSquared);
    hit.mask = Detail::AreaMaskOf(*_state->mesh, nearest.bestRef);
    hit.hit = true;
    return true;
}

bool NavMesh::CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path, int areaMask) const {
    path.Clear();
    if (!_state) return false;
    Detail::NavMeshState& state = *_state;
    const dtQueryFilter filterMasked = state.Filter(areaMask);
    const dtQueryFilter& filter = areaMask == AllAreas ? state.allAreas : filterMasked;
    Vector3 start, end;
    const dtPolyRef startRef = state.Locate(from, EndPointSearch, filter, start);
    const dtPolyRef endRef = state.Locate(to, EndPointSearch, filter, end);
    if (startRef == 0 || endRef == 0) return false;

    int polyCount = 0;
    const dtStatus found =
        state.query->findPath(startRef, endRef, Detail::Raw(start), Detail::Raw(end), &filter,
                              state.polys.data(), &polyCount, Detail::MaxPathPolygons);
    if (dtStatusFailed(found) || polyCount == 0) return false;
    // When the goal cannot be reached, Detour still succeeds and returns the way to the polygon
    // nearest it. A last polygon other than endRef reveals that, and also a path cut off at
    // MaxPathPolygons.
    const bool partial = state.polys[size_t(polyCount - 1)] != endRef;
    if (partial) {
        float closest[3];
        state.query->closestPointOnPoly(state.polys[size_t(polyCount - 1)], Detail::Raw(end),
                                        closest, nullptr);
        // The corner search needs an end point inside the last polygon, so a partial path ends at
        // the point of that polygon closest to the goal.
        end = Detail::FromRaw(closest);
    }
    int cornerCount = 0;
    state.query->findStraightPath(Detail::Raw(start), Detail::Raw(end), state.polys.data(),
                                  polyCount, state.corners.data(), nullptr, nullptr, &cornerCount,
                                  Detail::MaxPathPolygons);
    if (cornerCount == 0) return false;
    path.corners.resize(size_t(cornerCount));
    // Corners are packed as three floats each; corner 2 starts at float 6.
    for (int i = 0; i < cornerCount; ++i)
        path.corners[size_t(i)] = Detail::FromRaw(&state.corners[size_t(i) * 3]);
    path.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    return true;
}

bool NavMesh::Raycast(Vector3 from, Vector3 to, NavMeshHit& hit, int areaMask) const {
    hit = {};
    if (!_state) return false;
    Detail::NavMeshState& state = *_state;
    const dtQueryFilter filter = state.Filter(areaMask);
    Vector3 start;
    const dtPolyRef startRef = state.Locate(from, EndPointSearch, filter, start);
    if (startRef == 0) return false;
    float t = 0;
    float normal[3];
    int visited = 0;
    state.query->raycast(startRef, Detail::Raw(start), Detail::Raw(to), &filter, &t, normal,
                         state.polys.data(), &visited, Detail::MaxPathPolygons);
    // Detour sets t to FLT_MAX when no edge is hit, otherwise to the fraction of the way covered.
    // From x = 0 to x = 10, t = 0.4 stops the ray at x = 4.
    const bool blocked = t <= 1.0f;
    Vector3 end = blocked ? start + (to - start) * t : to;
    if (visited > 0) {
        // The ray works on the ground plane; put its end back on the mesh surface.
        const dtPolyRef last = state.polys[size_t(visited - 1)];
        float height = end.y;
        if (dtStatusSucceed(state.query->getPolyHeight(last, Detail::Raw(end), &height)))
            end.y = height;
        hit.mask = Detail::AreaMaskOf(*state.mesh, last);
    }
    hit.position = end;
    // Measured from the snapped start point, with height ignored.
    hit.distance = Math::HorizontalDistance(start, end);
    hit.hit = true;
    return blocked;
}

bool NavMesh::IsReachable(Vector3 from, Vector3 to, int areaMask) const {
    NavMeshPath path;
    // A partial path counts as unreachable. This costs a full path search.
    return CalculatePath(from, to, path, areaMask) && path.status == NavMeshPathStatus::Complete;
}

void NavMesh::RunStage(FrameStage) {
    const float deltaTime = _runtime.GetClocks().deltaTime;
    // Indexing and rereading size() keeps the loop valid if a step adds an agent and the vector
    // reallocates.
    for (size_t i = 0; i < _agents.size(); ++i) _agents[i]->Step(deltaTime);
}

void NavMesh::Register(NavMeshAgent& agent) {
    // Registering twice has no effect, so an agent is stepped once per frame. The list does not
    // own its agents; they have to unregister before they die.
    if (std::find(_agents.begin(), _agents.end(), &agent) == _agents.end())
        _agents.push_back(&agent);
}

void NavMesh::Unregister(NavMeshAgent& agent) {
    auto found = std::find(_agents.begin(), _agents.end(), &agent);
    if (found != _agents.end()) _agents.erase(found);
}

}  // namespace Engine
