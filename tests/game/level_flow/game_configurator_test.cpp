/*
 * Checks how the configurator picks a level's active tasks, feeds frame time to the current mode,
 * averages the frame rate and hands out the key. Level builds a small scene of task points with a
 * configurator on its root. For the key, a test prepares the tasks, sets a mode that has a player
 * survivor and runs one step, after which completed tasks can bring the key to that player. Each
 * test makes its Engine::Runtime before any Level, because the scene's objects are created in it.
 */
#include "game/level_flow/game_configurator.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/character_controller.h"
#include "engine/render/outline.h"
#include "engine/storage/preferences.h"
#include "engine/storage/preferences_store.h"
#include "game/characters/survivor/player_survivor.h"
#include "game/characters/survivor/survivor.h"
#include "game/characters/survivor/survivor_visual.h"
#include "game/game_data/game_config.h"
#include "game/game_data/survivor_config.h"
#include "game/level_flow/game_mode.h"
#include "game/level_flow/gameplay_task.h"
#include "tests/game/level_flow/bare_mode.h"

namespace Shadehold::LevelOrganization {
namespace {

using Engine::GameObject;
using LevelTasks::GameplayTask;

// A player survivor as the template makes it: control first, then the body with its visual.
void BuildPlayer(GameObject& root) {
    root.AddComponent<Characters::Survivor::PlayerSurvivor>();
    root.AddComponent<Engine::CharacterController>();
    // The visual must exist before the Survivor, whose def takes its address.
    auto& visual = root.AddComponent<Characters::Survivor::SurvivorVisual>();
    root.AddComponent<Characters::Survivor::Survivor>(Characters::Survivor::SurvivorDef{
        .character = {.thisIsPlayerCharacter = true}, .visual = &visual});
}

// A scene and the configs it points to. The configurator is given the address of config, so a
// Level has to live as long as its scene is being run.
struct Level {
    explicit Level(int taskCount, int maxTasks, float chancePrevious = 0.5f, float chanceLast = 1)
        : config({.maxTasksOnLevel = maxTasks,
                  .chancePrevious = chancePrevious,
                  .chanceLast = chanceLast,
                  .playerSurvivorConfig = &survivorConfig}) {
        GameObject& root = GameObject::Create("Level");
        std::vector<GameplayTask*> all;
        for (int i = 0; i < taskCount; ++i) {
            GameObject& point = GameObject::Create("Task", &root.GetTransform());
            point.AddComponent<Engine::Outline>();
            // With a duration of 1, a single AddCompletionTime(1) completes the task. The key's
            // builder is empty, so a key is a bare object.
            all.push_back(&point.AddComponent<GameplayTask>(LevelTasks::GameplayTaskDef{
                .completeDuration = 1, .keyTemplate = {"Key", [](GameObject&) {}}}));
        }
        configurator = &root.AddComponent<GameConfigurator>(
            GameConfiguratorDef{.tasks = all,
                                .gameConfig = &config,
                                .playerSurvivorTemplate = {"Player", BuildPlayer},
                                .charactersParent = &root.GetTransform()});
        tasks = all;
    }
    // A mode with the player's survivor, as hide mode has.
    Characters::Survivor::Survivor& StartModeWithPlayer() {
        // The player is created while the mode is still held here. Moving the unique_ptr hands
        // over ownership but leaves the mode object where it is.
        auto mode = std::make_unique<GameModeLogic::Testing::BareMode>(*configurator);
        Characters::Survivor::Survivor& player = *mode->CreatePlayerSurvivor()->Survivor();
        configurator->SetCurrentGameMode(std::move(mode));
        return player;
    }
    int ActiveCount() const {
        int count = 0;
        for (GameplayTask* task : tasks) count += task->Active ? 1 : 0;
        return count;
    }

