/*
 * Plays one level from the lobby to its close and fills in a RunRecord. PlayLevelRun opens the
 * saved game, starts the runtime and the assets, hands over to Play, then tears everything down
 * and saves. Play raises the lobby's start request and steps frame by frame with the pilot until
 * the level is gone or the frame cap is reached. ReadLevel copies the level's state into the
 * record before each of those steps, because the level may no longer exist after one. Failures on
 * the way come back as text in the record's error.
 */
#include "content/simulation/level_run.h"

#include <fmt/format.h>

#include <memory>

#include "content/autopilot/autopilot.h"
#include "content/game/game.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/input/scripted_input.h"
#include "engine/storage/preferences.h"
#include "engine/storage/preferences_store.h"
#include "game/characters/hunter/hunter.h"
#include "game/characters/hunter/hunter_ai.h"
#include "game/characters/hunter/player_hunter.h"
#include "game/characters/survivor/player_survivor.h"
#include "game/characters/survivor/survivor.h"
#include "game/game_data/game_config.h"
#include "game/game_data/game_data_storage.h"
#include "game/game_data/hunter_config.h"
#include "game/interface/lobby/lobby_page.h"
#include "game/interface/ui_system.h"
#include "game/level_flow/game_configurator.h"
#include "game/level_flow/game_mode.h"
#include "game/level_flow/gameplay_task.h"
#include "game/level_flow/level_catalogue.h"
#include "game/level_flow/levels_manager.h"

