/*
 * Turns triangles and boxes into a single-tile Detour mesh, or into an error text when a step
 * fails. BuildDetourMesh is the entry: it checks the input, fits a voxel grid around the geometry
 * and takes the data through Recast's stages, from solid to compact heightfield, regions, contours
 * and polygons, before packing it for Detour. The stages cannot be reordered, since each reads
 * what earlier ones produced. One BuildContext is passed along them and collects error messages,
 * which Fail copies into the result.
 */
#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <fmt/format.h>

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/navigation/nav_mesh_internal.h"

namespace Engine::Detail {
namespace {

// Keeps Recast's error messages so a failed build can say what went wrong.
class BuildContext final : public rcContext {
public:
    // Logging stays on so that doLog is called; timers are off because only the total time is
    // measured, in BuildDetourMesh.
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string errors;

protected:
    // Errors pile up for the lifetime of the context, joined as "first; second", so a failure also
    // shows what earlier stages logged. Progress and warning messages are dropped.
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        if (category != RC_LOG_ERROR) return;
        if (!errors.empty()) errors += "; ";
        errors.append(message, size_t(length));
    }
};

// Recast objects come from rcAlloc functions and have to go back through the matching rcFree
// function, not through delete. These deleters let unique_ptr do that on the early returns of
// BuildDetourMesh.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Returns a message for the first bad setting, or an empty string when they all pass. It has to
// run before RecastConfigOf, which divides by cellSize and cellHeight and converts the quotients
// to int.
std::string CheckSettings(const NavMeshBuildSettings& s) {
    auto positive = [](float v) { return std::isfinite(v) && v > 0; };
    auto nonNegative = [](float v) { return std::isfinite(v) && v >= 0; };
    if (!positive(s.cellSize)) return fmt::format("cell size must be > 0 (is {})", s.cellSize);
    if (!positive(s.cellHeight))
        return fmt::format("cell height must be > 0 (is {})", s.cellHeight);
    if (!nonNegative(s.agentRadius))
        return fmt::format("agent radius must be >= 0 (is {})", s.agentRadius);
    if (!positive(s.agentHeight))
        return fmt::format("agent height must be > 0 (is {})", s.agentHeight);
    if (!nonNegative(s.agentMaxClimb))
        return fmt::format("agent max climb must be >= 0 (is {})", s.agentMaxClimb);
    // The negated range also rejects NaN, for which both comparisons are false; testing for < 0 or
    // > 90 would let it through.
    if (!(s.agentMaxSlope >= 0 && s.agentMaxSlope <= 90))
        return fmt::format("agent max slope must be in 0..90 degrees (is {})", s.agentMaxSlope);
    // detailSampleDistance only has to be finite: RecastConfigOf turns whatever is below 0.9 into
    // 0, negative values included.
    if (!nonNegative(s.regionMinSize) || !nonNegative(s.regionMergeSize) ||
        !nonNegative(s.edgeMaxLength) || !nonNegative(s.edgeMaxError) ||
        !std::isfinite(s.detailSampleDistance) || !nonNegative(s.detailSampleMaxError))
        return "region, edge and detail settings must be finite and >= 0";
    return {};
}

// Guards the unchecked accesses that follow, as SourceBounds uses the indices directly. A source
// with boxes only passes the triangle checks with zero indices.
std::string CheckSource(const NavMeshSource& source) {
    if (source.Empty()) return "the source has no geometry (no triangles and no boxes)";
    if (source.indices.size() % 3 != 0)
        return fmt::format("triangle index count {} is not a multiple of 3", source.indices.size());
    for (size_t i = 0; i < source.indices.size(); ++i) {
        int index = source.indices[i];
        if (index < 0 || size_t(index) >= source.vertices.size())
            return fmt::format("triangle index [{}] = {} is outside the {} vertices", i, index,
                               source.vertices.size());
    }
    for (size_t i = 0; i < source.vertices.size(); ++i) {
        if (!Finite(source.vertices[i])) return fmt::format("vertex [{}] is not finite", i);
    }
    auto checkBoxes = [](const std::vector<Bounds>& boxes, const char* what) -> std::string {
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Bounds& b = boxes[i];
            // Zero sizes are accepted; AddBox gives a box without height a span one level high.
            if (!Finite(b.center) || !Finite(b.size) || b.size.x < 0 || b.size.y < 0 ||
                b.size.z < 0)
                return fmt::format("{} box [{}] has a non-finite or negative size", what, i);
        }
        return {};
    };
    if (auto e = checkBoxes(source.walkableBoxes, "walkable"); !e.empty()) return e;
    return checkBoxes(source.obstacleBoxes, "obstacle");
}

