/*
 * Runs one level from the power-up offer to the reward, tying the game mode to the pages, the
 * tasks, the saved data and analytics. Initialize comes first, since it stores the UI system and
 * the levels manager that later steps look up. Starting a mode builds it and offers power-ups;
 * closing that screen and then the tutorial sets it running. A win or loss records the outcome,
 * the closing of the leader board computes the reward from it, and the finish page's skip button
 * pays that reward. Scene objects are held through references that can read empty, so lookups are
 * checked before use.
 */
#include "game/level_flow/game_configurator.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/render/camera.h"
#include "game/characters/hunter/hunter.h"
#include "game/characters/hunter/hunter_ai.h"
#include "game/characters/hunter/hunter_visual.h"
#include "game/characters/hunter/player_hunter.h"
#include "game/characters/hunter/tongue.h"
#include "game/characters/survivor/player_survivor.h"
#include "game/characters/survivor/survivor.h"
#include "game/characters/survivor/survivor_ai.h"
#include "game/game_data/game_config.h"
#include "game/game_data/game_data_storage.h"
#include "game/game_data/wallet.h"
#include "game/interface/finish/finish_page.h"
#include "game/interface/finish/level_results_panel.h"
#include "game/interface/finish/minigame_multiplier.h"
#include "game/interface/gameplay/gameplay_page.h"
#include "game/interface/gameplay/power/power_up_card.h"
#include "game/interface/gameplay/power/power_up_panel.h"
#include "game/interface/gameplay/power/power_ups_screen.h"
#include "game/interface/gameplay/tasks/tasks_list.h"
#include "game/interface/gameplay/tasks/tasks_pointers_screen.h"
#include "game/interface/gameplay/tutorial_screen.h"
#include "game/interface/leader_board.h"
#include "game/interface/ui_system.h"
#include "game/level_flow/chapter_so.h"
#include "game/level_flow/game_mode.h"
#include "game/level_flow/gameplay_task.h"
#include "game/level_flow/hide_game_mode.h"
#include "game/level_flow/level_exit.h"
#include "game/level_flow/level_so.h"
#include "game/level_flow/levels_manager.h"
#include "game/level_flow/list_extension.h"
#include "game/level_flow/map.h"
#include "game/level_flow/seek_game_mode.h"
#include "game/power_ups/power_up.h"
#include "game/power_ups/power_ups_manager.h"
#include "game/services/analytics_module.h"