namespace Shadehold::Simulation {
namespace {

using LevelOrganization::FinishType;
using LevelOrganization::GameConfigurator;

std::string_view FinishTypeName(FinishType type) {
    switch (type) {
        case FinishType::Win:
            return "Win";
        case FinishType::Lose:
            return "Lose";
        case FinishType::TimeIsOver:
            return "TimeIsOver";
    }
    // Reached just by a value outside the three cases.
    return "Lose";
}

// The longest a round of the level can run: every task's and every kill's added time taken.
float LongestRoundSeconds(const GameConfigurator& level, RunMode mode, int bots) {
    // An upper bound used for the frame cap, so it counts every task, active or not, and a kill
    // for every bot. With 10 s to hide, 120 s of play, 4 tasks at 5 s and 3 bots at 10 s, a hide
    // round gets 180 s. A missing hunter config adds nothing per kill.
    const GameData::GameConfig& config = *level.GameConfig();
    if (mode == RunMode::Hide) {
        const GameData::HideGameModeConfig hide = config.HideGameModeConfig();
        const GameData::HunterConfig* hunter = config.BotHunterConfig();
        return hide.TimeToHide + hide.TotalPlayTime +
               float(level.Tasks().size()) * hide.BonusTimePerTask +
               float(bots) * (hunter ? hunter->TimeAddPerKill() : 0);
    }
    const GameData::SeekGameModeConfig seek = config.SeekGameModeConfig();
    const GameData::HunterConfig* hunter = config.PlayerHunterConfig();
    return seek.TimeToHide + seek.TotalPlayTime +
           float(bots) * (hunter ? hunter->TimeAddPerKill() : 0);
}

// What the record reads from the level while it still exists.
void ReadLevel(const GameConfigurator& level, RunRecord& record) {
    // Called again each frame, so the record ends up with the values of the last frame on which
    // the level was seen.
    record.finishType = FinishTypeName(level.CurrentFinishType());
    record.tasksActive = 0;
    record.tasksCompleted = 0;
    for (const LevelTasks::GameplayTask* task : level.Tasks()) {
        record.tasksActive += task->Active ? 1 : 0;
        // A completed task that is not active is left out, so tasksCompleted never exceeds
        // tasksActive.
        record.tasksCompleted += task->Active && task->Completed ? 1 : 0;
    }
    record.reward = level.CurrentReward;
    const GameModeLogic::GameMode* mode = level.CurrentGameMode();
    // Without a mode the player and kill fields keep what an earlier frame read.
    if (!mode) return;
    if (const auto* player = mode->PlayerSurvivor()) {
        record.playerAlive = player->Survivor() && !player->Survivor()->IsDead;
        record.keyCollected = level.KeyHandedOut();
        const auto* hunter = mode->HunterAI() ? mode->HunterAI()->Hunter() : nullptr;
        // Once the hunter is gone the last count stays instead of falling back to zero.
        record.kills = hunter ? hunter->Kills : record.kills;
    } else if (const auto* hunter = mode->PlayerHunter()) {
        record.playerAlive = true;
        record.kills = hunter->Hunter() ? hunter->Hunter()->Kills : record.kills;
    }
}

// False as well when the mode has neither kind of player, so the play time does not start yet.
bool PlayerActive(const GameModeLogic::GameMode& mode) {
    if (const auto* player = mode.PlayerSurvivor()) return player->IsActive;
    if (const auto* hunter = mode.PlayerHunter()) return hunter->IsActive;
    return false;
}

void Play(const RunSpec& spec, const LevelRunSettings& settings, Engine::Runtime& runtime,
          const Content::Game& game, RunRecord& record) {
    Engine::ScriptedInput hand(runtime);
    hand.Step();  // the lobby loads at the end of the frame
    hand.Step();  // its objects start: the launcher listens to the pages
    UserInterface::UISystem* ui = UserInterface::UISystem::Instance();
    auto* manager = LevelOrganization::LevelsManager::Instance();
    const LevelOrganization::LevelSO* levelSO = game.Assets().catalogue->FindLevel(spec.levelId);
    if (!ui || !manager || !ui->LobbyPage()) {
        record.error = "the lobby did not come up";
        return;
    }
    if (!levelSO) {
        record.error = fmt::format("no level \"{}\" in the catalogue", spec.levelId);
        return;
    }
    UserInterface::Lobby::LobbyPage& lobby = *ui->LobbyPage();
    auto& request = spec.mode == RunMode::Hide ? lobby.OnHideLevelStart : lobby.OnSeekLevelStart;
    // With no listener the request would start nothing, so the run stops here with an error.
    if (!request.HasListeners()) {
        record.error = spec.mode == RunMode::Seek ? std::string(SeekNotAvailable)
                                                  : "the lobby's hide start request is not wired";
        return;
    }
    // The carousel picks a level by swipes from the first unplayed one; which level a run
    // plays is the batch's choice, so its start request is raised here, the one step of the
    // run not taken through the screen.
    const int coinsBefore = GameData::GameDataStorage::Coins();
    request.Invoke(levelSO);
    // This step counts as the first frame, which is why frames starts at 1.
    hand.Step();
    int64_t frames = 1;
    GameConfigurator* level = manager->CurrentLevel();
    GameModeLogic::GameMode* mode = level ? level->CurrentGameMode() : nullptr;
    // A level that started in the other mode is refused too: a player hunter must be there in seek
    // mode and absent in hide mode.
    if (!mode || (spec.mode == RunMode::Seek) != (mode->PlayerHunter() != nullptr)) {
        record.error = spec.mode == RunMode::Seek ? std::string(SeekNotAvailable)
                                                  : "the level did not start in hide mode";
        return;
    }
    // Turns false when the level is destroyed, which ends the loop below; a plain pointer could
    // not tell.
    Engine::Ref<GameConfigurator> levelRef(level);
    record.bots = int(mode->Bots().size());
    const float longest = LongestRoundSeconds(*level, spec.mode, record.bots);
    // A given frameCap wins. Otherwise a 180 s round with a 60 s margin at 1/60 s per frame gives
    // about 14400 frames.
    const int64_t cap = settings.frameCap > 0
                            ? settings.frameCap
                            : int64_t((longest + settings.marginSeconds) / settings.frameTime);
    int64_t startFrame = -1;
    // Shared with the mode's listeners, which may outlive this frame of the stack when the
    // run is stuck and the level is only torn down later.
    struct RoundEnd {
        int64_t now = 0;
        int64_t frame = -1;
    };
    auto end = std::make_shared<RoundEnd>();
    auto ended = [end] {
        // The first win or loss sets the frame and later ones are ignored; -1 means that none has
        // come.
        if (end->frame < 0) end->frame = end->now;
    };
    mode->OnWin().Add(ended);
    mode->OnLose().Add([ended](bool) { ended(); });

    // The pilot sees the level in its own air: its light and fog.
    Autopilot::Autopilot pilot(
        hand, {.skill = float(spec.skill),
               .seed = spec.seed,
               .air = Autopilot::AirOfLevel(game.Assets().levels, spec.levelId)});
    while (levelRef && frames < cap) {
        // Read before the step, which may destroy the level.
        ReadLevel(*levelRef, record);
        if (startFrame < 0 && levelRef->CurrentGameMode() &&
            PlayerActive(*levelRef->CurrentGameMode())) {
            // The first frame with an active player starts the play time, so waiting before that
            // is not counted.
            startFrame = frames;
        }
        pilot.Think();
        // Set before the step, so a listener called during it stamps the current frame.
        end->now = frames;
        hand.Step();
        ++frames;
    }
    // A level that still exists after the loop means the cap ended the run.
    record.stuck = bool(levelRef);
    const Autopilot::PilotObservations seen = pilot.Observations();
    record.warningLeadS = seen.warningLeadS;
    record.firstSightingS = seen.firstSightingS;
    record.frames = frames;
    // The difference leaves out coins that the saved game already held.
    record.coins = GameData::GameDataStorage::Coins() - coinsBefore;
    record.won = record.finishType == "Win";
    if (startFrame >= 0) {
        // Without a win or loss event the time runs to the last frame played. From frame 300 to
        // frame 3900 at 1/60 s is 60 s. If the player never became active, playTimeS is left as it
        // was.
        const int64_t last = end->frame >= 0 ? end->frame : frames;
        record.playTimeS = double(last - startFrame) * double(settings.frameTime);
    }
}

}  // namespace

RunRecord PlayLevelRun(const RunSpec& spec, const LevelRunSettings& settings) {
    RunRecord record = RecordOf(spec);

    // Registered before the game starts and kept until its objects are destroyed, so preferences
    // have a store throughout the run.
    std::unique_ptr<Engine::PreferencesStore> store =
        Engine::PreferencesStore::OpenInFolder(settings.dataFolder);
    Engine::Preferences::Register(store.get());
    {
        // The game's assets outlive every object of the runtime.
        GameData::AssetLoad<Content::Game> game;
        Engine::Runtime runtime({.seed = spec.seed, .frameTime = settings.frameTime});
        game = Content::Game::Start(runtime, settings.assets);
        if (!game.Ok()) {
            record.error = game.errors.empty() ? "the assets did not load" : game.errors.front();
        } else {
            Play(spec, settings, runtime, *game.asset, record);
        }
        // Also done when the assets failed to load or Play returned early, while the runtime and
        // the assets still exist.
        runtime.Scenes().DestroyEverything();
    }
    // Saved after the teardown, so changes made while objects are destroyed are included, and
    // before the store is unregistered.
    Engine::Preferences::Save();
    // The store is freed on return, so the registered pointer must be cleared first or it would
    // dangle.
    Engine::Preferences::Register(nullptr);
    return record;
}

}  // namespace Shadehold::Simulation
