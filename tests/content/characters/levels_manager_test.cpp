// The level launcher with the lobby's long-lived objects and real level scenes: a start
// request loads the level in single mode, finds and starts its configurator, and the skip
// closes it again; two levels in a row leave no listener of the first behind.

#include "game/level_flow/levels_manager.h"

#include <gtest/gtest.h>

#include "content/characters/character_templates.h"
#include "content/characters/headless_cast.h"
#include "content/levels/level_catalogue_loader.h"
#include "content/levels/level_loader.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/storage/preferences.h"
#include "engine/storage/preferences_store.h"
#include "game/characters/survivor/player_survivor.h"
#include "game/characters/survivor/survivor.h"
#include "game/game_data/asset_registry.h"
#include "game/game_data/game_data_storage.h"
#include "game/interface/finish/finish_page.h"
#include "game/interface/gameplay/gameplay_page.h"
#include "game/interface/lobby/lobby_page.h"
#include "game/interface/ui_system.h"
#include "game/level_flow/core/do_not_destroy_on_load.h"
#include "game/level_flow/core/levels_loader.h"
#include "game/level_flow/game_configurator.h"
#include "game/level_flow/gameplay_task.h"
#include "game/level_flow/hide_game_mode.h"
#include "game/level_flow/props/task_complete_reaction.h"
#include "game/power_ups/power_up.h"
#include "game/power_ups/power_up_assets.h"
#include "game/power_ups/power_ups_manager.h"
#include "tests/game/level_flow/bare_mode.h"

using namespace Shadehold;
using Engine::GameObject;

namespace {

const std::filesystem::path Assets = SHADEHOLD_ASSETS_DIR;

// Each test gets its own runtime, preferences store and lobby. Tests act as the player by invoking
// the events of the pages, then step the runtime so that the requested load or close takes place.
class LevelsManagerTest : public testing::Test {
protected:
    // The order matters: the store is registered first, the scenes and the catalogue come next,
    // and the launcher is added last because its definition takes the loader, the pages, the
    // listener and the chapters.
    LevelsManagerTest() {
        Engine::Preferences::Register(_store.get());
        // Every shipped level as a scene: the built level with its configurator.
        Content::LevelDirectory levels = Content::LoadLevelDirectory(Assets / "levels");
        // Registering only stores a builder under the plan's id; the level is built when that
        // scene loads. The plan is captured by value because `levels` is a local that is gone by
        // then.
        for (const Content::LevelPlan& plan : levels.plans) {
            _runtime.Scenes().Register(plan.id, [this, plan](Engine::Scene&) {
                Content::BuiltLevel level = Content::BuildLevel(plan);
                Content::ConfigureLevel(level, _templates, *_tuning.asset, _names.asset.get());
            });
        }
        // The launcher receives raw chapter pointers. They point into `_catalogue`, a member, so
        // they stay valid for the whole test.
        _catalogue = Content::BuildLevelCatalogue(Assets / "chapters.json", levels.plans);
        std::vector<const LevelOrganization::ChapterSO*> chapters;
        for (const auto& chapter : _catalogue.asset->Chapters()) chapters.push_back(chapter.get());

        GameObject& lobby = GameObject::Create("Lobby");
        // Loading a level in single mode replaces the current scene's objects; this component
        // keeps the lobby, and with it the pages, the listener and the launcher parented to it or
        // added on it.
        lobby.AddComponent<Core::DoNotDestroyOnLoad>();
        auto& loader = lobby.AddComponent<Core::LevelsLoader>();
        GameObject& ui = GameObject::Create("UISystem", &lobby.GetTransform());
        _lobbyPage = &GameObject::Create("LobbyPage", &ui.GetTransform())
                          .AddComponent<UserInterface::Lobby::LobbyPage>();
        _gameplayPage = &GameObject::Create("GameplayPage", &ui.GetTransform())
                             .AddComponent<UserInterface::Gameplay::GameplayPage>();
        _finishPage = &GameObject::Create("FinishPage", &ui.GetTransform())
                           .AddComponent<UserInterface::Finish::FinishPage>();
        _ui = &ui.AddComponent<UserInterface::UISystem>();
        // The third page is left null, as no test here uses it.
        _ui->SetPages(_lobbyPage, _gameplayPage, nullptr, _finishPage);
        _listener = &GameObject::Create("Listener", &lobby.GetTransform())
                         .AddComponent<Engine::AudioListener>();
        _manager = &lobby.AddComponent<LevelOrganization::LevelsManager>(
            LevelOrganization::LevelsManagerDef{.loader = &loader,
                                                .uiSystem = _ui,
                                                .defaultAudioListener = _listener,
                                                .chapters = chapters});
        _runtime.Step();  // the manager starts: it listens to the pages
    }
    ~LevelsManagerTest() override { Engine::Preferences::Register(nullptr); }

