// Level runs played by the autopilot: the same seed gives the same line in a batch process
// and in this one, the line agrees with what the saved game holds afterwards, a run that
// cannot finish is cut at its cap and reported, a batch's runs end with its program, and
// failures come back as records.

#include "content/simulation/level_run.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "content/simulation/batch_runner.h"
#include "engine/storage/preferences.h"
#include "engine/storage/preferences_store.h"
#include "game/game_data/game_data_storage.h"
#include "game/game_data/level_data.h"
#include "tests/engine/storage/temp_folder.h"

using namespace Shadehold;
using namespace Shadehold::Simulation;

namespace {

namespace fs = std::filesystem;

const fs::path Assets = SHADEHOLD_ASSETS_DIR;

// The folder is looked up anew on each call, so a changed TMPDIR takes effect here. Finding the
// prefix at position 0 is a test for names that start with it.
int RunFoldersLeft() {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(fs::temp_directory_path())) {
        count += entry.path().filename().string().rfind("shadehold-run-", 0) == 0 ? 1 : 0;
    }
    return count;
}

class LevelRunTest : public testing::Test {
protected:
    // Clears the folder before the run and not after it: each run starts from an empty save, and
    // what it saved stays there for the test to read.
    RunRecord PlayHere(const RunSpec& spec, int64_t frameCap = 0) {
        fs::remove_all(_folder);
        return PlayLevelRun(spec, {.assets = Assets, .dataFolder = _folder, .frameCap = frameCap});
    }

    const TempFolder _temporary;
    const fs::path _folder = _temporary.Path() / "data";
};

