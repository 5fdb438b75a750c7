// Navigation mesh build and path queries on walled floors of level size; path queries both
// through our layer (NavMesh::CalculatePath) and as the raw Detour calls it wraps.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/navigation/nav_mesh_internal.h"

namespace {

using Engine::Bounds;
using Engine::NavMeshPartition;
using Engine::Vector3;

// A square floor (top at y = 0) with outer walls and `walls` random inner walls, 0.3 m thick,
// 3 m high and 2 to 8 m long, along x or z.
Engine::NavMeshSource WalledLevel(float side, int walls) {
    Engine::NavMeshSource source;
    const float half = side / 2;
    // Bounds are given as centre and size: a box 1 m thick centred at y = -0.5 has its top at 0.
    // The walls, 3 m high and centred at 1.5, stand on it.
    source.walkableBoxes.push_back(Bounds{{0, -0.5f, 0}, {side, 1, side}});
    source.obstacleBoxes.push_back(Bounds{{0, 1.5f, -half}, {side, 3, 0.3f}});
    source.obstacleBoxes.push_back(Bounds{{0, 1.5f, half}, {side, 3, 0.3f}});
    source.obstacleBoxes.push_back(Bounds{{-half, 1.5f, 0}, {0.3f, 3, side}});
    source.obstacleBoxes.push_back(Bounds{{half, 1.5f, 0}, {0.3f, 3, side}});
    // The fixed seed gives the same walls for the same arguments, so BM_Build and the path
    // benchmarks work on equal levels.
    std::mt19937 random(7);
    // Wall centres keep 2 m away from the outer walls; the ends of a long wall may come closer.
    std::uniform_real_distribution<float> position(-half + 2, half - 2);
    std::uniform_real_distribution<float> length(2, 8);
    for (int i = 0; i < walls; ++i) {
        const bool alongX = i % 2 == 0;
        const float l = length(random);
        const Vector3 size = alongX ? Vector3{l, 3, 0.3f} : Vector3{0.3f, 3, l};
        // Braced initialisers are evaluated left to right, so x is drawn before z; as plain
        // function arguments their order would be up to the compiler.
        source.obstacleBoxes.push_back(Bounds{{position(random), 1.5f, position(random)}, size});
    }
    return source;
}

// One built level with pairs of reachable points for path queries.
struct Level {
    // Owns the NavMesh service. Held by pointer, so moving a Level into the cache does not move
    // the runtime, and references to its mesh stay valid.
    std::unique_ptr<Engine::Runtime> runtime;
    std::vector<std::pair<Vector3, Vector3>> pairs;

