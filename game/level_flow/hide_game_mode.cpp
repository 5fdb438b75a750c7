/*
 * Builds a hide match and runs it to its end. The constructor makes the characters, wires their
 * events to this mode and leaves them inactive. Start wakes the player and the bots, and Update,
 * which advances both timers, wakes the hunter once the hide timer has run out. The match ends
 * through OnTimeIsOver, OnPlayerDeath or the exit's two callbacks, and each path pauses first, so
 * Update cannot report a second ending.
 */
#include "game/level_flow/hide_game_mode.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "game/characters/hunter/hunter.h"
#include "game/characters/hunter/hunter_ai.h"
#include "game/characters/hunter/hunter_visual.h"
#include "game/characters/survivor/player_survivor.h"
#include "game/characters/survivor/survivor.h"
#include "game/characters/survivor/survivor_ai.h"
#include "game/characters/survivor/survivor_visual.h"
#include "game/game_data/game_config.h"
#include "game/interface/gameplay/alarm_screen.h"
#include "game/interface/gameplay/gameplay_page.h"
#include "game/interface/leader_board.h"
#include "game/level_flow/game_configurator.h"
#include "game/level_flow/gameplay_task.h"
#include "game/level_flow/level_exit.h"

namespace Shadehold::GameModeLogic {

using Characters::Survivor::Survivor;

HideGameMode::HideGameMode(LevelOrganization::GameConfigurator& configurator)
    : GameMode(configurator),
      _config(configurator.GameConfig()->HideGameModeConfig()),
      _gameTimer(_config.TotalPlayTime),
      _hideTimer(_config.TimeToHide) {
    _gameTimer.OnTick([this] { UpdateGameTimerText(); });
    // The hunter is named first, then the bots; one spawn point is the player's.
    Characters::Hunter::HunterAI* hunterAI = CreateHunterAI();
    Characters::Hunter::Hunter* hunter = hunterAI ? hunterAI->Hunter() : nullptr;
    // With five spawn points this asks for four bots. The size is cast before the subtraction, so
    // an empty list gives -1 instead of wrapping round to a huge unsigned number.
    const int bots = int(configurator.SurvivorSpawnPoints().size()) - 1;
    std::vector<Characters::Survivor::SurvivorAI*> survivorsAI = CreateSurvivorBots(bots);
    for (auto* bot : survivorsAI) bot->Initialize(hunter, configurator);
    Characters::Survivor::PlayerSurvivor* player = CreatePlayerSurvivor();
    if (player && player->Survivor())
        player->Survivor()->OnDeath.Add(this, &HideGameMode::OnPlayerDeath);

    std::vector<Survivor*> survivors;
    for (auto* bot : survivorsAI) survivors.push_back(bot->Survivor());
    if (player) survivors.push_back(player->Survivor());
    PlaceSurvivorsOnPoints(survivors);
    _survivors.assign(survivors.begin(), survivors.end());

    if (hunter) hunter->OnKill.Add(this, &HideGameMode::IncreaseGameTimer);
    if (hunterAI) hunterAI->Initialize(survivors);

    if (player) InitializePlayerControl(*player);
    if (auto* page = GameplayPage()) {
        page->CheckSurvivorsStatus(survivors);
        if (auto* alarm = page->AlarmScreen())
            alarm->Initialize(player ? player->Survivor() : nullptr, hunter);
    }
    // The exit is remembered so that the destructor can unsubscribe from this very object, if it
    // still exists.
    if (LevelOrganization::LevelExit* exit = configurator.LevelExit()) {
        _levelExit = exit;
        exit->OnAnimationStart.Add(this, &HideGameMode::OnPlayerFinishAnimationStart);
        exit->OnAnimationEnd.Add(this, &HideGameMode::OnPlayerExit);
    }
    LevelTasks::GameplayTask::OnComplete().Add(this, &HideGameMode::OnTaskCompleted);

    // Everything is held until the mode starts.
    if (hunterAI) hunterAI->Deactivate();
    if (player) player->Deactivate();
    for (auto* bot : survivorsAI) bot->Deactivate();
}

// The handlers hold this mode's address, so they must be removed before it goes. OnComplete
// belongs to no single task and would otherwise keep calling a destroyed mode. The exit, the
// hunter and the player are looked up afresh and checked, because any of them may be missing by
// now.
HideGameMode::~HideGameMode() {
    LevelTasks::GameplayTask::OnComplete().Remove(this, &HideGameMode::OnTaskCompleted);
    if (LevelOrganization::LevelExit* exit = _levelExit.Get()) {
        exit->OnAnimationStart.Remove(this, &HideGameMode::OnPlayerFinishAnimationStart);
        exit->OnAnimationEnd.Remove(this, &HideGameMode::OnPlayerExit);
    }
    Characters::Hunter::HunterAI* hunterAI = HunterAI();
    if (Characters::Hunter::Hunter* hunter = hunterAI ? hunterAI->Hunter() : nullptr) {
        hunter->OnKill.Remove(this, &HideGameMode::IncreaseGameTimer);
    }
    Characters::Survivor::PlayerSurvivor* player = PlayerSurvivor();
    if (Survivor* survivor = player ? player->Survivor() : nullptr) {
        survivor->OnDeath.Remove(this, &HideGameMode::OnPlayerDeath);
    }
}

std::vector<Survivor*> HideGameMode::Survivors() const {
    return Present(_survivors);
}

// The hunter is left asleep here, since Update wakes it when hiding ends. With a play time of 60
// and a hiding time of 10, the hunter has 50 left to hunt, before any bonus.
void HideGameMode::Start() {
    paused = false;
    // The play time includes the hiding phase.
    _hideTimer.Start();
    _gameTimer.Start();
    if (auto* player = PlayerSurvivor()) player->Activate();
    if (auto* page = GameplayPage()) {
        page->ShowStartText();
        page->ShowTimer(false);
    }
    SetPowerUpsInteractable(true);
    for (auto* bot : Bots()) bot->Activate();
}

void HideGameMode::Update(float timeDelta) {
    if (paused) return;
    _hideTimer.Update(timeDelta);
    _gameTimer.Update(timeDelta);
    Characters::Hunter::HunterAI* hunterAI = HunterAI();
    // _gameStarted makes the release happen once: a hunter that Pause puts to sleep later is not
    // woken here until AddBonusTime clears the flag.
    if (_hideTimer.IsFinished() && hunterAI && !hunterAI->IsActive && !_gameStarted) {
        _gameStarted = true;
        hunterAI->Activate();
        if (auto* page = GameplayPage()) page->ShowTimer(true);
    }
    auto* player = PlayerSurvivor();
    Survivor* body = player ? player->Survivor() : nullptr;
    // A dead player has already lost through OnPlayerDeath. OnTimeIsOver sets paused, so this does
    // not fire again on the next frame.
    if (_gameTimer.IsFinished() && body && !body->IsDead) OnTimeIsOver();
}

// The flag tells listeners how the match was lost: true when time ran out, false when the player
// was killed.
void HideGameMode::OnTimeIsOver() {
    Pause();
    ShowGameResults();
    _onLose.Invoke(true);
}

void HideGameMode::Pause() {
    paused = true;
    _hideTimer.Pause();
    _gameTimer.Pause();
    if (auto* hunterAI = HunterAI()) hunterAI->Deactivate();
    if (auto* player = PlayerSurvivor()) player->Deactivate();
    for (auto* bot : Bots()) bot->Deactivate();
}

// Sets a new time on the reset play timer, where tasks and kills add to what is left. Clearing
// _gameStarted lets Update release the hunter again, which Start does not do itself. A paused mode
// stays paused until Start is called.
void HideGameMode::AddBonusTime(float time) {
    _gameTimer.Reset();
    _gameTimer.SetTime(time);
    _gameStarted = false;
}

void HideGameMode::OnTaskCompleted(LevelTasks::GameplayTask&) {
    _gameTimer.AddTime(_config.BonusTimePerTask);
}

void HideGameMode::IncreaseGameTimer() {
    if (const GameData::HunterConfig* hunter = GameConfig().BotHunterConfig()) {
        _gameTimer.AddTime(hunter->TimeAddPerKill());
    }
}

void HideGameMode::OnPlayerDeath() {
    Pause();
    auto* player = PlayerSurvivor();
    Survivor* body = player ? player->Survivor() : nullptr;
    if (auto* visual = body ? body->Visual() : nullptr) visual->Hide();
    auto* page = GameplayPage();
    if (page) page->HideBaseUI(true);
    auto* hunterAI = HunterAI();
    Characters::Hunter::Hunter* hunter = hunterAI ? hunterAI->Hunter() : nullptr;
    auto* hunterVisual = hunter ? hunter->Visual() : nullptr;
    Engine::Camera* camera = GameConfigurator() ? GameConfigurator()->PlayerCamera() : nullptr;
    if (hunterVisual && camera) {
        // The results follow the death scene unless the level has closed meanwhile.
        Engine::Ref<LevelOrganization::GameConfigurator> level(GameConfigurator());
        // The callback may run after this mode is gone. It tests the level reference first and
        // then only compares this mode's address, so no member is touched unless this is still the
        // current mode.
        hunterVisual->PlayKillPlayer(*camera, page ? page->BloodScreen() : nullptr, [level, this] {
            if (level && level->CurrentGameMode() == this) ShowGameResults();
        });
    } else {
        ShowGameResults();
    }
    // The loss is told at once, before the death scene ends.
    _onLose.Invoke(false);
}

// From here on neither the clock nor the hunter can end the match while the escape plays.
void HideGameMode::OnPlayerFinishAnimationStart() {
    Pause();
}

void HideGameMode::OnPlayerExit() {
    ShowGameResults();
    _onWin.Invoke();
}

void HideGameMode::ShowGameResults() {
    UserInterface::LeaderBoard* board = ShowLeaderBoard();
    auto* player = PlayerSurvivor();
    if (board && player) board->ShowGameResults(*player, Survivors());
}

void HideGameMode::UpdateGameTimerText() {
    if (auto* page = GameplayPage()) page->SetTimerTime(_gameTimer.RemainingTime());
}

}  // namespace Shadehold::GameModeLogic