    // The returned pointer belongs to the catalogue, and is what the lobby's start event expects
    // as its argument.
    const LevelOrganization::LevelSO* Level(const char* id) {
        return _catalogue.asset->FindLevel(id);
    }

    // A member initialiser, so the runtime exists before the constructor body creates any game
    // object; being the first member, it is also destroyed last.
    Engine::Runtime _runtime{{.seed = 2}};
    // A new in-memory store for each test, so coins, keys and passes start from nothing and can be
    // compared with absolute numbers.
    std::unique_ptr<Engine::PreferencesStore> _store = Engine::PreferencesStore::OpenInMemory();
    GameData::AssetLoad<GameData::TuningAssets> _tuning =
        GameData::LoadTuning(Assets / GameData::AssetRegistry::TuningFile);
    GameData::AssetLoad<GameData::NamesList> _names =
        GameData::LoadNamesList(Assets / GameData::AssetRegistry::NamesFile);
    Content::CharacterTemplates _templates = Content::MakeCharacterTemplates(
        *Content::LoadCharacterTuning(Assets / Content::CharacterTuningFile).asset);
    GameData::AssetLoad<LevelOrganization::LevelCatalogue> _catalogue;
    UserInterface::UISystem* _ui = nullptr;
    UserInterface::Lobby::LobbyPage* _lobbyPage = nullptr;
    UserInterface::Gameplay::GameplayPage* _gameplayPage = nullptr;
    UserInterface::Finish::FinishPage* _finishPage = nullptr;
    Engine::AudioListener* _listener = nullptr;
    LevelOrganization::LevelsManager* _manager = nullptr;
};

TEST_F(LevelsManagerTest, AStartRequestLoadsStartsAndTheSkipClosesTheLevel) {
    EXPECT_EQ(LevelOrganization::LevelsManager::Instance(), _manager);
    EXPECT_EQ(_lobbyPage->Chapters().size(), 3u);
    _lobbyPage->CurrentChapterIndex = 1;
    EXPECT_EQ(_manager->CurrentChapterSO()->ID(), "chapter_2") << "read at the moment asked";
    _lobbyPage->CurrentChapterIndex = 0;

    // Invoking the event stands in for the player's choice in the lobby. The launcher already
    // listens to it because the constructor ran one step.
    _lobbyPage->OnHideLevelStart.Invoke(Level("level_01"));
    _runtime.Step();  // the scene loads at the end of the frame
    LevelOrganization::GameConfigurator* level = _manager->CurrentLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(_manager->CurrentLevelSO()->ID(), "level_01");
    EXPECT_EQ(level->UISystem(), _ui);
    EXPECT_NE(dynamic_cast<GameModeLogic::HideGameMode*>(level->CurrentGameMode()), nullptr);
    EXPECT_FALSE(_listener->GetGameObject().ActiveSelf())
        << "the lobby's listener is off in a level";
    EXPECT_TRUE(_gameplayPage->GetGameObject().ActiveSelf());
    ASSERT_NE(Engine::FindObjectOfType<LevelOrganization::LevelsManager>(), nullptr)
        << "the lobby stays";
    _runtime.RunFor(1);
    EXPECT_TRUE(level->CurrentGameMode()->PlayerSurvivor()->IsActive) << "the round has started";

    // Counted from here to the end of the test: leaving through the skip before the round is
    // decided must raise neither event.
    int wins = 0, losses = 0;
    _manager->OnLevelWin.Add([&] { ++wins; });
    _manager->OnLevelLose.Add([&] { ++losses; });
    Engine::GameObject* root = &level->GetGameObject();
    // The reference turns false once its object is destroyed, which the raw pointer cannot show.
    // It is checked on both sides of the step to pin down when the level goes.
    Engine::Ref<Engine::GameObject> rootRef(root);
    _finishPage->OnSkipButtonClick.Invoke();
    EXPECT_TRUE(rootRef) << "the level goes at the end of the frame";
    EXPECT_TRUE(_listener->GetGameObject().ActiveSelf());
    EXPECT_TRUE(_lobbyPage->GetGameObject().ActiveSelf());
    _runtime.Step();
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(_runtime.GetService<Engine::NavMesh>().HasMesh())
        << "the level's mesh goes with it";
    EXPECT_EQ(wins + losses, 0);
}

TEST_F(LevelsManagerTest, TwoLevelsInARowLeaveNoListenerOfTheFirstBehind) {
    // The completion event is static and so shared by all levels. The count before any level is
    // loaded is the baseline that each closed level must return to.
    const int taskListeners = LevelTasks::GameplayTask::OnComplete().ListenerCount();
    // The props that react to task completions listen as well, while their level lives.
    const auto propListeners = [this] {
        // Reads the current level at each call, so the same lambda serves the second level too.
        // The `true` includes props on inactive objects.
        return int(_manager->CurrentLevel()
                       ->GetGameObject()
                       .GetComponentsInChildren<Props::TaskCompleteReaction>(true)
                       .size());
    };
    _lobbyPage->OnHideLevelStart.Invoke(Level("level_01"));
    _runtime.Step();
    // The baseline, one listener for the running mode, and one for each reacting prop. With three
    // such props and a baseline of 0, the count would be 4.
    EXPECT_EQ(LevelTasks::GameplayTask::OnComplete().ListenerCount(),
              taskListeners + 1 + propListeners());
    _finishPage->OnSkipButtonClick.Invoke();
    _runtime.Step();
    EXPECT_EQ(LevelTasks::GameplayTask::OnComplete().ListenerCount(), taskListeners)
        << "the closed level's mode removed its listener";

    _lobbyPage->OnHideLevelStart.Invoke(Level("level_02"));
    _runtime.Step();
    ASSERT_EQ(_manager->CurrentLevelSO()->ID(), "level_02");
    auto* mode =
        dynamic_cast<GameModeLogic::HideGameMode*>(_manager->CurrentLevel()->CurrentGameMode());
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(LevelTasks::GameplayTask::OnComplete().ListenerCount(),
              taskListeners + 1 + propListeners());
    _runtime.RunFor(0.5f);
    const float before = mode->GameTimer().MaxTime();
    LevelTasks::GameplayTask* task = _manager->CurrentLevel()->Tasks().front();
    // The first task may not be among the active ones, and an inactive task earns nothing when
    // finished, so it is switched on before it is completed.
    task->SetActive(true);
    task->AddCompletionTime(1000);
    // The maximum time is compared exactly, so a bonus added twice would fail: with a bonus of 10,
    // the value must rise by 10 and not by 20.
    EXPECT_FLOAT_EQ(mode->GameTimer().MaxTime(),
                    before + _tuning.asset->gameConfig->HideGameModeConfig().BonusTimePerTask)
        << "the task adds its bonus once, to the running level only";
}

TEST_F(LevelsManagerTest, TheLevelsEndClearsTheActivePowerUps) {
    auto assets =
        PowerUps::LoadPowerUpAssets(Assets / PowerUps::PowerUpAssets::File, *_catalogue.asset);
    ASSERT_TRUE(assets.Ok());
    GameObject& holder = GameObject::Create("PowerUps");
    holder.AddComponent<Core::DoNotDestroyOnLoad>();  // a lobby object, kept across loads
    // The manager takes its sets from `assets`, which lives until the end of the test. `speed`
    // below points into the same assets, so its `Active` flag can be read directly.
    auto& powerUps = holder.AddComponent<PowerUps::PowerUpsManager>(
        PowerUps::PowerUpsManagerDef{.setCount = assets.asset->setCount,
                                     .survivorSet = assets.asset->survivorSet,
                                     .hunterSet = assets.asset->hunterSet});
    _runtime.Step();  // it starts: it listens to the launcher
    _lobbyPage->OnHideLevelStart.Invoke(Level("level_01"));
    _runtime.Step();
    auto* mode =
        dynamic_cast<GameModeLogic::HideGameMode*>(_manager->CurrentLevel()->CurrentGameMode());
    ASSERT_NE(mode, nullptr);
    PowerUps::PowerUp* speed = assets.asset->Find("speed");
    ASSERT_NE(speed, nullptr);
    powerUps.ActivatePowerUp(*speed);
    ASSERT_TRUE(speed->Active);
    // Called directly instead of walking the player to the exit. No step follows before the
    // checks, so the power-ups must be cleared and the pass stored within this call.
    mode->OnPlayerExit();  // the escape ends the run with a win
    EXPECT_FALSE(speed->Active) << "no power-up stays on after its level run";
    EXPECT_TRUE(powerUps.ActivePowerUps().empty());
    EXPECT_TRUE(GameData::GameDataStorage::GetLevelData("level_01").IsSurvivorPassed);
    EXPECT_EQ(GameData::GameDataStorage::Keys(), 1) << "the first pass in hide mode earns a key";
}

// Four runs of the same level against one store, so each total builds on the runs before it: a
// win, a death, a second win in hide mode, and a win in the other mode.
TEST_F(LevelsManagerTest, TheSkipPaysTheRewardCountsAWinAndReportsADeathOnce) {
    const int perTask = _tuning.asset->gameConfig->CoinsPerTask();
    int losses = 0;
    _manager->OnLevelLose.Add([&] { ++losses; });

    // A win with two tasks done.
    _lobbyPage->OnHideLevelStart.Invoke(Level("level_01"));
    _runtime.Step();
    LevelOrganization::GameConfigurator* level = _manager->CurrentLevel();
    auto* mode = dynamic_cast<GameModeLogic::HideGameMode*>(level->CurrentGameMode());
    ASSERT_NE(mode, nullptr);
    int done = 0;
    // Finishes the first two active tasks and every task that is inactive and not yet completed,
    // and leaves further active ones alone. The reward must therefore come from two tasks, however
    // many the level holds.
    for (LevelTasks::GameplayTask* task : level->Tasks()) {
        if (task->Active && done < 2) {
            task->AddCompletionTime(1000);
            ++done;
        } else if (!task->Active && !task->Completed) {
            task->AddCompletionTime(1000);  // an inactive task finished earns nothing
        }
    }
    ASSERT_EQ(done, 2);
    mode->OnPlayerExit();
    level->OnLeaderBoardClosed();  // the leaderboard is not on this page: its close is called
    // Only the two active tasks count. At 5 coins per task the reward would be 10, even though
    // inactive tasks were completed as well.
    EXPECT_EQ(level->CurrentReward, 2 * perTask);
    EXPECT_TRUE(_finishPage->GetGameObject().ActiveSelf());
    // The skip pays the reward and counts the pass at once, since both are checked before the next
    // step. That step then closes the level, so the next request starts from the lobby.
    _finishPage->OnSkipButtonClick.Invoke();
    EXPECT_EQ(GameData::GameDataStorage::Coins(), 2 * perTask);
    EXPECT_EQ(GameData::GameDataStorage::LevelsPassedCount(), 1);
    EXPECT_EQ(losses, 0);
    _runtime.Step();

    // A death: the loss reaches the launcher when the player leaves the finish page.
    _lobbyPage->OnHideLevelStart.Invoke(Level("level_01"));
    _runtime.Step();
    // Both pointers are fetched again: the ones from the first run belonged to a level that has
    // since been closed.
    level = _manager->CurrentLevel();
    mode = dynamic_cast<GameModeLogic::HideGameMode*>(level->CurrentGameMode());
    // One more step lets the new round run before the player is killed.
    _runtime.Step();
    mode->PlayerSurvivor()->Survivor()->Kill();
    EXPECT_EQ(losses, 0) << "nothing is sent at the death itself";
    level->OnLeaderBoardClosed();
    EXPECT_EQ(level->CurrentReward, 0);
    _finishPage->OnSkipButtonClick.Invoke();
    // The loss counter goes from 0 to 1 here and not at the kill. The launcher's loss event is
    // thus tied to leaving the page, and is raised once.
    EXPECT_EQ(losses, 1);
    EXPECT_EQ(GameData::GameDataStorage::LevelsPassedCount(), 1) << "a loss counts no pass";
    EXPECT_EQ(GameData::GameDataStorage::Keys(), 1) << "the second run earns no key";
    _runtime.Step();

    // A second win of the same level in the same mode earns no second key.
    _lobbyPage->OnHideLevelStart.Invoke(Level("level_01"));
    _runtime.Step();
    level = _manager->CurrentLevel();
    mode = dynamic_cast<GameModeLogic::HideGameMode*>(level->CurrentGameMode());
    mode->OnPlayerExit();
    level->OnLeaderBoardClosed();
    _finishPage->OnSkipButtonClick.Invoke();
    // Still 1, while the pass count below goes to 2: each win counts as a pass, but only the first
    // win in a mode earns a key.
    EXPECT_EQ(GameData::GameDataStorage::Keys(), 1);
    EXPECT_EQ(GameData::GameDataStorage::LevelsPassedCount(), 2);
    _runtime.Step();

    // A win of the same level in the other mode (a mode without a player survivor is the
    // hunter's) earns that mode's key.
    _lobbyPage->OnHideLevelStart.Invoke(Level("level_01"));
    _runtime.Step();
    level = _manager->CurrentLevel();
    auto hunterMode = std::make_unique<GameModeLogic::Testing::BareMode>(*level);
    // Taken before the move: `hunterMode` is empty afterwards, while the object lives on in the
    // configurator and stays reachable through this reference.
    GameModeLogic::Testing::BareMode& seek = *hunterMode;
    level->SetCurrentGameMode(std::move(hunterMode));
    // Raises the win directly, as the bare mode has no round to play. The hunter's pass is stored
    // apart from the survivor's, so the key count goes from 1 to 2.
    seek.OnWin().Invoke();
    EXPECT_TRUE(GameData::GameDataStorage::GetLevelData("level_01").IsHunterPassed);
    EXPECT_EQ(GameData::GameDataStorage::Keys(), 2);
}

TEST_F(LevelsManagerTest, ALaterDuplicateRemovesItself) {
    GameObject& other = GameObject::Create("OtherLobby");
    // Added without a definition, so it has no loader, pages or chapters. The step gives it the
    // chance to remove itself before the remaining managers are counted.
    other.AddComponent<LevelOrganization::LevelsManager>();
    _runtime.Step();
    EXPECT_EQ(LevelOrganization::LevelsManager::Instance(), _manager);
    EXPECT_EQ(Engine::FindObjectsOfType<LevelOrganization::LevelsManager>().size(), 1u);
}

}  // namespace