void Grow(float* lo, float* hi, const Vector3& p) {
    lo[0] = std::min(lo[0], p.x), lo[1] = std::min(lo[1], p.y), lo[2] = std::min(lo[2], p.z);
    hi[0] = std::max(hi[0], p.x), hi[1] = std::max(hi[1], p.y), hi[2] = std::max(hi[2], p.z);
}

void SourceBounds(const NavMeshSource& source, float* lo, float* hi) {
    // The bounds start inside out so that the first point replaces both corners: a point at x = 3
    // gives 3..3, a second at x = -1 gives -1..3. CheckSource has already refused a source without
    // geometry, which would leave them inverted.
    lo[0] = lo[1] = lo[2] = FLT_MAX;
    hi[0] = hi[1] = hi[2] = -FLT_MAX;
    // Going through the indices, not the vertex array, keeps a stray vertex that no triangle uses
    // from enlarging the grid.
    for (int index : source.indices) Grow(lo, hi, source.vertices[size_t(index)]);
    for (const auto* boxes : {&source.walkableBoxes, &source.obstacleBoxes}) {
        for (const Bounds& box : *boxes) {
            Grow(lo, hi, box.Min());
            Grow(lo, hi, box.Max());
        }
    }
}

// A box goes into the heightfield as one solid span per cell it overlaps (as conservative as
// triangle rasterization), with the area on its top. Unlike its six faces this is exact for
// thick boxes (no hollow inside to walk in) and much cheaper for large floors.
bool AddBox(rcContext& context, rcHeightfield& field, const Bounds& box, unsigned char area,
            int mergeThreshold) {
    const Vector3 lo = box.Min(), hi = box.Max();
    const float cs = field.cs, ch = field.ch;
    // The cells the box overlaps, cut to the grid. With bmin at 0 and cells of 0.5, a box from x =
    // 0.5 to 1.5 gives floor(1) = 1 and ceil(3) - 1 = 2, so cells 1 and 2. The -1 keeps a box that
    // ends exactly on a cell border out of the next cell.
    const int x0 = std::max(0, int(std::floor((lo.x - field.bmin[0]) / cs)));
    const int z0 = std::max(0, int(std::floor((lo.z - field.bmin[2]) / cs)));
    const int x1 = std::min(field.width - 1, int(std::ceil((hi.x - field.bmin[0]) / cs)) - 1);
    const int z1 = std::min(field.height - 1, int(std::ceil((hi.z - field.bmin[2]) / cs)) - 1);
    // Levels count up from bmin in steps of ch, with the bottom rounded down and the top rounded
    // up. The limit of bottom + 1 keeps a flat box from vanishing: with ch = 0.5 and both faces
    // 1.0 above bmin, bottom is 2 and top is raised from 2 to 3.
    const int bottom =
        std::clamp(int(std::floor((lo.y - field.bmin[1]) / ch)), 0, RC_SPAN_MAX_HEIGHT);
    const int top =
        std::clamp(int(std::ceil((hi.y - field.bmin[1]) / ch)), bottom + 1, RC_SPAN_MAX_HEIGHT);
    for (int z = z0; z <= z1; ++z) {
        for (int x = x0; x <= x1; ++x) {
            // Recast merges spans that touch or overlap in a column. A new top more than
            // mergeThreshold levels above the old one brings its own area; otherwise the larger
            // area id wins. On failure the spans added so far stay in the field.
            if (!rcAddSpan(&context, field, x, z, static_cast<unsigned short>(bottom),
                           static_cast<unsigned short>(top), area, mergeThreshold))
                return false;
        }
    }
    return true;
}

// Returns false in both cases, but the callers here ignore that and return nullptr themselves.
// Without a logged error the text is just "building contours failed"; otherwise the messages
// follow after a colon.
bool Fail(NavMeshBuildResult& result, const BuildContext& context, const char* step) {
    result.error = context.errors.empty() ? fmt::format("{} failed", step)
                                          : fmt::format("{} failed: {}", step, context.errors);
    return false;
}

}  // namespace