// The batch's run folders go under the temporary folder; this test gives the batch one of its
// own, so runs of other programs at the same time are not counted.
class PrivateTemporaryFolder {
public:
    // The member folder is created before this body runs, so it still lies in the outer temporary
    // folder. The old value is copied because the pointer from getenv may not survive setenv; an
    // empty optional means the variable was not set and has to be removed again.
    PrivateTemporaryFolder() {
        const char* outer = std::getenv("TMPDIR");
        if (outer) _outer = outer;
        ::setenv("TMPDIR", _folder.Path().c_str(), 1);
    }
    ~PrivateTemporaryFolder() {
        if (_outer) {
            ::setenv("TMPDIR", _outer->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }

private:
    const TempFolder _folder;
    std::optional<std::string> _outer;
};

TEST_F(LevelRunTest, TheSameSeedGivesTheSameLineInEveryProcess) {
    const RunSpec spec{"level_01", RunMode::Hide, 3, 0.5};
    // Must stand before the first count and the batch, since both find the temporary folder
    // through the variable it sets.
    PrivateTemporaryFolder temporary;
    const int foldersBefore = RunFoldersLeft();
    // Three jobs let the runs overlap. The first and last are the same run, and the other seed
    // between them shows whether records keep the order of the runs.
    const std::vector<RunRecord> batch =
        RunBatch({spec, {"level_01", RunMode::Hide, 4, 0.5}, spec}, {.assets = Assets, .jobs = 3});
    ASSERT_EQ(batch.size(), 3u);
    EXPECT_EQ(batch[0].error, "");
    EXPECT_FALSE(batch[0].stuck);
    EXPECT_GT(batch[0].frames, 100);
    EXPECT_EQ(ToJsonLine(batch[2]), ToJsonLine(batch[0]));
    EXPECT_EQ(batch[1].seed, 4u) << "records come back in the order of the runs";
    EXPECT_EQ(ToJsonLine(PlayHere(spec)), ToJsonLine(batch[0])) << "and in this process";
    EXPECT_EQ(RunFoldersLeft(), foldersBefore) << "every run's data folder is removed";
}

TEST_F(LevelRunTest, TheLineAgreesWithTheSavedGameAfterTheRun) {
    // Seeds until the skilled autopilot has won this level once and lost it once with coins,
    // so both paths are checked.
    int wins = 0;
    int paidLosses = 0;
    // Stops as soon as both outcomes have been seen. If 16 seeds do not bring both, the checks
    // after the loop fail, so the comparison is never skipped silently.
    for (uint64_t seed = 1; seed <= 16 && (wins == 0 || paidLosses == 0); ++seed) {
        const RunRecord record = PlayHere({"level_09", RunMode::Hide, seed, 1});
        ASSERT_EQ(record.error, "");
        ASSERT_FALSE(record.stuck);
        EXPECT_EQ(record.finishType == "Win", record.won);
        EXPECT_LE(record.tasksCompleted, record.tasksActive);
        // Three completed tasks must pay 30 coins, in a lost run as well as in a won one.
        EXPECT_EQ(record.reward, record.tasksCompleted * 10) << "coins per task";
        std::unique_ptr<Engine::PreferencesStore> store =
            Engine::PreferencesStore::OpenInFolder(_folder);
        ASSERT_TRUE(store->IsPersistent());
        Engine::Preferences::Register(store.get());
        EXPECT_EQ(GameData::GameDataStorage::Coins(), record.coins) << "seed " << seed;
        EXPECT_GE(record.coins, record.reward) << "the payment is in the balance";
        // The exact 1 or 0 holds because the run began with an empty save.
        EXPECT_EQ(GameData::GameDataStorage::Keys(), record.won ? 1 : 0);
        EXPECT_EQ(GameData::GameDataStorage::LevelsPassedCount(), record.won ? 1 : 0);
        const GameData::LevelData level = GameData::GameDataStorage::GetLevelData("level_09");
        EXPECT_EQ(level.IsSurvivorPassed, record.won);
        EXPECT_FALSE(level.IsHunterPassed);
        // Taken out before the store is destroyed at the end of this pass, so the global
        // registration never points to a dead store.
        Engine::Preferences::Register(nullptr);
        wins += record.won ? 1 : 0;
        paidLosses += !record.won && record.reward > 0 ? 1 : 0;
    }
    EXPECT_GE(wins, 1) << "a won and a lost run with coins were to be compared";
    EXPECT_GE(paidLosses, 1);
}

TEST_F(LevelRunTest, ARunThatCannotReachTheFinishPageIsCutAtItsCapAndReportedStuck) {
    // The cap of 300 frames is too short for the round to finish. Being cut is an outcome and not
    // a failure, so the error stays empty.
    const RunRecord record = PlayHere({"level_02", RunMode::Hide, 1, 1}, 300);
    EXPECT_TRUE(record.stuck);
    EXPECT_EQ(record.frames, 300);
    EXPECT_EQ(record.error, "");
    EXPECT_NE(ToJsonLine(record).find("\"stuck\":true"), std::string::npos);
}

TEST_F(LevelRunTest, BatchRunsPlayOnCopiesAndLeaveTheSavedGameAsItWas) {
    {
        std::unique_ptr<Engine::PreferencesStore> store =
            Engine::PreferencesStore::OpenInFolder(_folder);
        Engine::Preferences::Register(store.get());
        GameData::GameDataStorage::SetCoins(500);
        ASSERT_TRUE(Engine::Preferences::Save());
        Engine::Preferences::Register(nullptr);
    }
    const std::vector<RunRecord> batch =
        RunBatch({{"level_01", RunMode::Hide, 1, 1}, {"level_01", RunMode::Hide, 1, 1}},
                 {.assets = Assets, .dataFolder = _folder, .jobs = 2});
    ASSERT_EQ(batch.size(), 2u);
    EXPECT_GT(batch[0].reward, 0) << "the run earned coins, paid into its copy";
    EXPECT_EQ(ToJsonLine(batch[1]), ToJsonLine(batch[0])) << "neither run saw the other's";
    std::unique_ptr<Engine::PreferencesStore> store =
        Engine::PreferencesStore::OpenInFolder(_folder);
    Engine::Preferences::Register(store.get());
    EXPECT_EQ(GameData::GameDataStorage::Coins(), 500);
    EXPECT_FALSE(GameData::GameDataStorage::GetLevelData("level_01").IsSurvivorPassed);
    Engine::Preferences::Register(nullptr);
}

// The processes whose parent is `parent`, from /proc.
std::vector<pid_t> ChildrenOf(pid_t parent) {
    std::vector<pid_t> children;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator("/proc", ignored)) {
        std::ifstream stat(entry.path() / "stat");
        std::string text;
        if (!std::getline(stat, text)) continue;
        // "pid (name) state ppid ...": the name may hold spaces and parentheses.
        const size_t close = text.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        long ppid = 0;
        if (std::sscanf(text.c_str() + close + 1, " %c %ld", &state, &ppid) == 2 &&
            ppid == parent) {
            children.push_back(pid_t(std::stol(entry.path().filename().string())));
        }
    }
    return children;
}

// Alive: neither gone nor a zombie waiting for its new parent to collect it.
bool Alive(pid_t pid) {
    std::ifstream stat(fs::path("/proc") / std::to_string(pid) / "stat");
    std::string text;
    if (!std::getline(stat, text)) return false;
    const size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

// Polls `done` every few milliseconds for up to a minute; whether it came true.
template <typename Condition>
bool Eventually(Condition done) {
    for (int i = 0; i < 6000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

// The shipped assets with hour-long hide rounds: runs that play for minutes, not seconds.
fs::path LongRoundAssets(const fs::path& folder) {
    fs::copy(Assets, folder, fs::copy_options::recursive);
    nlohmann::json tuning;
    std::ifstream(folder / "tuning.json") >> tuning;
    tuning["hideGameModeConfig"]["TimeToHide"] = 3600;
    tuning["hideGameModeConfig"]["TotalPlayTime"] = 3600;
    std::ofstream(folder / "tuning.json") << tuning.dump(2);
    return folder;
}

TEST_F(LevelRunTest, ABatchsRunsEndWithItsProgramAndAStopLeavesNoRunFolder) {
    const fs::path assets = LongRoundAssets(_temporary.Path() / "assets");
    for (const int stop : {SIGTERM, SIGINT, SIGKILL}) {
        PrivateTemporaryFolder temporary;
        std::fflush(nullptr);
        const pid_t program = fork();
        ASSERT_GE(program, 0);
        if (program == 0) {
            // A shell may have started this test with SIGINT ignored; a program's stop
            // signals do their ordinary thing.
            signal(SIGINT, SIG_DFL);
            signal(SIGTERM, SIG_DFL);
            RunBatch({{"level_01", RunMode::Hide, 1, 0}, {"level_01", RunMode::Hide, 2, 0}},
                     {.assets = assets, .jobs = 2});
            _exit(0);
        }
        std::vector<pid_t> runs;
        const bool started = Eventually([&] {
            runs = ChildrenOf(program);
            return runs.size() == 2 && RunFoldersLeft() == 2;
        });
        ASSERT_TRUE(started) << "the batch's two runs did not start";
        // Held where they are, the runs cannot finish on their own before the program stops.
        for (pid_t run : runs) kill(run, SIGSTOP);
        ASSERT_TRUE(Alive(runs[0]) && Alive(runs[1])) << "a run ended before it was held";
        kill(program, stop);
        int status = 0;
        ASSERT_EQ(waitpid(program, &status, 0), program);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == stop)
            << "the signal ends the program as it would have: " << strsignal(stop);
        EXPECT_TRUE(Eventually([&] { return !Alive(runs[0]) && !Alive(runs[1]); }))
            << "the runs end with their program: " << strsignal(stop);
        for (pid_t run : runs) {
            if (Alive(run)) kill(run, SIGKILL);  // a run left over by a fault ends here
        }
        if (stop == SIGKILL) {
            // Nothing runs in a program killed outright: its runs' folders stay behind.
            for (const auto& entry : fs::directory_iterator(fs::temp_directory_path()))
                fs::remove_all(entry.path());
        } else {
            EXPECT_EQ(RunFoldersLeft(), 0) << strsignal(stop);
        }
    }
}

TEST_F(LevelRunTest, WhatCannotBePlayedComesBackAsAnError) {
    const std::vector<RunRecord> batch =
        RunBatch({{"level_99", RunMode::Hide, 1, 1}, {"level_01", RunMode::Seek, 1, 1}},
                 {.assets = Assets, .jobs = 2});
    // A run that cannot be played still takes its place in the result, so the records match the
    // runs by index.
    ASSERT_EQ(batch.size(), 2u);
    EXPECT_NE(batch[0].error.find("level_99"), std::string::npos) << batch[0].error;
    // Seek mode plays once the lobby's start request is wired; until then it says so.
    if (!batch[1].error.empty())
        EXPECT_EQ(batch[1].error, SeekNotAvailable);
    else
        EXPECT_FALSE(batch[1].stuck);
}

}  // namespace
