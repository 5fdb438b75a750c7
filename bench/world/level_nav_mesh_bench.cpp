// Navigation mesh build for the smallest and the largest shipped level: through our layer
// (NavMesh::Build, Recast then Detour) and as the raw Recast and Detour calls on the same
// boxes, written as a Recast user would (boxes as solid spans, no faces to rasterize).

#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <memory>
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
    // Loaded on the first call and kept for the whole process, so both benchmarks share one read
    // of the level folder. Callers ask for their plan before their timed loop, which keeps the
    // load out of the figures. A single level that fails to load aborts, since the smallest and
    // largest could then be the wrong ones.
    static const std::vector<LevelPlan> plans = [] {
        auto levels =
            Shadehold::Content::LoadLevelDirectory(Shadehold::Content::ShippedLevelsFolder());
        if (levels.plans.empty() || !levels.errors.empty()) std::abort();
        // Size here means floor area: a 10 × 40 level counts as larger than a 15 × 20 one, though
        // it is narrower.
        auto bySize = [](const LevelPlan& a, const LevelPlan& b) {
            return a.Width() * a.Depth() < b.Width() * b.Depth();
        };
        const auto [small, large] =
            std::minmax_element(levels.plans.begin(), levels.plans.end(), bySize);
        return std::vector<LevelPlan>{*small, *large};
    }();
    return plans[size_t(which)];
}

// Defined beside the raw build below.
void WarmAllocator();

