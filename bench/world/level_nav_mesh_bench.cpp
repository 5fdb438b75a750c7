// Navigation mesh build for the smallest and the largest shipped level: through our layer
// (NavMesh::Build, Recast then Detour) and as the raw Recast steps alone on the same boxes.

#include <Recast.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/levels/level_builder.h"
#include "content/levels/level_loader.h"
#include "engine/core/runtime.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_internal.h"

namespace {

using Shadehold::Content::LevelPlan;

// Shipped levels by size: 0 the smallest, 1 the largest.
const LevelPlan& Plan(int which) {
    static const std::vector<LevelPlan> plans = [] {
        auto levels =
            Shadehold::Content::LoadLevelDirectory(Shadehold::Content::ShippedLevelsFolder());
        if (levels.plans.empty() || !levels.errors.empty()) std::abort();
        auto bySize = [](const LevelPlan& a, const LevelPlan& b) {
            return a.Width() * a.Depth() < b.Width() * b.Depth();
        };
        const auto [small, large] =
            std::minmax_element(levels.plans.begin(), levels.plans.end(), bySize);
        return std::vector<LevelPlan>{*small, *large};
    }();
    return plans[size_t(which)];
}

void BM_LayerBuild(benchmark::State& state) {
    const LevelPlan& plan = Plan(int(state.range(0)));
    const auto source = Shadehold::Content::NavMeshSourceOf(plan);
    const auto settings = Shadehold::Content::LevelNavMeshSettings(plan);
    Engine::Runtime runtime;
    auto& mesh = runtime.GetService<Engine::NavMesh>();
    int polygons = 0;
    for (auto _ : state) {
        const auto result = mesh.Build(source, settings);
        if (!result) state.SkipWithError(result.error.c_str());
        polygons = result.polygonCount;
    }
    state.SetLabel(plan.id + " " + std::to_string(int(plan.Width())) + " m");
    state.counters["polygons"] = polygons;
}

struct Soup {
    std::vector<float> vertices;
    std::vector<int> triangles;
    std::vector<unsigned char> areas;
};

void AddBox(Soup& soup, const Engine::Bounds& box, unsigned char area) {
    const Engine::Vector3 lo = box.Min(), hi = box.Max();
    const int base = int(soup.vertices.size() / 3);
    for (int i = 0; i < 8; ++i)
        soup.vertices.insert(soup.vertices.end(),
                             {i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z});
    // Outward-wound faces; only the top (first two triangles) can be walkable.
    static constexpr int Faces[12][3] = {{2, 6, 7}, {2, 7, 3}, {0, 1, 5}, {0, 5, 4},
                                         {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5},
                                         {0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}};
    for (int f = 0; f < 12; ++f) {
        for (int corner : Faces[f]) soup.triangles.push_back(base + corner);
        soup.areas.push_back(f < 2 ? area : RC_NULL_AREA);
    }
}

// The Recast steps of a single-tile build, without Detour data.
void BM_RawRecast(benchmark::State& state) {
    const LevelPlan& plan = Plan(int(state.range(0)));
    const auto source = Shadehold::Content::NavMeshSourceOf(plan);
    const auto s = Shadehold::Content::LevelNavMeshSettings(plan);
    Soup soup;
    for (const auto& box : source.walkableBoxes) AddBox(soup, box, RC_WALKABLE_AREA);
    for (const auto& box : source.obstacleBoxes) AddBox(soup, box, RC_NULL_AREA);
    const int nv = int(soup.vertices.size() / 3), nt = int(soup.triangles.size() / 3);

    rcConfig c = Engine::Detail::RecastConfigOf(s);
    rcCalcBounds(soup.vertices.data(), nv, c.bmin, c.bmax);
    rcCalcGridSize(c.bmin, c.bmax, c.cs, &c.width, &c.height);

    rcContext context(false);
    int polygons = 0;
    for (auto _ : state) {
        rcHeightfield* solid = rcAllocHeightfield();
        rcCreateHeightfield(&context, *solid, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch);
        rcRasterizeTriangles(&context, soup.vertices.data(), nv, soup.triangles.data(),
                             soup.areas.data(), nt, *solid, c.walkableClimb);
        rcFilterLowHangingWalkableObstacles(&context, c.walkableClimb, *solid);
        rcFilterLedgeSpans(&context, c.walkableHeight, c.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&context, c.walkableHeight, *solid);
        rcCompactHeightfield* compact = rcAllocCompactHeightfield();
        rcBuildCompactHeightfield(&context, c.walkableHeight, c.walkableClimb, *solid, *compact);
        rcFreeHeightField(solid);
        rcErodeWalkableArea(&context, c.walkableRadius, *compact);
        rcBuildDistanceField(&context, *compact);
        rcBuildRegions(&context, *compact, 0, c.minRegionArea, c.mergeRegionArea);
        rcContourSet* contours = rcAllocContourSet();
        rcBuildContours(&context, *compact, c.maxSimplificationError, c.maxEdgeLen, *contours);
        rcPolyMesh* poly = rcAllocPolyMesh();
        rcBuildPolyMesh(&context, *contours, c.maxVertsPerPoly, *poly);
        rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
        // As our layer does: this Recast must not run its detail step without samples.
        if (c.detailSampleDist > 0) {
            rcBuildPolyMeshDetail(&context, *poly, *compact, c.detailSampleDist,
                                  c.detailSampleMaxError, *detail);
        }
        polygons = poly->npolys;
        rcFreePolyMeshDetail(detail);
        rcFreePolyMesh(poly);
        rcFreeContourSet(contours);
        rcFreeCompactHeightfield(compact);
    }
    state.SetLabel(plan.id + " " + std::to_string(int(plan.Width())) + " m");
    state.counters["polygons"] = polygons;
}

BENCHMARK(BM_LayerBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawRecast)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
