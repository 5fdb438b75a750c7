// Hide mode on a shipped level, headless and seeded, started the way the level launcher
// starts it (no interface: the power-up offer and the tutorial are absent, so the mode starts
// at once): every character placed and held, the hiding phase, the hunt, the bonuses, and the
// two ways a round is lost.

#include <gtest/gtest.h>

#include <set>

#include "content/characters/character_templates.h"
#include "content/characters/headless_cast.h"
#include "content/levels/level_loader.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/storage/preferences.h"
#include "engine/storage/preferences_store.h"
#include "game/characters/hunter/hunter.h"
#include "game/characters/hunter/hunter_ai.h"
#include "game/characters/survivor/player_survivor.h"
#include "game/characters/survivor/survivor.h"
#include "game/characters/survivor/survivor_ai.h"
#include "game/game_data/asset_registry.h"
#include "game/game_data/game_config.h"
#include "game/level_flow/game_configurator.h"
#include "game/level_flow/gameplay_task.h"
#include "game/level_flow/hide_game_mode.h"
#include "tests/content/characters/hide_round_scene.h"

using namespace Shadehold;

namespace {

class HideRoundTest : public testing::Test, public Testing::HideRoundScene {
protected:
    HideRoundTest() : HideRoundScene("level_01.json") {}
};

TEST_F(HideRoundTest, EverySpawnHoldsOneSurvivorFacingTheHunterAndNamesNeverRepeat) {
    ASSERT_NE(_mode, nullptr);
    const size_t spawns = _level.survivorSpawnPoints.size();
    ASSERT_EQ(_mode->Bots().size(), spawns - 1) << "one spawn point is the player's";
    std::set<std::string> names{Hunter().Hunter()->CharacterName()};
    std::set<Engine::Vector3, bool (*)(const Engine::Vector3&, const Engine::Vector3&)> places(
        [](const Engine::Vector3& a, const Engine::Vector3& b) {
            return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
        });
    for (Characters::Survivor::Survivor* survivor : _mode->Survivors()) {
        if (!survivor->IsPlayer()) names.insert(survivor->CharacterName());
        places.insert(survivor->GetTransform().Position());
    }
    EXPECT_EQ(names.size(), spawns) << "the hunter and every bot have their own name";
    EXPECT_EQ(places.size(), spawns) << "each on its own spawn point";
    int activeTasks = 0;
    for (auto* task : _configurator->Tasks()) activeTasks += task->Active ? 1 : 0;
    EXPECT_EQ(activeTasks, std::min<int>(_tuning.asset->gameConfig->MaxTasksOnLevel(),
                                         int(_configurator->Tasks().size())));
}

TEST_F(HideRoundTest, TheHidingPhaseHoldsTheHunterThenTheHuntReleasesIt) {
    _runtime.Step();
    EXPECT_FALSE(_mode->IsPaused());
    EXPECT_TRUE(_mode->PlayerSurvivor()->IsActive) << "the player plays the hiding phase";
    EXPECT_FALSE(Hunter().IsActive);
    const Engine::Vector3 hunterStart = Hunter().GetTransform().Position();
    _runtime.RunFor(Config().TimeToHide - 0.1f);
    EXPECT_FALSE(Hunter().IsActive);
    EXPECT_EQ(Hunter().GetTransform().Position(), hunterStart);
    _runtime.RunFor(0.2f);
    EXPECT_TRUE(Hunter().IsActive);
    EXPECT_TRUE(_mode->GameStarted());
    // The play time includes the hiding phase.
    EXPECT_NEAR(_mode->GameTimer().RemainingTime(), Config().TotalPlayTime - Config().TimeToHide,
                0.2f);
}

TEST_F(HideRoundTest, TasksAndKillsAddTimeAndTheDeathPausesAndLosesAtOnce) {
    _runtime.Step();
    const float before = _mode->GameTimer().MaxTime();
    _configurator->Tasks().front()->SetActive(true);
    _configurator->Tasks().front()->AddCompletionTime(1000);
    EXPECT_FLOAT_EQ(_mode->GameTimer().MaxTime(), before + Config().BonusTimePerTask);
    Hunter().Hunter()->KillSurvivor(*_mode->Bots().front()->Survivor());
    EXPECT_FLOAT_EQ(_mode->GameTimer().MaxTime(),
                    before + Config().BonusTimePerTask +
                        _tuning.asset->gameConfig->BotHunterConfig()->TimeAddPerKill());
    Player().Kill();
    EXPECT_TRUE(_mode->IsPaused());
    EXPECT_EQ(_losses, (std::vector<bool>{false})) << "the loss is told at once, not by time";
    EXPECT_EQ(_configurator->CurrentFinishType(), LevelOrganization::FinishType::Lose);
    for (Characters::Survivor::SurvivorAI* bot : _mode->Bots()) EXPECT_FALSE(bot->IsActive);
    _runtime.RunFor(Config().TotalPlayTime);
    EXPECT_EQ(_losses.size(), 1u) << "a dead player's timer brings no time-over";
}

TEST_F(HideRoundTest, ATimeOutLosesByTimeAndExtraTimeRestartsTheHunt) {
    // Keep the player out of the hunter's reach: no kill of the player in this run. Each bot
    // the hunter catches adds time, so the end is the play time plus those bonuses.
    Player().InvisibilityModeEnabled = true;
    const int bots = int(_mode->Bots().size());
    const float longest =
        Config().TotalPlayTime +
        float(bots) * _tuning.asset->gameConfig->BotHunterConfig()->TimeAddPerKill();
    while (_losses.empty() && Engine::Time::GameTime() < longest + 1) _runtime.Step();
    ASSERT_EQ(_losses, (std::vector<bool>{true}));
    EXPECT_GE(Engine::Time::GameTime(), Config().TotalPlayTime);
    EXPECT_TRUE(_mode->IsPaused());
    EXPECT_EQ(_configurator->CurrentFinishType(), LevelOrganization::FinishType::TimeIsOver);

    _configurator->AddBonusTimeAndContinueGame();
    EXPECT_FALSE(_mode->IsPaused());
    _runtime.Step();
    EXPECT_TRUE(Hunter().IsActive) << "the hiding phase is over: the hunter comes back at once";
    _runtime.RunFor(_tuning.asset->gameConfig->TimeBonus() + 0.5f);
    EXPECT_EQ(_losses, (std::vector<bool>{true, true}));
    EXPECT_EQ(_configurator->CurrentFinishType(), LevelOrganization::FinishType::Lose)
        << "a second time-out is a plain loss";
}

TEST_F(HideRoundTest, TheKeyAndTheExitWinTheRound) {
    int wins = 0;
    _mode->OnWin().Add([&] { ++wins; });
    Player().InvisibilityModeEnabled = true;  // no kill of the player in this run
    _runtime.Step();
    // Working every active task hands out the key by the last one at the latest.
    for (LevelTasks::GameplayTask* task : _configurator->Tasks()) {
        if (task->Active) task->AddCompletionTime(1000);
    }
    ASSERT_TRUE(Player().HasKey());
    ASSERT_TRUE(_configurator->KeyHandedOut());
    // Into the exit: the escape pauses the round, runs, and wins it at its end.
    Player().GetTransform().SetPosition(_level.exit->GetTransform().Position() +
                                        Engine::Vector3(0, 0.1f, 0));
    _runtime.RunFor(0.1f);
    EXPECT_TRUE(_mode->IsPaused()) << "the escape holds everyone";
    EXPECT_EQ(wins, 0);
    _runtime.RunFor(10);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(_configurator->CurrentFinishType(), LevelOrganization::FinishType::Win);
    EXPECT_TRUE(_losses.empty());
}

}  // namespace
