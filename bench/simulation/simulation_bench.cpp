// The whole game headless, as `simulate` plays it: one frame of a level run with every piece
// of game logic (modes, brains, bodies, physics, navigation, pages and widgets, the
// autopilot's fingers; no drawing) on the smallest and the largest level; whole runs as
// simulated seconds per wall second and core; the level load (scene build with its
// navigation mesh); and the peak memory of one run in its own process. Goals: a frame of the
// largest level within 0.2 ms (2 ms with 100 survivor bots), at least 80 simulated seconds per
// wall second per core, a load within 60 ms, at most 150 MB per run. Only hide mode: seek mode
// is measured once it starts.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/autopilot/autopilot.h"
#include "content/characters/headless_cast.h"
#include "content/game/game.h"
#include "content/simulation/level_run.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/input/scripted_input.h"
#include "engine/storage/preferences.h"
#include "engine/storage/preferences_store.h"
#include "game/characters/survivor/player_survivor.h"
#include "game/characters/survivor/survivor.h"
#include "game/characters/survivor/survivor_ai.h"
#include "game/interface/lobby/lobby_page.h"
#include "game/interface/ui_system.h"
#include "game/level_flow/game_configurator.h"
#include "game/level_flow/game_mode.h"
#include "game/level_flow/level_catalogue.h"
#include "game/level_flow/levels_manager.h"

namespace {

using namespace Shadehold;
namespace fs = std::filesystem;

const fs::path Assets = SHADEHOLD_ASSETS_DIR;
const char* const Levels[] = {"level_01", "level_12"};  // the smallest and the largest

// The game started on a saved game in memory, the lobby up.
class HeadlessGame {
public:
    explicit HeadlessGame(uint64_t seed)
        : _store(Engine::PreferencesStore::OpenInMemory()), _runtime({.seed = seed}) {
        Engine::Log::SetPrintLevel(Engine::LogLevel::Error);
        Engine::Preferences::Register(_store.get());
        _game = Content::Game::Start(_runtime, Assets);
        if (!_game.Ok()) std::abort();
        _hand = std::make_unique<Engine::ScriptedInput>(_runtime);
        _hand->Step();
        _hand->Step();
    }
    ~HeadlessGame() {
        _hand.reset();
        _runtime.Scenes().DestroyEverything();
        Engine::Preferences::Register(nullptr);
    }

    Engine::ScriptedInput& Hand() { return *_hand; }
    LevelOrganization::LevelsManager& Manager() {
        return *LevelOrganization::LevelsManager::Instance();
    }