void BM_LayerBuild(benchmark::State& state) {
    WarmAllocator();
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

// A box as one solid span per heightfield cell it overlaps, the area on its top: how a
// Recast user with box geometry fills the heightfield (no faces to rasterize).
void AddBoxSpans(rcContext& context, rcHeightfield& field, const Engine::Bounds& box,
                 unsigned char area, int mergeThreshold) {
    // Cell ranges are half open, rounded outwards so that a partly covered cell counts. With a
    // cell size of 0.5 and the field starting at 0, a box from x = 0.6 to 1.2 gives x0 = 1 and x1
    // = 3, so cells 1 and 2. The clamps keep the indices inside the field, as its width is rounded
    // to the nearest cell and may end just short of the box.
    const Engine::Vector3 lo = box.Min(), hi = box.Max();
    const int x0 = std::max(0, int(std::floor((lo.x - field.bmin[0]) / field.cs)));
    const int z0 = std::max(0, int(std::floor((lo.z - field.bmin[2]) / field.cs)));
    const int x1 = std::min(field.width, int(std::ceil((hi.x - field.bmin[0]) / field.cs)));
    const int z1 = std::min(field.height, int(std::ceil((hi.z - field.bmin[2]) / field.cs)));
    const int bottom = std::max(0, int(std::floor((lo.y - field.bmin[1]) / field.ch)));
    const int top = std::min(RC_SPAN_MAX_HEIGHT, int(std::ceil((hi.y - field.bmin[1]) / field.ch)));
    for (int z = z0; z < z1; ++z) {
        for (int x = x0; x < x1; ++x) {
            // A box with no height would give top equal to bottom, an empty span; the maximum
            // makes it at least one cell thick.
            rcAddSpan(&context, field, x, z, static_cast<unsigned short>(bottom),
                      static_cast<unsigned short>(std::max(top, bottom + 1)), area, mergeThreshold);
        }
    }
}

// Detour objects come from Detour's own allocator and must go back through its matching free
// functions, not `delete`. The two overloads let one deleter serve both pointers.
struct DetourDeleter {
    void operator()(dtNavMesh* mesh) const { dtFreeNavMesh(mesh); }
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
};

// The raw build: the Recast steps of a single-tile build on the level's boxes, then the
// Detour tile, mesh and query, as NavMesh::Build makes them.
struct RawBuild {
    // Declared before the query, so it is destroyed after the query that refers to it.
    std::unique_ptr<dtNavMesh, DetourDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> query;
    // Taken from Recast's polygon mesh, so it is set even when Detour makes no tile and `mesh`
    // stays null.
    int polygons = 0;
};

RawBuild BuildRaw(const Engine::NavMeshSource& source, const Engine::NavMeshBuildSettings& s) {
    rcConfig c = Engine::Detail::RecastConfigOf(s);
    // Inverted bounds, so the first box replaces them whatever its position. Obstacles widen the
    // bounds as well as walkable boxes.
    c.bmin[0] = c.bmin[1] = c.bmin[2] = FLT_MAX;
    c.bmax[0] = c.bmax[1] = c.bmax[2] = -FLT_MAX;
    for (const auto* boxes : {&source.walkableBoxes, &source.obstacleBoxes}) {
        for (const Engine::Bounds& box : *boxes) {
            const Engine::Vector3 lo = box.Min(), hi = box.Max();
            // Reads three floats from the address of x, so it relies on x, y and z lying next to
            // each other in Vector3.
            rcVmin(c.bmin, &lo.x);
            rcVmax(c.bmax, &hi.x);
        }
    }
    rcCalcGridSize(c.bmin, c.bmax, c.cs, &c.width, &c.height);

    rcContext context(false);
    rcHeightfield* solid = rcAllocHeightfield();
    rcCreateHeightfield(&context, *solid, c.width, c.height, c.bmin, c.bmax, c.cs, c.ch);
    // Walkable boxes go in before obstacles because Recast merges overlapping spans. When the tops
    // differ by more than the climb threshold, the area of the span added last stands, so an
    // obstacle blocks the floor it rises from. Within the threshold the higher area value wins,
    // and a low obstacle stays walkable.
    for (const auto& box : source.walkableBoxes)
        AddBoxSpans(context, *solid, box, RC_WALKABLE_AREA, c.walkableClimb);
    for (const auto& box : source.obstacleBoxes)
        AddBoxSpans(context, *solid, box, RC_NULL_AREA, c.walkableClimb);
    // This filter can turn spans walkable again, so it has to run before the ledge filter, whose
    // result it would otherwise override.
    rcFilterLowHangingWalkableObstacles(&context, c.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, c.walkableHeight, c.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, c.walkableHeight, *solid);
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcBuildCompactHeightfield(&context, c.walkableHeight, c.walkableClimb, *solid, *compact);
    rcFreeHeightField(solid);
    // Shrinks the walkable area by the agent's radius, so that a path for the agent's centre keeps
    // its body clear of walls. It must come before the regions, which are built from what remains.
    rcErodeWalkableArea(&context, c.walkableRadius, *compact);
    // The region step below partitions by this distance field and needs it built first. Its border
    // size is 0 because the whole level is one tile with no neighbours.
    rcBuildDistanceField(&context, *compact);
    rcBuildRegions(&context, *compact, 0, c.minRegionArea, c.mergeRegionArea);
    rcContourSet* contours = rcAllocContourSet();
    rcBuildContours(&context, *compact, c.maxSimplificationError, c.maxEdgeLen, *contours);
    rcPolyMesh* poly = rcAllocPolyMesh();
    rcBuildPolyMesh(&context, *contours, c.maxVertsPerPoly, *poly);
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    // As our layer does: this Recast must not run its detail step without samples.
    if (c.detailSampleDist > 0) {
        rcBuildPolyMeshDetail(&context, *poly, *compact, c.detailSampleDist, c.detailSampleMaxError,
                              *detail);
    }
    // Freed only here because the detail step still reads the compact heightfield.
    rcFreeContourSet(contours);
    rcFreeCompactHeightfield(compact);

    // A Detour query filter passes a polygon only if its flags share a bit with the included ones,
    // so flags left at 0 would make the polygon unreachable.
    for (int i = 0; i < poly->npolys; ++i) {
        poly->areas[i] = 0;
        poly->flags[i] = 1;
    }
    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    // With the detail step skipped these parameters stay null, and Detour makes plain triangles
    // from the polygons instead.
    if (detail->nmeshes > 0) {
        params.detailMeshes = detail->meshes;
        params.detailVerts = detail->verts;
        params.detailVertsCount = detail->nverts;
        params.detailTris = detail->tris;
        params.detailTriCount = detail->ntris;
    }
    // Agent sizes come from the settings in world units; the values of the same name in the Recast
    // config are counted in cells.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = c.cs;
    params.ch = c.ch;
    params.buildBvTree = true;
    RawBuild built;
    built.polygons = poly->npolys;
    unsigned char* data = nullptr;
    int size = 0;
    if (dtCreateNavMeshData(&params, &data, &size)) {
        built.mesh.reset(dtAllocNavMesh());
        // With DT_TILE_FREE_DATA the mesh owns the tile data once `init` succeeds. On failure it
        // has not taken it, so it is freed here.
        if (dtStatusFailed(built.mesh->init(data, size, DT_TILE_FREE_DATA))) dtFree(data);
        built.query.reset(dtAllocNavMeshQuery());
        built.query->init(built.mesh.get(), Engine::Detail::MaxQueryNodes);
    }
    // Detour has copied what it needs into the tile data, so the Recast meshes can go.
    rcFreePolyMeshDetail(detail);
    rcFreePolyMesh(poly);
    return built;
}

// Empty when both builds made the same tile: polygons, their vertices and corners.
std::string MeshesDiffer(const dtNavMesh& ours, const dtNavMesh& raw) {
    // A mesh initialised from a single block of data holds its one tile at index 0.
    const dtMeshTile* a = ours.getTile(0);
    const dtMeshTile* b = raw.getTile(0);
    if (!a || !b || !a->header || !b->header) return "a build made no tile";
    // Equal counts are also what keeps the comparisons below within the arrays of `b`.
    if (a->header->polyCount != b->header->polyCount ||
        a->header->vertCount != b->header->vertCount)
        return fmt::format("ours {} polygons, {} vertices; raw {}, {}", a->header->polyCount,
                           a->header->vertCount, b->header->polyCount, b->header->vertCount);
    // Three floats per vertex, compared exactly and in order: both builds are expected to run the
    // same steps on the same input, so no tolerance is given.
    if (!std::equal(a->verts, a->verts + 3 * a->header->vertCount, b->verts))
        return "the vertices differ";
    for (int i = 0; i < a->header->polyCount; ++i) {
        if (!std::equal(a->polys[i].verts, a->polys[i].verts + DT_VERTS_PER_POLYGON,
                        b->polys[i].verts))
            return fmt::format("polygon {} differs", i);
    }
    return {};
}

// The builds' large buffers come from the C allocator, which hands out fresh pages (each a
// page fault) until the first large free raises its threshold for reusing freed memory.
// Whichever side ran first paid for that, about a tenth of a small level's build; both
// sides start from the allocator state a running game has: every level built once, on
// both sides, before anything is timed.
void WarmAllocator() {
    static const bool warm = [] {
        for (int which : {0, 1}) {
            const LevelPlan& plan = Plan(which);
            const auto source = Shadehold::Content::NavMeshSourceOf(plan);
            const auto settings = Shadehold::Content::LevelNavMeshSettings(plan);
            Engine::Runtime runtime;
            runtime.GetService<Engine::NavMesh>().Build(source, settings);
            BuildRaw(source, settings);
        }
        return true;
    }();
    benchmark::DoNotOptimize(warm);
}

// Our build through the layer against the raw one. Both are first built once and compared;
// a level whose meshes differ is skipped with the difference.
void BM_RawBuild(benchmark::State& state) {
    WarmAllocator();
    const LevelPlan& plan = Plan(int(state.range(0)));
    const auto source = Shadehold::Content::NavMeshSourceOf(plan);
    const auto settings = Shadehold::Content::LevelNavMeshSettings(plan);
    {
        Engine::Runtime runtime;
        auto& mesh = runtime.GetService<Engine::NavMesh>();
        const RawBuild raw = BuildRaw(source, settings);
        if (!mesh.Build(source, settings) || !raw.mesh) {
            state.SkipWithError("a build failed");
            return;
        }
        const std::string difference = MeshesDiffer(*mesh.State()->mesh, *raw.mesh);
        if (!difference.empty()) {
            state.SkipWithError(("ours and raw disagree: " + difference).c_str());
            return;
        }
    }
    int polygons = 0;
    for (auto _ : state) polygons = BuildRaw(source, settings).polygons;
    state.SetLabel(plan.id + " " + std::to_string(int(plan.Width())) + " m");
    state.counters["polygons"] = polygons;
}

// The arguments are indices into `Plan`, 0 for the smallest level and 1 for the largest, so the
// layer and raw figures pair up by argument.
BENCHMARK(BM_LayerBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