// Rounds against the agent: height and radius go up to whole cells, the climb goes down. The
// defaults give a height of 2.0 / 0.1 = 20 cells, a climb of 0.4 / 0.1 = 4 and a radius of 0.4 /
// 0.2 = 2; a radius of 0.5 would give ceil(2.5) = 3.
rcConfig RecastConfigOf(const NavMeshBuildSettings& settings) {
    rcConfig config{};
    config.cs = settings.cellSize;
    config.ch = settings.cellHeight;
    config.walkableSlopeAngle = settings.agentMaxSlope;
    config.walkableHeight = int(std::ceil(settings.agentHeight / config.ch));
    config.walkableClimb = int(std::floor(settings.agentMaxClimb / config.ch));
    config.walkableRadius = int(std::ceil(settings.agentRadius / config.cs));
    config.maxEdgeLen = int(settings.edgeMaxLength / config.cs);
    config.maxSimplificationError = settings.edgeMaxError;
    // The settings are side lengths in cells while Recast expects areas: 8 becomes 64 cells and 20
    // becomes 400.
    config.minRegionArea = int(settings.regionMinSize * settings.regionMinSize);
    config.mergeRegionArea = int(settings.regionMergeSize * settings.regionMergeSize);
    config.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // Converts cells to world units: a distance of 6 at cell size 0.2 gives 1.2. A result of 0
    // makes BuildDetourMesh skip the detail mesh.
    config.detailSampleDist =
        settings.detailSampleDistance < 0.9f ? 0 : config.cs * settings.detailSampleDistance;
    config.detailSampleMaxError = config.ch * settings.detailSampleMaxError;
    return config;
}