    // Raises the lobby's hide start and runs the frame that loads the level.
    void StartHide(const char* levelId) {
        UserInterface::UISystem::Instance()->LobbyPage()->OnHideLevelStart.Invoke(
            _game.asset->Assets().catalogue->FindLevel(levelId));
        _hand->Step();
    }

private:
    std::unique_ptr<Engine::PreferencesStore> _store;
    GameData::AssetLoad<Content::Game> _game;
    Engine::Runtime _runtime;
    std::unique_ptr<Engine::ScriptedInput> _hand;
};

bool PlayerPlaying(LevelOrganization::LevelsManager& manager) {
    LevelOrganization::GameConfigurator* level = manager.CurrentLevel();
    GameModeLogic::GameMode* mode = level ? level->CurrentGameMode() : nullptr;
    return mode && !mode->IsPaused() && mode->PlayerSurvivor() && mode->PlayerSurvivor()->IsActive;
}

// One frame while the round runs: the autopilot's look and fingers, then the game's frame.
// A round that ends is started again outside the timing.
void BM_LevelFrame(benchmark::State& state) {
    const char* levelId = Levels[state.range(0)];
    state.SetLabel(levelId);
    uint64_t seed = 0;
    std::unique_ptr<HeadlessGame> game;
    std::unique_ptr<Autopilot::Autopilot> pilot;
    auto restart = [&] {
        pilot.reset();
        game.reset();  // one game at a time: its launcher and pages are single instances
        game = std::make_unique<HeadlessGame>(++seed);
        pilot = std::make_unique<Autopilot::Autopilot>(game->Hand(), Autopilot::AutopilotDef{});
        game->StartHide(levelId);
        for (int i = 0; i < 3000 && !PlayerPlaying(game->Manager()); ++i) {
            pilot->Think();
            game->Hand().Step();
        }
    };
    restart();
    for (auto _ : state) {
        pilot->Think();
        game->Hand().Step();
        if (!PlayerPlaying(game->Manager())) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
    }
    pilot.reset();
    game.reset();
}
BENCHMARK(BM_LevelFrame)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

// The same level with 100 survivor bots and the hunter, all thinking: the game modes make one
// bot per spawn point, so the crowd is cast directly on the built level, without the mode, its
// pages and the autopilot (their share is the 9-character frame above). A round whose hunter has
// caught more than a few bots is cast again outside the timing, so the count stays what it says.
void BM_LevelFrameHundredBots(benchmark::State& state) {
    constexpr int Bots = 100;
    constexpr int CatchesAllowed = Bots / 20;
    constexpr int WarmUpFrames = 120;  // the bots have paths and the hunter a target
    const std::string levelFile = std::string(Levels[state.range(0)]) + ".json";
    state.SetLabel(Levels[state.range(0)]);
    Engine::Log::SetPrintLevel(Engine::LogLevel::Error);
    uint64_t seed = 0;
    std::unique_ptr<Engine::Runtime> runtime;
    std::unique_ptr<Content::HeadlessRound> round;
    auto caught = [&] {
        int count = 0;
        for (const auto& brain : round->cast.survivors) count += brain->Survivor()->IsDead ? 1 : 0;
        return count;
    };
    auto recast = [&] {
        round.reset();
        runtime.reset();
        runtime = std::make_unique<Engine::Runtime>(Engine::RuntimeSettings{.seed = ++seed});
        std::vector<std::string> errors;
        round = Content::StartHeadlessRound(Assets, levelFile, {.survivorBots = Bots}, errors);
        if (!round) std::abort();
        for (int frame = 0; frame < WarmUpFrames; ++frame) runtime->Step();
    };
    recast();
    int recasts = 0;
    for (auto _ : state) {
        runtime->Step();
        if (caught() > CatchesAllowed) {
            state.PauseTiming();
            recast();
            ++recasts;
            state.ResumeTiming();
        }
    }
    round.reset();
    runtime.reset();
    state.counters["characters"] = Bots + 1;
    state.counters["recasts"] = recasts;
}
BENCHMARK(BM_LevelFrameHundredBots)->DenseRange(0, 1)->Unit(benchmark::kMicrosecond);

// Whole runs, from the start request to the finish page's skip, one after another in this
// process: simulated seconds per wall second (one core).
void BM_SimulateRun(benchmark::State& state) {
    const char* levelId = Levels[state.range(0)];
    state.SetLabel(levelId);
    const fs::path folder = fs::temp_directory_path() / "shadehold-bench-run";
    uint64_t seed = 0;
    double simulated = 0;
    for (auto _ : state) {
        fs::remove_all(folder);
        const Simulation::RunRecord record = Simulation::PlayLevelRun(
            {.levelId = levelId, .mode = Simulation::RunMode::Hide, .seed = ++seed, .skill = 1},
            {.assets = Assets, .dataFolder = folder});
        if (!record.error.empty() || record.stuck) std::abort();
        simulated += double(record.frames) / 60.0;
    }
    fs::remove_all(folder);
    state.counters["sim_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulateRun)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The frame that loads a level: its scene with walls, props, tasks and characters, and its
// navigation mesh. Back to the lobby outside the timing.
void BM_LevelLoad(benchmark::State& state) {
    const char* levelId = Levels[state.range(0)];
    state.SetLabel(levelId);
    HeadlessGame game(1);
    for (auto _ : state) {
        game.StartHide(levelId);
        state.PauseTiming();
        game.Manager().OnSkipButtonClick();
        game.Hand().Step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LevelLoad)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// One whole run in a process of its own, as `simulate` plays it: the process's peak resident
// memory, from its start to the finish page.
void BM_RunPeakMemory(benchmark::State& state) {
    const char* levelId = Levels[state.range(0)];
    state.SetLabel(levelId);
    double peakMb = 0;
    for (auto _ : state) {
        const fs::path folder = fs::temp_directory_path() / "shadehold-bench-memory";
        fs::remove_all(folder);
        const pid_t pid = fork();
        if (pid == 0) {
            Simulation::PlayLevelRun(
                {.levelId = levelId, .mode = Simulation::RunMode::Hide, .seed = 1, .skill = 1},
                {.assets = Assets, .dataFolder = folder});
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            _exit(int(std::min<long>(250, usage.ru_maxrss / 1024)));  // MB, capped at 250
        }
        int status = 0;
        waitpid(pid, &status, 0);
        fs::remove_all(folder);
        if (!WIFEXITED(status)) std::abort();
        peakMb = std::max(peakMb, double(WEXITSTATUS(status)));
    }
    state.counters["peak_MB"] = peakMb;
}
BENCHMARK(BM_RunPeakMemory)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
