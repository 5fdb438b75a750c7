#pragma once
// The navigation mesh of the current level, as an engine service
// (Runtime::GetService<NavMesh>()). A level builds it when it loads and clears it when it
// goes; queries on an empty service find nothing. Its agents (NavMeshAgent) plan and move at
// the start of each frame, before physics and OnUpdate.

#include <memory>
#include <vector>

#include "engine/core/service.h"
#include "engine/math/math.h"
#include "engine/navigation/nav_mesh_build.h"

namespace Engine {

class Runtime;
class NavMeshAgent;

namespace Detail {
struct NavMeshState;
}

// Area masks: bit i selects area i. Every polygon of a built mesh is in area 0 ("Walkable").
inline constexpr int AllAreas = -1;
inline constexpr int WalkableAreaMask = 1;

struct NavMeshHit {
    Vector3 position{0};  // the point found on the mesh (or where a ray stopped)
    float distance = 0;   // from the query's source point, metres
    int mask = 0;         // area mask of the polygon at `position`
    bool hit = false;
};

enum class NavMeshPathStatus {
    Complete,  // ends at the requested destination
    Partial,   // ends at the reachable point nearest the destination
    Invalid,   // no path (an end off the mesh, or no mesh)
};

struct NavMeshPath {
    std::vector<Vector3> corners;  // from the start point to the end point, on the mesh
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;

    float Length() const;  // sum of the straight legs between corners
    void Clear() {
        corners.clear();
        status = NavMeshPathStatus::Invalid;
    }
};

class NavMesh final : public Service {
public:
    // How far from a path's end points (and an agent from its position) the mesh is looked
    // for: metres horizontally and vertically.
    static constexpr Vector3 EndPointSearch{1.0f, 2.0f, 1.0f};

    explicit NavMesh(Runtime& runtime);
    ~NavMesh() override;
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Builds a mesh from `source` and makes it current. On failure the result names what
    // failed and the current mesh (if any) stays as it was.
    NavMeshBuildResult Build(const NavMeshSource& source,
                             const NavMeshBuildSettings& settings = {});
    // Drops the current mesh; agents lose their paths.
    void Clear();
    bool HasMesh() const;
    // Grows by one each time the current mesh changes (built or cleared).
    int Generation() const { return _generation; }

    // The point of the mesh nearest `source` (straight 3D distance) within `maxDistance`
    // metres, over the areas in `areaMask`. False (and hit.hit false) when there is none.
    bool SamplePosition(Vector3 source, NavMeshHit& hit, float maxDistance,
                        int areaMask = AllAreas) const;
    // The corner path between the mesh points nearest `from` and `to` (EndPointSearch). True
    // when a complete or partial path was found.
    bool CalculatePath(Vector3 from, Vector3 to, NavMeshPath& path, int areaMask = AllAreas) const;
    // Walks the straight line from `from` towards `to` over the mesh. True when the mesh edge
    // stops it before `to`: hit.position is where, hit.distance how far from `from`
    // (horizontally). False when `to` is reached (hit.position = the end) or `from` is off
    // the mesh (hit.hit false).
    bool Raycast(Vector3 from, Vector3 to, NavMeshHit& hit, int areaMask = AllAreas) const;
    // Whether a complete path leads from `from` to `to`.
    bool IsReachable(Vector3 from, Vector3 to, int areaMask = AllAreas) const;

    FrameStages Stages() const override { return {FrameStage::Navigation}; }
    void RunStage(FrameStage stage) override;

    // For the navigation sources and the benchmark only.
    Detail::NavMeshState* State() const { return _state.get(); }

private:
    friend class NavMeshAgent;
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);

    Runtime& _runtime;
    std::unique_ptr<Detail::NavMeshState> _state;
    std::vector<NavMeshAgent*> _agents;  // live agents, stepped in order of enabling
    int _generation = 0;
};

}  // namespace Engine
