#include "game/level_flow/game_configurator.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/outline.h"
#include "game/game_data/game_config.h"
#include "game/level_flow/game_mode.h"
#include "game/level_flow/gameplay_task.h"
#include "tests/game/level_flow/bare_mode.h"

namespace Shadehold::LevelOrganization {
namespace {

using Engine::GameObject;
using LevelTasks::GameplayTask;

struct Level {
    explicit Level(int taskCount, int maxTasks) : config({.maxTasksOnLevel = maxTasks}) {
        GameObject& root = GameObject::Create("Level");
        std::vector<GameplayTask*> all;
        for (int i = 0; i < taskCount; ++i) {
            GameObject& point = GameObject::Create("Task", &root.GetTransform());
            point.AddComponent<Engine::Outline>();
            all.push_back(&point.AddComponent<GameplayTask>());
        }
        configurator = &root.AddComponent<GameConfigurator>(
            GameConfiguratorDef{.tasks = all, .gameConfig = &config});
        tasks = all;
    }
    int ActiveCount() const {
        int count = 0;
        for (GameplayTask* task : tasks) count += task->Active ? 1 : 0;
        return count;
    }

    GameData::GameConfig config;
    GameConfigurator* configurator = nullptr;
    std::vector<GameplayTask*> tasks;
};

TEST(GameConfigurator, ActivatesAtMostTheConfiguredNumberOfTasksAtRandom) {
    struct Case {
        int tasks, maxTasks, active;
    };
    for (Case c : {Case{3, 5, 3}, Case{8, 5, 5}, Case{4, 0, 0}}) {
        Engine::Runtime runtime;
        Level level(c.tasks, c.maxTasks);
        level.configurator->PrepareLevelTasks(false);
        EXPECT_EQ(level.ActiveCount(), c.active)
            << c.tasks << " tasks, " << c.maxTasks << " at most";
        for (GameplayTask* task : level.tasks) EXPECT_EQ(task->OutlineShown(), task->Active);
    }
}

TEST(GameConfigurator, EachPlayChoosesAnewAndSeekModeShowsNoOutline) {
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
        EXPECT_EQ(level.ActiveCount(), 3);
        choices.insert(active);
    }
    EXPECT_GT(choices.size(), 3u) << "the active tasks differ between plays";
}

TEST(GameConfigurator, FeedsTheModeEveryFrameAndAveragesTheSampledFrameRate) {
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

}  // namespace
}  // namespace Shadehold::LevelOrganization