DetourMeshPtr BuildDetourMesh(const NavMeshSource& source, const NavMeshBuildSettings& settings,
                              NavMeshBuildResult& result) {
    const auto started = std::chrono::steady_clock::now();
    // A result reused from an earlier build must not keep its old error or counts.
    result = {};
    result.error = CheckSettings(settings);
    if (result.error.empty()) result.error = CheckSource(source);
    if (!result.error.empty()) return nullptr;

    std::vector<float> vertices;
    vertices.reserve(source.vertices.size() * 3);
    for (const Vector3& v : source.vertices) vertices.insert(vertices.end(), {v.x, v.y, v.z});
    const int vertexCount = int(source.vertices.size());
    const int triangleCount = int(source.indices.size() / 3);
    // Zeroed first: Recast only ever marks triangles walkable, never clears them.
    std::vector<unsigned char> areas(size_t(triangleCount), RC_NULL_AREA);

    // The bounds have to be set before rcCalcGridSize, which derives the cell counts from them: 10
    // m at 0.2 m per cell gives 50. Here width counts cells along x and height cells along z, not
    // upwards.
    rcConfig config = RecastConfigOf(settings);
    SourceBounds(source, config.bmin, config.bmax);
    rcCalcGridSize(config.bmin, config.bmax, config.cs, &config.width, &config.height);
    // One tile, and a heightfield of at most a few million cells (about 400 m at 0.2 m).
    constexpr int MaxGridSide = 2048;
    if (config.width < 1 || config.height < 1 || config.width > MaxGridSide ||
        config.height > MaxGridSide) {
        result.error = fmt::format(
            "the geometry spans {} x {} cells; one tile allows 1..{} per side (raise the cell "
            "size)",
            config.width, config.height, MaxGridSide);
        return nullptr;
    }

    // A span stores its heights in a limited number of bits. Without this check AddBox would clamp
    // higher boxes to the top level and flatten them.
    if ((config.bmax[1] - config.bmin[1]) / config.ch > float(RC_SPAN_MAX_HEIGHT)) {
        result.error =
            fmt::format("the geometry is {} m high; at this cell height at most {} m fit",
                        config.bmax[1] - config.bmin[1], RC_SPAN_MAX_HEIGHT * config.ch);
        return nullptr;
    }

    BuildContext context;
    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin,
                                       config.bmax, config.cs, config.ch)) {
        Fail(result, context, "creating the heightfield");
        return nullptr;
    }
    if (triangleCount > 0) {
        // Triangles that are too steep or face down keep RC_NULL_AREA but are rasterized all the
        // same, so they take up space without being marked as floor.
        rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, vertices.data(), vertexCount,
                                source.indices.data(), triangleCount, areas.data());
        if (!rcRasterizeTriangles(&context, vertices.data(), vertexCount, source.indices.data(),
                                  areas.data(), triangleCount, *solid, config.walkableClimb)) {
            Fail(result, context, "rasterizing the triangles");
            return nullptr;
        }
    }
    // Floors before obstacles: where an obstacle stands on a floor, its top decides the area.
    for (const Bounds& box : source.walkableBoxes) {
        if (!AddBox(context, *solid, box, RC_WALKABLE_AREA, config.walkableClimb)) {
            Fail(result, context, "adding the walkable boxes");
            return nullptr;
        }
    }
    for (const Bounds& box : source.obstacleBoxes) {
        if (!AddBox(context, *solid, box, RC_NULL_AREA, config.walkableClimb)) {
            Fail(result, context, "adding the obstacle boxes");
            return nullptr;
        }
    }
    // The first filter can make spans walkable, where they form a low step above a walkable one;
    // the next two take the mark away at ledges and under low ceilings. Run last, the first could
    // bring back what the others removed.
    rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
    rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

    // The compact form describes the open space above the spans, and the later stages read only
    // that, so the solid field is freed right after.
    std::unique_ptr<rcCompactHeightfield, CompactDeleter> compact(rcAllocCompactHeightfield());
    if (!compact || !rcBuildCompactHeightfield(&context, config.walkableHeight,
                                               config.walkableClimb, *solid, *compact)) {
        Fail(result, context, "compacting the heightfield");
        return nullptr;
    }
    solid.reset();
    // Shrinking the floor before regions are made leaves a mesh of the places where the agent's
    // centre may be. A radius of 0.4 at cell size 0.2 takes 2 cells off along walls.
    if (!rcErodeWalkableArea(&context, config.walkableRadius, *compact)) {
        Fail(result, context, "eroding the walkable area by the agent radius");
        return nullptr;
    }
    // rcBuildRegions grows regions by distance from the walls, so the distance field must exist
    // first; the monotone sweep needs none. The 0 is the border size, as a single tile has no
    // neighbours to overlap.
    if (settings.partition == NavMeshPartition::Watershed) {
        if (!rcBuildDistanceField(&context, *compact)) {
            Fail(result, context, "building the distance field");
            return nullptr;
        }
        if (!rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea)) {
            Fail(result, context, "building watershed regions");
            return nullptr;
        }
    } else if (!rcBuildRegionsMonotone(&context, *compact, 0, config.minRegionArea,
                                       config.mergeRegionArea)) {
        Fail(result, context, "building monotone regions");
        return nullptr;
    }

    std::unique_ptr<rcContourSet, ContoursDeleter> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&context, *compact, config.maxSimplificationError,
                                      config.maxEdgeLen, *contours)) {
        Fail(result, context, "building contours");
        return nullptr;
    }
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *polys)) {
        Fail(result, context, "building polygons");
        return nullptr;
    }
    // Ending up with no polygons is not an error to Recast, so it gets its own message here,
    // before Detour would refuse the empty mesh.
    if (polys->npolys == 0) {
        result.error = "the geometry has no walkable surface for this agent";
        return nullptr;
    }
    // This Recast crashes (or hangs) when asked for a detail mesh without samples; without
    // samples Detour makes the same flat detail from the polygons itself.
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail;
    if (config.detailSampleDist > 0) {
        detail.reset(rcAllocPolyMeshDetail());
        if (!detail || !rcBuildPolyMeshDetail(&context, *polys, *compact, config.detailSampleDist,
                                              config.detailSampleMaxError, *detail)) {
            Fail(result, context, "building the height detail");
            return nullptr;
        }
    }
    // The height detail still sampled compact, so it could not be freed earlier. polys and detail
    // must stay, because params will point into them.
    compact.reset();
    contours.reset();

    // Detour filters on flags: a polygon with no flag bit is never found by any query.
    for (int i = 0; i < polys->npolys; ++i) {
        // WalkableArea is 0, so the flag becomes 1 << 0 = 1 and a query whose area mask has bit 0
        // set finds the polygon.
        polys->areas[i] = WalkableArea;
        polys->flags[i] = static_cast<unsigned short>(1u << WalkableArea);
    }

    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    if (detail) {
        params.detailMeshes = detail->meshes;
        params.detailVerts = detail->verts;
        params.detailVertsCount = detail->nverts;
        params.detailTris = detail->tris;
        params.detailTriCount = detail->ntris;
    }
    // World units again, unlike in config: the height is 2.0 here, not the 20 cells Recast worked
    // with.
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = config.cs;
    params.ch = config.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    // On success data belongs to this function until init takes it over, so both failure paths
    // below release it with dtFree, the counterpart of Detour's own allocation.
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        result.error = fmt::format("packing {} polygons and {} vertices into a Detour tile failed",
                                   polys->npolys, polys->nverts);
        return nullptr;
    }
    DetourMeshPtr mesh(dtAllocNavMesh());
    if (!mesh) {
        dtFree(data);
        result.error = "allocating the Detour mesh failed";
        return nullptr;
    }
    // With DT_TILE_FREE_DATA the mesh owns `data` once init succeeds.
    if (dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        result.error = "initialising the Detour mesh failed";
        return nullptr;
    }
    // Written only when nothing can fail any more, so a failed build leaves the counts and the
    // time at 0.
    result.polygonCount = polys->npolys;
    result.vertexCount = polys->nverts;
    result.buildMilliseconds =
        std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    return mesh;
}

}  // namespace Engine::Detail