    // Declared before config, whose initialiser takes its address, so it is built first.
    GameData::SurvivorConfig survivorConfig{{.speed = 4, .stamina = 10}};
    GameData::GameConfig config;
    GameConfigurator* configurator = nullptr;
    std::vector<GameplayTask*> tasks;
};

TEST(GameConfigurator, ActivatesAtMostTheConfiguredNumberOfTasksAtRandom) {
    struct Case {
        int tasks, maxTasks, active;
    };
    // The expected count is the smaller of the two numbers: 3 tasks with 5 allowed give 3, 8 with
    // 5 give 5, and a limit of 0 leaves every task inactive.
    for (Case c : {Case{3, 5, 3}, Case{8, 5, 5}, Case{4, 0, 0}}) {
        Engine::Runtime runtime;
        Level level(c.tasks, c.maxTasks);
        level.configurator->PrepareLevelTasks(false);
        EXPECT_EQ(level.ActiveCount(), c.active)
            << c.tasks << " tasks, " << c.maxTasks << " at most";
        // With false passed to PrepareLevelTasks, the outline marks exactly the active tasks.
        for (GameplayTask* task : level.tasks) EXPECT_EQ(task->OutlineShown(), task->Active);
    }
}

TEST(GameConfigurator, EachPlayChoosesAnewAndSeekModeShowsNoOutline) {
    // All twelve plays share one runtime, so its random sequence runs on from play to play. A new
    // runtime with the same seed for each play would repeat one choice.
    Engine::Runtime runtime({.seed = 3});
    std::set<std::vector<bool>> choices;
    for (int play = 0; play < 12; ++play) {
        Level level(8, 3);
        level.configurator->PrepareLevelTasks(play % 2 == 1);
        std::vector<bool> active;
        for (GameplayTask* task : level.tasks) {
            active.push_back(task->Active);
            if (play % 2 == 1) {
                EXPECT_FALSE(task->OutlineShown());
            }
        }
        // The count is 3 on even and odd plays alike: passing true hides the outlines but does not
        // change how many tasks are active.
        EXPECT_EQ(level.ActiveCount(), 3);
        choices.insert(active);
    }
    EXPECT_GT(choices.size(), 3u) << "the active tasks differ between plays";
}

TEST(GameConfigurator, FeedsTheModeEveryFrameAndAveragesTheSampledFrameRate) {
    // Frames of 0.04 s give round numbers: ten of them feed the mode 0.4 s, and the average rate
    // is 1 / 0.04 = 25.
    Engine::Runtime runtime({.frameTime = 0.04f});
    Level level(1, 1);
    EXPECT_EQ(level.configurator->AverageFps(), 0) << "no frame sampled yet";
    auto mode = std::make_unique<GameModeLogic::Testing::BareMode>(*level.configurator);
    GameModeLogic::Testing::BareMode& counting = *mode;
    level.configurator->SetCurrentGameMode(std::move(mode));
    runtime.RunFrames(10);
    EXPECT_NEAR(counting.fed, 0.4f, 1e-5f);
    EXPECT_EQ(level.configurator->AverageFps(), 0) << "sampling starts when asked";
    level.configurator->StartCountFPS();
    runtime.RunFrames(5);
    EXPECT_EQ(level.configurator->AverageFps(), 25);
    level.configurator->StopCountFPS();
    EXPECT_EQ(level.configurator->AverageFps(), 0);
}

TEST(GameConfigurator, TheKeyComesWithTheSecondToLastOrTheLastActiveTaskOnce) {
    // Active tasks, the two chances, and after which completion the key is in hand (0: never).
    struct Case {
        int active;
        float previous, last;
        int keyAfter;
    };
    // With 4 active tasks the second to last is the third completion, hence 3 for a first chance
    // of 1. With 2 it is the first completion. A single task has no second to last, so {1, 1, 0}
    // never gives a key although the first chance is 1.
    for (Case c : {Case{4, 1, 1, 3}, Case{4, 0, 1, 4}, Case{4, 0, 0, 0}, Case{1, 0, 1, 1},
                   Case{1, 1, 0, 0}, Case{2, 1, 1, 1}}) {
        Engine::Runtime runtime;
        auto store = Engine::PreferencesStore::OpenInMemory();
        Engine::Preferences::Register(store.get());
        // Six task points with fewer active ones, so the loop below has to skip the inactive tasks
        // and count completions only.
        Level level(6, c.active, c.previous, c.last);
        level.configurator->PrepareLevelTasks(false);
        Characters::Survivor::Survivor& player = level.StartModeWithPlayer();
        runtime.Step();  // the configurator starts: it listens to the completions
        int completed = 0, keyAfter = 0;
        for (GameplayTask* task : level.tasks) {
            if (!task->Active) continue;
            task->AddCompletionTime(1);
            ++completed;
            // Keeps the first completion that finds the key in hand; the player still has it after
            // later ones.
            if (player.HasKey() && keyAfter == 0) keyAfter = completed;
        }
        EXPECT_EQ(keyAfter, c.keyAfter)
            << c.active << " active, chances " << c.previous << "/" << c.last;
        EXPECT_EQ(level.configurator->KeyHandedOut(), c.keyAfter > 0);
        if (c.keyAfter > 0) {
            EXPECT_EQ(player.Key->GetTransform().Parent(), &player.Visual()->KeyPoint())
                << "the key jumps into the survivor's hand";
        }
        // The store is local to this case, so it is unregistered before it is destroyed.
        Engine::Preferences::Register(nullptr);
    }
}

TEST(GameConfigurator, AHalfChanceAtTheSecondToLastTaskGoesBothWays) {
    Engine::Runtime runtime({.seed = 9});
    auto store = Engine::PreferencesStore::OpenInMemory();
    Engine::Preferences::Register(store.get());
    int early = 0, late = 0;
    for (int run = 0; run < 40; ++run) {
        // Three tasks with three allowed are all active, so they can be completed by index without
        // looking at Active.
        Level level(3, 3, 0.5f, 1);
        level.configurator->PrepareLevelTasks(false);
        Characters::Survivor::Survivor& player = level.StartModeWithPlayer();
        runtime.Step();
        level.tasks[0]->AddCompletionTime(1);
        level.tasks[1]->AddCompletionTime(1);
        const bool atPrevious = player.HasKey();
        level.tasks[2]->AddCompletionTime(1);
        ASSERT_TRUE(player.HasKey()) << "the last task always gives it with a chance of 1";
        (atPrevious ? early : late) += 1;
        // The runtime outlives each run, so the scene is destroyed and a step run while the Level
        // that owns its config still exists.
        Engine::Destroy(level.configurator->GetGameObject());
        runtime.Step();
    }
    // An even chance over 40 runs gives about 20 each way; a bound of 8 leaves wide room, and the
    // fixed seed makes the result repeat.
    EXPECT_GT(early, 8);
    EXPECT_GT(late, 8);
    Engine::Preferences::Register(nullptr);
}

}  // namespace
}  // namespace Shadehold::LevelOrganization