    Engine::NavMesh& Mesh() const { return runtime->GetService<Engine::NavMesh>(); }
};

// Returns the level for these arguments, building it on first use. The library calls a benchmark
// function several times to settle the iteration count and for repetitions, and both path
// benchmarks want the same pairs, so the level is built once per process. References into a
// std::map survive later insertions, so callers may hold the result.
const Level& LevelFor(int side, int walls, NavMeshPartition partition) {
    static std::map<std::tuple<int, int, NavMeshPartition>, Level> levels;
    const auto key = std::make_tuple(side, walls, partition);
    auto found = levels.find(key);
    if (found != levels.end()) return found->second;
    Level level;
    level.runtime = std::make_unique<Engine::Runtime>();
    Engine::NavMesh& mesh = level.Mesh();
    // Without a mesh there is nothing to measure, so a failed build ends the program.
    if (!mesh.Build(WalledLevel(float(side), walls), {.partition = partition})) std::abort();
    std::mt19937 random(11);
    std::uniform_real_distribution<float> coordinate(-side / 2.0f + 1, side / 2.0f - 1);
    // Draws until 256 pairs pass. A pair is dropped if either point has no mesh near it or no path
    // joins the two, so the timed queries are not cut short by an unreachable goal. The loop
    // relies on the level having enough connected floor.
    while (level.pairs.size() < 256) {
        Engine::NavMeshHit a, b;
        if (!mesh.SamplePosition({coordinate(random), 0, coordinate(random)}, a, 1) ||
            !mesh.SamplePosition({coordinate(random), 0, coordinate(random)}, b, 1) ||
            !mesh.IsReachable(a.position, b.position))
            continue;
        level.pairs.emplace_back(a.position, b.position);
    }
    return levels.emplace(key, std::move(level)).first->second;
}

void BM_Build(benchmark::State& state) {
    const int side = int(state.range(0));
    // Made once, outside the timed loop, so only the mesh build is measured.
    const auto source = WalledLevel(float(side), int(state.range(1)));
    // The argument is cast straight to the enum, so the 0 and 1 in the tables below depend on the
    // enumerators' values.
    const Engine::NavMeshBuildSettings settings{.partition = NavMeshPartition(state.range(2))};
    Engine::Runtime runtime;
    Engine::NavMesh& mesh = runtime.GetService<Engine::NavMesh>();
    int polygons = 0;
    for (auto _ : state) {
        const Engine::NavMeshBuildResult result = mesh.Build(source, settings);
        if (!result) state.SkipWithError(result.error.c_str());
        polygons = result.polygonCount;
    }
    state.counters["polygons"] = polygons;
}
// Walls grow with the area, one per 25 to 27 m² (1600 / 60, 3600 / 135, 10000 / 400), so the rows
// compare larger levels and not denser ones. Each row runs five times and only the aggregates are
// printed.
BENCHMARK(BM_Build)
    ->ArgNames({"side", "walls", "monotone"})
    ->Args({40, 60, 0})
    ->Args({40, 60, 1})
    ->Args({60, 135, 0})
    ->Args({60, 135, 1})
    ->Args({100, 400, 0})
    ->Args({100, 400, 1})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_PathLayer(benchmark::State& state) {
    const Level& level =
        LevelFor(int(state.range(0)), int(state.range(1)), NavMeshPartition(state.range(2)));
    const Engine::NavMesh& mesh = level.Mesh();
    // One path object serves all the queries, just as the raw benchmark reuses its two buffers.
    Engine::NavMeshPath path;
    size_t i = 0;
    for (auto _ : state) {
        // Cycles through the pairs, so the time is an average over short and long paths.
        const auto& [from, to] = level.pairs[i++ % level.pairs.size()];
        benchmark::DoNotOptimize(mesh.CalculatePath(from, to, path));
    }
}

// The path queries of NavMesh::CalculatePath as raw Detour calls; the corner count.
int RawPath(const dtNavMeshQuery& query, Vector3 from, Vector3 to, std::vector<dtPolyRef>& polys,
            std::vector<float>& corners) {
    const dtQueryFilter filter;
    // Detour takes half extents, so this searches a box of 2 × 4 × 2 m around the point.
    const float extents[3] = {1, 2, 1};
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    // Passes the address of x as an array of three floats, which needs x, y and z to lie next to
    // each other in Vector3.
    query.findNearestPoly(&from.x, extents, &filter, &startRef, start);
    query.findNearestPoly(&to.x, extents, &filter, &endRef, end);
    int polyCount = 0, cornerCount = 0;
    // Works in two stages: findPath gives the chain of polygons between the snapped end points,
    // then findStraightPath pulls a line through that chain and returns its corners.
    query.findPath(startRef, endRef, start, end, &filter, polys.data(), &polyCount,
                   int(polys.size()));
    // The last argument limits the corners to polys.size(), so the caller's corners buffer must
    // hold three floats for each of those. The two nulls decline the corner flags and polygon
    // references.
    query.findStraightPath(start, end, polys.data(), polyCount, corners.data(), nullptr, nullptr,
                           &cornerCount, int(polys.size()));
    return cornerCount;
}

void BM_PathRaw(benchmark::State& state) {
    const Level& level =
        LevelFor(int(state.range(0)), int(state.range(1)), NavMeshPartition(state.range(2)));
    // The query is the one held by the layer's mesh, so both sides search the same polygons.
    const dtNavMeshQuery& query = *level.Mesh().State()->query;
    std::vector<dtPolyRef> polys(Engine::Detail::MaxPathPolygons);
    std::vector<float> corners(Engine::Detail::MaxPathPolygons * 3);
    // Both sides must find the same corners for every pair before either is timed.
    Engine::NavMeshPath path;
    for (size_t p = 0; p < level.pairs.size(); ++p) {
        const auto& [from, to] = level.pairs[p];
        const int count = RawPath(query, from, to, polys, corners);
        bool same =
            level.Mesh().CalculatePath(from, to, path) && size_t(count) == path.corners.size();
        // The counts were compared first, so the index stays inside path.corners. Corners are
        // compared exactly, without a tolerance; corner 2 starts at float 6 of the raw buffer.
        for (int c = 0; same && c < count; ++c)
            same = path.corners[size_t(c)] == Engine::Detail::FromRaw(&corners[size_t(c) * 3]);
        // Returns before the timed loop, so a mismatch shows up as an error in place of a time.
        if (!same) {
            state.SkipWithError(("ours and raw disagree on path " + std::to_string(p)).c_str());
            return;
        }
    }
    size_t i = 0;
    for (auto _ : state) {
        const auto& [from, to] = level.pairs[i++ % level.pairs.size()];
        benchmark::DoNotOptimize(RawPath(query, from, to, polys, corners));
    }
}

// Three separate products keep each side with its own wall count and cross it only with the
// partition, which makes 6 rows. A single product of all the values would also pair side 40 with
// 400 walls. Sharing the macro keeps the rows of both benchmarks comparable.
#define PATH_BENCHMARK(name)                      \
    BENCHMARK(name)                               \
        ->ArgNames({"side", "walls", "monotone"}) \
        ->ArgsProduct({{40}, {60}, {0, 1}})       \
        ->ArgsProduct({{60}, {135}, {0, 1}})      \
        ->ArgsProduct({{100}, {400}, {0, 1}})     \
        ->Unit(benchmark::kMicrosecond)           \
        ->Repetitions(5)                          \
        ->ReportAggregatesOnly(true)
PATH_BENCHMARK(BM_PathLayer);
PATH_BENCHMARK(BM_PathRaw);

// One frame of `count` planning-only agents as the hunter bot drives one: every frame the
// destination is set to a moving target and the body's position is handed back.
void BM_AgentsFollowing(benchmark::State& state) {
    const int count = int(state.range(0));
    Engine::Runtime runtime;
    Engine::NavMesh& mesh = runtime.GetService<Engine::NavMesh>();
    if (!mesh.Build(WalledLevel(60, 135))) std::abort();
    std::mt19937 random(3);
    std::uniform_real_distribution<float> coordinate(-28, 28);
    // The agent pointer does not own: the component belongs to its object in runtime, which
    // outlives the chases.
    struct Chase {
        Engine::NavMeshAgent* agent;
        Vector3 target;
    };
    std::vector<Chase> chases;
    while (int(chases.size()) < count) {
        Engine::NavMeshHit from, to;
        if (!mesh.SamplePosition({coordinate(random), 0, coordinate(random)}, from, 1) ||
            !mesh.SamplePosition({coordinate(random), 0, coordinate(random)}, to, 1) ||
            !mesh.IsReachable(from.position, to.position))
            continue;
        Engine::GameObject& object = Engine::GameObject::Create("bot");
        object.GetTransform().SetPosition(from.position);
        auto& agent = object.AddComponent<Engine::NavMeshAgent>();
        // With both updates off the agent only plans, and the loop below moves the body itself.
        agent.updatePosition = false;
        agent.updateRotation = false;
        chases.push_back({&agent, to.position});
    }
    const float dt = runtime.Settings().frameTime;
    for (auto _ : state) {
        for (Chase& chase : chases) {
            Engine::NavMeshAgent& agent = *chase.agent;
            // The target strolls; the body walks along the desired direction.
            chase.target.x += 0.5f * dt;
            Engine::NavMeshHit onMesh;
            // Puts the drifting target back on the mesh, for example when it strolls into a wall;
            // if no mesh is within reach it keeps the shifted point.
            if (mesh.SamplePosition(chase.target, onMesh, 1)) chase.target = onMesh.position;
            agent.SetDestination(chase.target);
            Engine::Transform& body = agent.GetTransform();
            // Only the direction comes from the agent. The body walks at 3 m/s against the
            // target's 0.5 m/s, so it gains on it.
            body.Translate(Engine::Math::Normalize(agent.DesiredVelocity()) * 3.0f * dt);
            // Comes after the move and before the step, so the agent goes on from where the body
            // really is.
            agent.SetNextPosition(body.Position());
        }
        // The whole frame is timed, target sampling and body movement included, not just the
        // navigation.
        runtime.Step();
    }
    int replans = 0;
    for (const Chase& chase : chases) replans += chase.agent->ReplanCount();
    // Replans per agent and frame: 800 replans by 16 agents over 1000 frames give 0.05, while 1
    // would mean a new path every frame.
    state.counters["replans_per_agent_frame"] =
        double(replans) / double(count) / double(state.iterations());
}
BENCHMARK(BM_AgentsFollowing)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace
