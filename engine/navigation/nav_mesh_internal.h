#pragma once
// Detour objects behind NavMesh and NavMeshAgent. Only the navigation sources (and the
// benchmark that compares our layer with raw calls) include this.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <memory>
#include <vector>

#include "engine/math/math.h"
#include "engine/navigation/nav_mesh_build.h"

namespace Engine::Detail {

struct DetourMeshDeleter {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
};
struct DetourQueryDeleter {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};
using DetourMeshPtr = std::unique_ptr<dtNavMesh, DetourMeshDeleter>;
using DetourQueryPtr = std::unique_ptr<dtNavMeshQuery, DetourQueryDeleter>;

// Recast's configuration for these settings: cell sizes, agent limits in cells, region and
// contour tolerances, detail sampling (0 = none). Bounds and grid size are left to the caller.
rcConfig RecastConfigOf(const NavMeshBuildSettings& settings);

// Runs Recast over the source and makes a single-tile Detour mesh. On failure returns null
// and sets result.error; fills the counts on success.
DetourMeshPtr BuildDetourMesh(const NavMeshSource& source, const NavMeshBuildSettings& settings,
                              NavMeshBuildResult& result);

// Polygon areas and flags: every walkable polygon has area 0 and flag bit (1 << area), so an
// area mask is also a Detour include-flags mask.
inline constexpr unsigned char WalkableArea = 0;
inline constexpr unsigned short AllFlags = 0xffff;

// Largest polygon corridor a path keeps and the search node budget of a query.
inline constexpr int MaxPathPolygons = 1024;
inline constexpr int MaxQueryNodes = 8192;

// The current mesh with its query object and scratch space for queries.
struct NavMeshState {
    DetourMeshPtr mesh;
    DetourQueryPtr query;
    dtQueryFilter allAreas;
    std::vector<dtPolyRef> polys = std::vector<dtPolyRef>(MaxPathPolygons);
    std::vector<float> corners = std::vector<float>(MaxPathPolygons * 3);

    dtQueryFilter Filter(int areaMask) const {
        dtQueryFilter filter;
        filter.setIncludeFlags(static_cast<unsigned short>(areaMask & AllFlags));
        return filter;
    }
    // The polygon nearest `point` within the box of half size `extents`, with the nearest
    // point on it; 0 when there is none.
    dtPolyRef Locate(const Vector3& point, const Vector3& extents, const dtQueryFilter& filter,
                     Vector3& onMesh) const;
};

inline const float* Raw(const Vector3& v) {
    return &v.x;
}
inline float* Raw(Vector3& v) {
    return &v.x;
}
inline Vector3 FromRaw(const float* v) {
    return {v[0], v[1], v[2]};
}

}  // namespace Engine::Detail
