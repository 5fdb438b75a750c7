/*
 * Runs a hunt from setup to verdict. The constructor creates the characters and holds them; Start
 * sets both timers going, and Update advances them, frees the hunter after the hiding time and
 * judges a time-out. Kills arrive through the hunter's event, which adds time and can end the game
 * early. Both endings go through Pause, whose flag stops Update from judging again.
 */
#include "game/level_flow/seek_game_mode.h"

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/sequence/delayed_call.h"
#include "game/characters/hunter/hunter.h"
#include "game/characters/hunter/hunter_visual.h"
#include "game/characters/hunter/player_hunter.h"
#include "game/characters/survivor/survivor.h"
#include "game/characters/survivor/survivor_ai.h"
#include "game/characters/survivor/survivor_visual.h"
#include "game/game_data/game_config.h"
#include "game/game_data/hunter_config.h"
#include "game/interface/gameplay/game_countdown.h"
#include "game/interface/gameplay/gameplay_page.h"
#include "game/interface/leader_board.h"
#include "game/level_flow/game_configurator.h"

namespace Shadehold::GameModeLogic {

using Characters::Survivor::Survivor;
using Characters::Survivor::SurvivorAI;

namespace {
Characters::Hunter::Hunter* BodyOf(Characters::Hunter::PlayerHunter* player) {
    return player ? player->Hunter() : nullptr;
}
}  // namespace

// The configuration comes first, as both timers take their lengths from it; the members must stay
// declared in this order.
SeekGameMode::SeekGameMode(LevelOrganization::GameConfigurator& gameConfigurator)
    : GameMode(gameConfigurator),
      _config(gameConfigurator.GameConfig()->SeekGameModeConfig()),
      _gameTimer(_config.TotalPlayTime),
      _hideTimer(_config.TimeToHide) {
    _gameTimer.OnTick([this] { UpdateGameTimerText(); });
    Characters::Hunter::PlayerHunter* player = CreatePlayerHunter();
    Characters::Hunter::Hunter* hunter = BodyOf(player);
    // Every spawn point gets a bot.
    const std::vector<SurvivorAI*> bots =
        CreateSurvivorBots(int(gameConfigurator.SurvivorSpawnPoints().size()));
    std::vector<Survivor*> survivors;
    for (SurvivorAI* bot : bots) {
        bot->Initialize(hunter, gameConfigurator);
        survivors.push_back(bot->Survivor());
    }
    // Paired with the removal in the destructor, since the hunter may outlive this mode.
    if (hunter) hunter->OnKill.Add(this, &SeekGameMode::OnHunterKill);
    PlaceSurvivorsOnPoints(survivors);
    _survivors.assign(survivors.begin(), survivors.end());

    // The skin first: the camera is mounted at the skin's camera point.
    gameConfigurator.SetHunterSkin(hunter);
    if (player) InitializePlayerControl(*player);
    if (auto* page = GameplayPage()) page->CheckSurvivorsStatus(survivors);

    // Everything is held until the mode starts.
    if (player) player->Deactivate();
    for (SurvivorAI* bot : bots) bot->Deactivate();
}

SeekGameMode::~SeekGameMode() {
    if (Characters::Hunter::Hunter* hunter = BodyOf(PlayerHunter()))
        hunter->OnKill.Remove(this, &SeekGameMode::OnHunterKill);
}

std::vector<Survivor*> SeekGameMode::Survivors() const {
    return Present(_survivors);
}

// Survivors that no longer exist are not counted either, so an empty list also gives 0.
int SeekGameMode::SurvivorsAlive() const {
    int alive = 0;
    for (Survivor* survivor : Survivors()) alive += survivor->IsDead ? 0 : 1;
    return alive;
}

void SeekGameMode::Start() {
    paused = false;
    // The play time includes the hiding phase.
    _hideTimer.Start();
    _gameTimer.Start();
    auto* page = GameplayPage();
    if (!_isBonusTimeAdded) {
        // The countdown gets whole seconds, rounded down: 10.9 remaining becomes 10. After extra
        // time it is skipped, because the hiding timer has already run out.
        if (auto* countdown = page ? page->Countdown() : nullptr)
            countdown->Play(int(_hideTimer.RemainingTime()), FinalPhrase);
    }
    if (page) page->ShowTimer(false);
    for (SurvivorAI* bot : Bots()) bot->Activate();
    // Held, the player may still look around.
    if (auto* player = PlayerHunter()) player->CanRotate = true;
}

// Both timers advance by the same step, so with 60 seconds of play and 10 of hiding the hunt
// itself lasts 50, plus the time earned by kills.
void SeekGameMode::Update(float timeDelta) {
    if (paused) return;
    _gameTimer.Update(timeDelta);
    _hideTimer.Update(timeDelta);
    Characters::Hunter::PlayerHunter* player = PlayerHunter();
    // The flag limits the release to once per round. AddBonusTime clears it while the hiding timer
    // stays finished, so the first Update after the next Start passes this test again.
    if (_hideTimer.IsFinished() && player && !player->IsActive && !_gameStarted) {
        _gameStarted = true;
        player->Activate();
        SetPowerUpsInteractable(true);
        if (auto* page = GameplayPage()) page->ShowTimer(true);
    }
    // With no survivor left the last kill has declared the win already.
    if (!_gameTimer.IsFinished() || SurvivorsAlive() == 0) return;
    Pause();
    ShowGameResults();
    // Reaching the target exactly is enough: with KillsToWin at 3, three kills win and two lose.
    if (_kills < _config.KillsToWin) {
        _onLose.Invoke(true);
    } else {
        _onWin.Invoke();
    }
}

// Stops time and characters alike but keeps elapsed times and kills, so a later Start continues
// from them.
void SeekGameMode::Pause() {
    paused = true;
    _hideTimer.Pause();
    _gameTimer.Pause();
    if (auto* player = PlayerHunter()) player->Deactivate();
    for (SurvivorAI* bot : Bots()) bot->Deactivate();
}

// The elapsed time must go back to 0, or the new length would be measured against time already
// played. Kills are kept, and nothing runs until Start.
void SeekGameMode::AddBonusTime(float time) {
    _isBonusTimeAdded = true;
    _gameTimer.Reset();
    _gameTimer.SetTime(time);
    _gameStarted = false;
}

// The living are counted after the kill, so the victim must already be marked dead when the event
// fires. From three survivors, the first kill leaves 2 and changes nothing more, the second leaves
// 1 and hands out the key, the third leaves 0 and wins.
void SeekGameMode::OnHunterKill() {
    _kills += 1;
    // Has no effect once the game timer has finished, so a late kill cannot revive it.
    if (const GameData::HunterConfig* hunter = GameConfig().PlayerHunterConfig())
        _gameTimer.AddTime(hunter->TimeAddPerKill());
    // Equality, not at least, so the text is shown for the deciding kill and not again for later
    // ones.
    if (_kills == _config.KillsToWin) {
        if (auto* page = GameplayPage()) page->ShowLevelPassedText();
    }
    const int alive = SurvivorsAlive();
    if (alive == 1) GiveKeyToLastSurvivor();
    if (alive == 0) OnGameWin();
}

// The first survivor found alive gets the key, then the search ends. Without a visual, its own
// transform stands in for the key point.
void SeekGameMode::GiveKeyToLastSurvivor() {
    LevelOrganization::GameConfigurator* configurator = GameConfigurator();
    if (!configurator || configurator->KeyTemplate().IsEmpty()) return;
    for (Survivor* survivor : Survivors()) {
        if (survivor->IsDead) continue;
        Characters::Survivor::SurvivorVisual* visual = survivor->Visual();
        Engine::GameObject& key = configurator->KeyTemplate().Instantiate(
            visual ? &visual->KeyPoint() : &survivor->GetTransform());
        survivor->AddKey(key);
        return;
    }
}

void SeekGameMode::OnGameWin() {
    // Comes first so that Update cannot also declare a time-out during the wait for the results.
    Pause();
    Characters::Hunter::PlayerHunter* player = PlayerHunter();
    if (player) {
        player->Deactivate();
        // Start allowed looking around even while held, and deactivation is not relied on to end
        // that.
        player->CanRotate = false;
    }
    Characters::Hunter::Hunter* hunter = BodyOf(player);
    LevelOrganization::GameConfigurator* configurator = GameConfigurator();
    Engine::Camera* camera = configurator ? configurator->PlayerCamera() : nullptr;
    // The victory view needs a camera, but the sound plays without one.
    if (Characters::Hunter::HunterVisual* visual = hunter ? hunter->Visual() : nullptr) {
        if (camera) visual->PlayVictory(camera->GetTransform());
        visual->PlayWinSound();
    }
    if (hunter) hunter->ActivateTonguePowerUp(false);
    if (configurator) {
        // The results follow the victory view unless the level has closed or moved on.
        Engine::Ref<LevelOrganization::GameConfigurator> level(configurator);
        Engine::InvokeRealtime(
            *configurator,
            [level, this] {
                // The level is tested before anything else, and this mode is only compared by
                // address until it proves to be the current one; it may have been destroyed during
                // the delay.
                if (level && level->CurrentGameMode() == this) ShowGameResults();
            },
            ResultsDelay);
    }
    // The win is told at once, before the results.
    _onWin.Invoke();
}

// Needs both the board and the player; otherwise the results are skipped silently.
void SeekGameMode::ShowGameResults() {
    UserInterface::LeaderBoard* board = ShowLeaderBoard();
    auto* player = PlayerHunter();
    if (board && player) board->ShowGameResults(*player, Survivors());
}

// Driven by the timer's tick, not by each frame, so the text may lag slightly.
void SeekGameMode::UpdateGameTimerText() {
    if (auto* page = GameplayPage()) page->SetTimerTime(_gameTimer.RemainingTime());
}

}  // namespace Shadehold::GameModeLogic
