// One frame of the characters on the largest shipped level: the hunter bot and N survivor
// bots, all active, with everything they do in a frame (brains, bodies, navigation agents and
// queries, physics step with the triggers, raycasts, animation, particles, audio). Goals:
// 8 survivors and the hunter within 0.15 ms a frame, 100 survivors within 1.5 ms, linear in
// between; up to 200 survivors a character should cost at most 1.3 times what it costs among
// 8 (the table's crowd ratios). A round whose hunter has killed more than a few survivors is played again from the
// start (outside the timing), so the count stays what it says.
//
// The folder is not named after game/characters: it would count as the game layer, which may
// not include the templates in content/.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "content/characters/headless_cast.h"
#include "content/levels/level_loader.h"
#include "engine/core/runtime.h"
#include "game/characters/survivor/survivor.h"
#include "game/characters/survivor/survivor_ai.h"

namespace {

using namespace Shadehold;

const std::filesystem::path Assets = SHADEHOLD_ASSETS_DIR;
constexpr int WarmUpFrames = 120;  // the bots have paths and the hunter a target

std::string LargestLevelFile() {
    auto levels = Content::LoadLevelDirectory(Assets / "levels");
    if (levels.plans.empty() || !levels.errors.empty()) std::abort();
    const auto largest = std::max_element(
        levels.plans.begin(), levels.plans.end(),
        [](const auto& a, const auto& b) { return a.Width() * a.Depth() < b.Width() * b.Depth(); });
    return std::filesystem::path(largest->file).filename().string();
}

int DeadSurvivors(const Content::HeadlessRound& round) {
    int dead = 0;
    for (const auto& brain : round.cast.survivors) dead += brain->Survivor()->IsDead ? 1 : 0;
    return dead;
}

std::unique_ptr<Content::HeadlessRound> Start(Engine::Runtime& runtime, const std::string& level,
                                              int survivors) {
    std::vector<std::string> errors;
    auto round = Content::StartHeadlessRound(Assets, level, {.survivorBots = survivors}, errors);
    if (!round) std::abort();
    for (int frame = 0; frame < WarmUpFrames; ++frame) runtime.Step();
    return round;
}

void BM_CharactersFrame(benchmark::State& state) {
    static const std::string level = LargestLevelFile();
    const int survivors = int(state.range(0));
    const int deathsAllowed = std::max(0, survivors / 20);
    uint64_t seed = 1;
    auto runtime = std::make_unique<Engine::Runtime>(Engine::RuntimeSettings{.seed = seed});
    auto round = Start(*runtime, level, survivors);
    int restarts = 0;
    for (auto _ : state) {
        runtime->Step();
        if (DeadSurvivors(*round) > deathsAllowed) {
            state.PauseTiming();
            round.reset();
            runtime.reset();
            runtime = std::make_unique<Engine::Runtime>(Engine::RuntimeSettings{.seed = ++seed});
            round = Start(*runtime, level, survivors);
            ++restarts;
            state.ResumeTiming();
        }
    }
    state.SetLabel(level);
    state.counters["characters"] = survivors + 1;
    state.counters["restarts"] = restarts;
}
BENCHMARK(BM_CharactersFrame)->Arg(8)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