namespace Shadehold::LevelOrganization {

namespace {
// The spawn points and the characters' parent are held through their game objects; TransformOf
// leads back to the transform, or to null once the object is gone.
Engine::GameObject* ObjectOf(Engine::Transform* transform) {
    return transform ? &transform->GetGameObject() : nullptr;
}
Engine::Transform* TransformOf(const Engine::Ref<Engine::GameObject>& object) {
    Engine::GameObject* alive = object.Get();
    return alive ? &alive->GetTransform() : nullptr;
}
}  // namespace

GameConfigurator::GameConfigurator(GameConfiguratorDef def)
    : _map(def.map),
      _playerCamera(def.playerCamera),
      _levelExit(def.levelExit),
      _tasks(def.tasks.begin(), def.tasks.end()),
      _gameConfig(def.gameConfig),
      _botsNames(def.botsNames),
      _survivorAiTemplate(std::move(def.survivorAiTemplate)),
      _hunterAiTemplate(std::move(def.hunterAiTemplate)),
      _playerSurvivorTemplate(std::move(def.playerSurvivorTemplate)),
      _playerHunterTemplate(std::move(def.playerHunterTemplate)),
      _keyTemplate(std::move(def.keyTemplate)),
      _charactersParent(ObjectOf(def.charactersParent)),
      _hunterSpawnPoint(ObjectOf(def.hunterSpawnPoint)) {
    // A null point is stored as an empty reference and filtered out later by SurvivorSpawnPoints.
    for (Engine::Transform* point : def.survivorSpawnPoints) {
        _survivorSpawnPoints.emplace_back(ObjectOf(point));
    }
}

// Defined here, where GameMode is a complete type, because destroying the owned mode needs its
// full definition.
GameConfigurator::~GameConfigurator() = default;

namespace {
UserInterface::Gameplay::GameplayPage* PageOf(UserInterface::UISystem* ui) {
    return ui ? ui->GameplayPage() : nullptr;
}
}  // namespace

void GameConfigurator::Initialize(UserInterface::UISystem* uiSystem,
                                  LevelOrganization::LevelsManager* levelsManager) {
    _uiSystem = uiSystem;
    _levelsManager = levelsManager;
    ListenToPages(true);
    if (LevelOrganization::LevelExit* exit = LevelExit()) exit->Initialize(*this);
    // Every power-up of both sides reaches this level through it.
    if (PowerUps::PowerUpsManager* powerUps = PowerUps::PowerUpsManager::Instance()) {
        for (PowerUps::PowerUp* powerUp : powerUps->SurvivorPowerUps()) powerUp->Initialize(this);
        for (PowerUps::PowerUp* powerUp : powerUps->HunterPowerUps()) powerUp->Initialize(this);
    }
}

// One function adds and removes the same listeners, so Initialize (true) and OnDestroy (false)
// stay matched. A new page listener belongs here rather than in either caller.
void GameConfigurator::ListenToPages(bool listen) {
    UserInterface::UISystem* ui = UISystem();
    UserInterface::Gameplay::GameplayPage* page = PageOf(ui);
    auto* board = page ? page->LeaderBoard() : nullptr;
    auto* finish = ui ? ui->FinishPage() : nullptr;
    if (board) board->OnClose.SetListening(listen, this, &GameConfigurator::OnLeaderBoardClosed);
    if (finish) {
        finish->OnSkipButtonClick.SetListening(listen, this, &GameConfigurator::OnFinishPageClosed);
        finish->OnBonusMoneyClick.SetListening(listen, this, &GameConfigurator::OnBonusMoneyClick);
    }
}

// The number the reward is multiplied by. In hide mode a task counts only if it is both active and
// completed: with 5 tasks, 3 of them active and 2 of those completed, the result is 2.
int GameConfigurator::GetCompletedTasksCount() const {
    if (IsSeekMode()) {
        // The bots caught.
        int kills = 0;
        for (Characters::Survivor::Survivor* survivor : BotSurvivors())
            kills += survivor->IsDead ? 1 : 0;
        return kills;
    }
    int done = 0;
    for (LevelTasks::GameplayTask* task : Tasks()) done += task->Active && task->Completed ? 1 : 0;
    return done;
}

// Looks at the saved flag of the mode being played, so a level won only in hide mode still answers
// false in seek mode. Without a current level the answer is false.
bool GameConfigurator::IsHasKeyAlready() const {
    LevelOrganization::LevelsManager* manager = LevelsManager();
    const LevelSO* level = manager ? manager->CurrentLevelSO() : nullptr;
    if (!level) return false;
    const GameData::LevelData data = GameData::GameDataStorage::GetLevelData(level->ID());
    return IsSeekMode() ? data.IsHunterPassed : data.IsSurvivorPassed;
}

// Needs _finishType to be set already by OnGameWin or OnGameLose. The reward is completed tasks
// times coins per task, for example 3 tasks at 50 coins give 150; without a config it is 0. It is
// stored in CurrentReward, which OnFinishPageClosed pays out later.
void GameConfigurator::OnLeaderBoardClosed() {
    UserInterface::UISystem* ui = UISystem();
    if (ui) ui->ShowFinishPage();
    CurrentReward = GetCompletedTasksCount() * (_gameConfig ? _gameConfig->CoinsPerTask() : 0);
    auto* finish = ui ? ui->FinishPage() : nullptr;
    if (!finish) return;
    finish->SetFinishType(_finishType);
    if (auto* minigame = finish->Minigame()) {
        // After a loss in a mode whose key this level has not earned yet, the offer carries it.
        minigame->Initialize(CurrentReward, _finishType != FinishType::Win && !IsHasKeyAlready());
        minigame->StartMinigame();
    }
    ShowGameResults();
}

void GameConfigurator::ShowGameResults() {
    UserInterface::UISystem* ui = UISystem();
    auto* finish = ui ? ui->FinishPage() : nullptr;
    auto* results = finish ? finish->ResultsPanel() : nullptr;
    if (!results || !_currentGameMode) return;
    // A win counts as having the key without a look at the save. After a loss the key shows only
    // if an earlier win in this mode has saved it.
    const bool hasKey = _finishType == FinishType::Win || IsHasKeyAlready();
    const int perTask = _gameConfig ? _gameConfig->CoinsPerTask() : 0;
    // Hide mode lists the tasks that were active in this run, while seek mode lists the bots'
    // survivors, caught or not.
    if (!IsSeekMode()) {
        std::vector<LevelTasks::GameplayTask*> active;
        for (LevelTasks::GameplayTask* task : Tasks()) {
            if (task->Active) active.push_back(task);
        }
        results->ShowResults(active, perTask, hasKey);
        return;
    }
    results->ShowResults(BotSurvivors(), perTask, hasKey);
}

void GameConfigurator::OnFinishPageClosed() {
    // Without a wallet the reward is added to the stored coins directly.
    if (Base::Wallet* wallet = Base::Wallet::Instance()) {
        wallet->AddCoins(CurrentReward);
    } else {
        GameData::GameDataStorage::SetCoins(GameData::GameDataStorage::Coins() + CurrentReward);
    }
    // After a win OnGameWin has already sent the events and stopped the frame count, so only the
    // passed level remains to be counted.
    if (_finishType == FinishType::Win) {
        GameData::GameDataStorage::SetLevelsPassedCount(
            GameData::GameDataStorage::LevelsPassedCount() + 1);
        return;
    }
    // A second time-out has sent the fail events already.
    if (_timeOverNumber > 1) return;
    SendFailAnalyticsEvents();
    StopCountFPS();
}

// Counts the passed level as the skip button does, but adds no coins here and does nothing after a
// loss.
void GameConfigurator::OnBonusMoneyClick() {
    if (_finishType == FinishType::Win) {
        GameData::GameDataStorage::SetLevelsPassedCount(
            GameData::GameDataStorage::LevelsPassedCount() + 1);
    }
}

// The mode must not be null. Storing it destroys the previous one, and the listeners are attached
// before Start is called, so no outcome of the new run is missed.
void GameConfigurator::SetCurrentGameMode(std::unique_ptr<GameModeLogic::GameMode> mode) {
    _currentGameMode = std::move(mode);
    _currentGameMode->OnWin().Add(this, &GameConfigurator::OnGameWin);
    _currentGameMode->OnLose().Add(this, &GameConfigurator::OnGameLose);
}

// The mode is recognised by having no player survivor. While no mode exists this is false, so
// callers then take their hide-mode branch.
bool GameConfigurator::IsSeekMode() const {
    return _currentGameMode && !_currentGameMode->PlayerSurvivor();
}

// Built anew on each call and empty before a mode exists. Dead survivors are not filtered out
// here, which GetCompletedTasksCount relies on to count the catches.
std::vector<Characters::Survivor::Survivor*> GameConfigurator::BotSurvivors() const {
    std::vector<Characters::Survivor::Survivor*> survivors;
    if (!_currentGameMode) return survivors;
    for (auto* bot : _currentGameMode->Bots()) {
        if (Characters::Survivor::Survivor* survivor = bot->Survivor())
            survivors.push_back(survivor);
    }
    return survivors;
}

void GameConfigurator::SetHunterSkin(Characters::Hunter::Hunter* hunter) const {
    LevelOrganization::LevelsManager* manager = LevelsManager();
    const ChapterSO* chapter = manager ? manager->CurrentChapterSO() : nullptr;
    if (chapter && hunter && hunter->Visual())
        hunter->Visual()->SetSkin(chapter->MonsterSkinIndex());
}

// An empty offer still shows the screen, with zero frames requested. Without a screen nothing is
// shown, and AwaitPowerUpsScreen then carries the start on by itself.
void GameConfigurator::OfferPowerUps(const std::vector<PowerUps::PowerUp*>& offered) {
    UserInterface::Gameplay::GameplayPage* page = PageOf(UISystem());
    auto* screen = page ? page->PowerUpsScreen() : nullptr;
    if (!screen) return;
    screen->Show();
    InitializePowerUpFrames(screen->CreatePowerUpFrames(int(offered.size())), offered);
}

// The start sequence waits for the screen to hide. When there is no screen, the next step is
// called directly, as otherwise the mode would never start.
void GameConfigurator::AwaitPowerUpsScreen() {
    UserInterface::Gameplay::GameplayPage* page = PageOf(UISystem());
    if (auto* screen = page ? page->PowerUpsScreen() : nullptr) {
        screen->OnHide.Add(this, &GameConfigurator::OnPowerUpsScreenHide);
    } else {
        OnPowerUpsScreenHide();
    }
}

// The mode is built first because the hunter to skin and the player survivor are both taken from
// it. Nothing runs yet: the mode's Start waits until the power-up screen and the tutorial are
// closed.
void GameConfigurator::StartHideModeGame() {
    SetCurrentGameMode(std::make_unique<GameModeLogic::HideGameMode>(*this));
    PowerUps::PowerUpsManager* powerUps = PowerUps::PowerUpsManager::Instance();
    OfferPowerUps(powerUps ? powerUps->GetRandomPowerUpSetForSurvivor()
                           : std::vector<PowerUps::PowerUp*>{});
    auto* hunterAI = _currentGameMode->HunterAI();
    SetHunterSkin(hunterAI ? hunterAI->Hunter() : nullptr);
    if (Engine::Camera* camera = PlayerCamera()) camera->SetEnabled(true);
    // Has to come before the list is filled, because the loop below reads the active flags that
    // this call decides.
    PrepareLevelTasks(false);
    UserInterface::Gameplay::GameplayPage* page = PageOf(UISystem());
    if (page) {
        std::vector<LevelTasks::GameplayTask*> active;
        for (LevelTasks::GameplayTask* task : Tasks()) {
            if (task->Active) active.push_back(task);
        }
        if (auto* list = page->TasksList()) list->SetTasks(active);
        auto* player = _currentGameMode->PlayerSurvivor();
        auto* pointers = page->TasksPointersScreen();
        if (pointers && player && PlayerCamera()) {
            // The pointers receive the inactive tasks as well, unlike the list above, which gets
            // only the active ones.
            const std::vector<LevelTasks::GameplayTask*> all = Tasks();
            pointers->Initialize(all, player->GetTransform(), *PlayerCamera());
        }
    }
    AwaitPowerUpsScreen();
}

void GameConfigurator::StartSeekModeGame() {
    SetCurrentGameMode(std::make_unique<GameModeLogic::SeekGameMode>(*this));
    PowerUps::PowerUpsManager* powerUps = PowerUps::PowerUpsManager::Instance();
    OfferPowerUps(powerUps ? powerUps->GetRandomPowerUpSetForHunter()
                           : std::vector<PowerUps::PowerUp*>{});
    auto* player = _currentGameMode->PlayerHunter();
    Characters::Hunter::Hunter* hunter = player ? player->Hunter() : nullptr;
    SetHunterSkin(hunter);
    // The tongue is given the bots' survivors, so this must follow the creation of the mode;
    // before that BotSurvivors is empty.
    if (Characters::Hunter::Tongue* tongue = hunter ? hunter->Tongue() : nullptr)
        tongue->Initialize(BotSurvivors());
    if (Engine::Camera* camera = PlayerCamera()) camera->SetEnabled(true);
    // The hunter sees no task list, no pointers and no outlines.
    PrepareLevelTasks(true);
    AwaitPowerUpsScreen();
}

// Pairs frames and power-ups by index and stops at the shorter list: 3 frames and 2 power-ups fill
// frames 0 and 1 and leave frame 2 untouched. A null on either side skips that pair.
void GameConfigurator::InitializePowerUpFrames(
    const std::vector<UserInterface::Gameplay::Power::PowerUpCard*>& powerUpFrames,
    const std::vector<PowerUps::PowerUp*>& powerUps) {
    for (size_t i = 0; i < powerUpFrames.size() && i < powerUps.size(); ++i) {
        if (powerUpFrames[i] && powerUps[i]) powerUpFrames[i]->Initialize(*powerUps[i]);
    }
}

void GameConfigurator::OnPowerUpsScreenHide() {
    UserInterface::Gameplay::GameplayPage* page = PageOf(UISystem());
    if (auto* screen = page ? page->PowerUpsScreen() : nullptr) {
        // The listener serves one hide only. If it stayed, hiding the screen again would start the
        // tutorial and the mode a second time.
        screen->OnHide.Remove(this, &GameConfigurator::OnPowerUpsScreenHide);
    }
    if (auto* panel = page ? page->PowerUpPanel() : nullptr) {
        if (PowerUps::PowerUpsManager* powerUps = PowerUps::PowerUpsManager::Instance()) {
            panel->SetPowerUps(IsSeekMode() ? powerUps->HunterPowerUps()
                                            : powerUps->SurvivorPowerUps());
        }
    }
    // The closure holds a weak reference, since the tutorial may close after this level is gone;
    // the call is then dropped. Without a tutorial the closure runs at once.
    Engine::Ref<GameConfigurator> self(this);
    auto closed = [self] {
        if (GameConfigurator* configurator = self.Get()) configurator->OnTutorialClosed();
    };
    if (auto* tutorial = page ? page->TutorialScreen() : nullptr) {
        tutorial->Show(closed);
    } else {
        closed();
    }
}

// Frames are counted from this point, so the time spent on the power-up choice and the tutorial
// does not enter the average.
void GameConfigurator::OnTutorialClosed() {
    StartCountFPS();
    if (_currentGameMode) _currentGameMode->Start();
    SendLevelProgression(Analytics::ProgressionType::Start);
}

// Continues the same mode object instead of building a new one, adding the time before Start is
// called again. _timeOverNumber keeps its value, so after one time-out the next one is final.
void GameConfigurator::AddBonusTimeAndContinueGame() {
    UserInterface::Gameplay::GameplayPage* page = PageOf(UISystem());
    if (page) {
        // Straight away, without the closing that would open the finish page again.
        if (auto* board = page->LeaderBoard()) board->GetGameObject().SetActive(false);
        page->HideBaseUI(false);
    }
    if (UserInterface::UISystem* ui = UISystem()) ui->ShowGameplayPage();
    if (!_currentGameMode || !_gameConfig) return;
    _currentGameMode->AddBonusTime(_gameConfig->TimeBonus());
    _currentGameMode->Start();
}

// The level is saved before OnWin is invoked, so its listeners already find the new key and the
// passed flag in storage.
void GameConfigurator::OnGameWin() {
    _finishType = FinishType::Win;
    SaveCompleteLevelData();
    SendLevelProgression(Analytics::ProgressionType::Win);
    StopCountFPS();
    OnWin.Invoke();
}

// A loss that is not a time-out is final, but its events wait until the finish page closes. The
// first time-out sets TimeIsOver and leaves the run open, so bonus time can continue it. The
// second one raises _timeOverNumber to 2, becomes a plain loss and sends the events at once;
// OnFinishPageClosed sees the 2 and does not send them again.
void GameConfigurator::OnGameLose(bool isTimeOver) {
    if (!isTimeOver) {
        _finishType = FinishType::Lose;
        return;
    }
    _timeOverNumber += 1;
    if (_timeOverNumber == 1) {
        _finishType = FinishType::TimeIsOver;
        return;
    }
    _finishType = FinishType::Lose;
    SendFailAnalyticsEvents();
    StopCountFPS();
}

void GameConfigurator::SaveCompleteLevelData() {
    LevelOrganization::LevelsManager* manager = LevelsManager();
    const LevelSO* level = manager ? manager->CurrentLevelSO() : nullptr;
    if (!level || !_currentGameMode) return;
    GameData::LevelData data = GameData::GameDataStorage::GetLevelData(level->ID());
    // One saved key per level and mode, on its first win in that mode.
    bool& passed = IsSeekMode() ? data.IsHunterPassed : data.IsSurvivorPassed;
    // With 4 keys saved, the first hide win makes 5, a repeated hide win leaves 5, and the first
    // seek win on the same level makes 6. The flag must be tested before it is set below.
    if (!passed) GameData::GameDataStorage::SetKeys(GameData::GameDataStorage::Keys() + 1);
    // The reference points into the local copy, so the change reaches storage only through
    // SetLevelData.
    passed = true;
    GameData::GameDataStorage::SetLevelData(data);
}

// OnLose is raised here and not in OnGameLose, so its listeners hear of a loss only once it is
// final and reported.
void GameConfigurator::SendFailAnalyticsEvents() {
    SendLevelProgression(Analytics::ProgressionType::Lose);
    OnLose.Invoke();
}

void GameConfigurator::SendLevelProgression(Analytics::ProgressionType type) const {
    Analytics::AnalyticsModule* analytics = Analytics::AnalyticsModule::Instance();
    LevelOrganization::LevelsManager* manager = LevelsManager();
    const LevelSO* level = manager ? manager->CurrentLevelSO() : nullptr;
    if (!analytics || !level) return;
    analytics->SendLevelProgression(
        type, IsSeekMode() ? Analytics::GameMode::Seek : Analytics::GameMode::Hide, level->ID());
    // The finished run's frame rate follows its outcome.
    if (type != Analytics::ProgressionType::Start)
        analytics->SendLevelAverageFPS(level->ID(), AverageFps());
}

void GameConfigurator::OnStart() {
    // The event belongs to the task class and not to one task, so it outlasts the level and
    // OnDestroy must take the listener off.
    LevelTasks::GameplayTask::OnComplete().Add(this, &GameConfigurator::OnTaskCompleted);
}

void GameConfigurator::OnTaskCompleted(LevelTasks::GameplayTask& task) {
    // Hide mode only: the mode with a player survivor to hand the key to.
    auto* player = _currentGameMode ? _currentGameMode->PlayerSurvivor() : nullptr;
    Characters::Survivor::Survivor* survivor = player ? player->Survivor() : nullptr;
    if (!survivor || !_gameConfig) return;
    int active = 0, done = 0;
    for (LevelTasks::GameplayTask* each : Tasks()) {
        if (!each->Active) continue;
        ++active;
        done += each->Completed ? 1 : 0;
    }
    float chance = 0;
    // Only the last two completions can yield the key. With 5 active tasks, the fourth completion
    // draws with ChancePrevious and the fifth with ChanceLast, while the third returns without a
    // draw.
    if (active == done + 1) {
        chance = _gameConfig->ChancePrevious();
    } else if (active == done) {
        chance = _gameConfig->ChanceLast();
    } else {
        return;
    }
    if (_keyCollected) return;
    // A draw above the chance misses: at a chance of 0.3, a draw of 0.5 gives nothing and 0.2
    // gives the key. A miss leaves _keyCollected false, so the last task can still draw after the
    // one before it failed.
    if (Engine::Random::Value() > chance) return;
    _keyCollected = true;
    // The exit is marked on screen from now on.
    UserInterface::Gameplay::GameplayPage* page = PageOf(UISystem());
    auto* pointers = page ? page->TasksPointersScreen() : nullptr;
    LevelOrganization::LevelExit* exit = LevelExit();
    Engine::Transform* pointerPoint = exit ? exit->PointerPoint() : nullptr;
    // A non-null pointer point implies a non-null exit, so the exit needs no check of its own. A
    // missing marker does not hold back the key.
    if (pointers && pointerPoint) pointers->ShowExitMarker(*pointerPoint, exit->GetTransform());
    task.GiveKeyToSurvivor(*survivor);
}

void GameConfigurator::OnDestroy() {
    LevelTasks::GameplayTask::OnComplete().Remove(this, &GameConfigurator::OnTaskCompleted);
    ListenToPages(false);
    UserInterface::Gameplay::GameplayPage* page = PageOf(UISystem());
    if (auto* screen = page ? page->PowerUpsScreen() : nullptr) {
        // The level can end while the power-up screen is still open, before OnPowerUpsScreenHide
        // has removed this listener itself.
        screen->OnHide.Remove(this, &GameConfigurator::OnPowerUpsScreenHide);
    }
    // The mode goes first, so none of its listeners outlives the level; the level's
    // navigation mesh goes with it.
    _currentGameMode.reset();
    if (auto* navMesh = Engine::Runtime::Current().FindService<Engine::NavMesh>()) navMesh->Clear();
}

// Picks a random subset by shuffling and activating the first maxTasks entries. With 8 tasks and a
// limit of 5, places 1 to 5 become active and 6 to 8 inactive. If there are fewer tasks than the
// limit, all become active; without a config the limit is 0 and none does. Passing false for
// hideOutline leaves the outlines as they are.
void GameConfigurator::PrepareLevelTasks(bool hideOutline) {
    const int maxTasks = _gameConfig ? _gameConfig->MaxTasksOnLevel() : 0;
    const std::vector<LevelTasks::GameplayTask*> shuffled =
        Extensions::ListExtension::OrderedByRandomKeys(Tasks());
    int i = 1;
    for (LevelTasks::GameplayTask* task : shuffled) {
        task->SetActive(i <= maxTasks);
        if (hideOutline) task->ShowOutline(false);
        ++i;
    }
}

// Call this after the final progression event: that event reports the average frame rate, and the
// counters behind it are cleared here.
void GameConfigurator::StopCountFPS() {
    _countFps = false;
    _framesSinceStartLevel = 0;
    _fpsSum = 0;
}

void GameConfigurator::OnUpdate() {
    const float deltaTime = Engine::Time::DeltaTime();
    if (_currentGameMode) _currentGameMode->Update(deltaTime);
    // A frame of zero length is left out, as it would divide by zero. A frame of 0.02 s adds 50 to
    // the sum and 1 to the frame count.
    if (_countFps && deltaTime > 0) {
        // A hair over the floor: a frame of exactly 1/60 s in float reads 59.99999 and would
        // count as 59.
        _fpsSum += int(std::floor(1 / deltaTime + 1e-3f));
        _framesSinceStartLevel += 1;
    }
}

// Destroyed tasks are left out on each call, so callers can use the pointers without a null check.
// The list is a snapshot and should not be kept across frames.
std::vector<LevelTasks::GameplayTask*> GameConfigurator::Tasks() const {
    std::vector<LevelTasks::GameplayTask*> tasks;
    for (const auto& task : _tasks) {
        if (LevelTasks::GameplayTask* alive = task.Get()) tasks.push_back(alive);
    }
    return tasks;
}

Engine::Transform* GameConfigurator::CharactersParent() const {
    return TransformOf(_charactersParent);
}
Engine::Transform* GameConfigurator::HunterSpawnPoint() const {
    return TransformOf(_hunterSpawnPoint);
}

// Empty points are dropped, so the result can be shorter than the configured list and its indexes
// need not match it.
std::vector<Engine::Transform*> GameConfigurator::SurvivorSpawnPoints() const {
    std::vector<Engine::Transform*> points;
    for (const auto& point : _survivorSpawnPoints) {
        if (Engine::Transform* alive = TransformOf(point)) points.push_back(alive);
    }
    return points;
}

}  // namespace Shadehold::LevelOrganization
