/*
 * Passes control between the level manager and the page controller. The finished event is
 * subscribed while the component is enabled and leads to the end page. The load methods go the
 * other way: they change the level, then return to the main page. A collaborator that is absent
 * has its step skipped, so a missing page controller does not prevent a level load.
 */
#include "game/framework_template/game_controller.h"

#include "game/framework_template/end_game_page_ui.h"
#include "game/framework_template/level_manager.h"
#include "game/framework_template/main_page_ui.h"
#include "game/framework_template/page_ui_controller.h"
#include "game/services/audio_data_manager.h"
#include "game/services/brightkit_channels.h"
#include "game/services/score_data.h"

namespace Brightkit {

GameController::GameController(GameControllerDef def)
    : _audioDataManager(def.audioDataManager),
      _gameIsFinishedEvent(def.gameIsFinishedEvent),
      _levelManager(def.levelManager),
      _pageUIController(def.pageUIController),
      _playerData(def.playerData) {}

// The haptics back ends need no preparation or release here, unlike the phone's.
void GameController::OnStart() {
    if (LevelManager* manager = _levelManager.Get()) {
        // Initialization must come first: it copies the saved index into the manager. Without it
        // LoadCurrent would load and save index 0 over the player's progress.
        manager->Initialization();
        manager->LoadCurrent();
    }
}

void GameController::OnEnable() {
    if (_gameIsFinishedEvent)
        _gameIsFinishedEvent->OnGameFinished.Add(this, &GameController::OnGameFinished);
}

void GameController::OnDisable() {
    if (_gameIsFinishedEvent)
        _gameIsFinishedEvent->OnGameFinished.Remove(this, &GameController::OnGameFinished);
}

void GameController::OnGameFinished(bool isWin) {
    PageUIController* pages = _pageUIController.Get();
    if (!pages) return;
    // Without score data the end page still opens, with a score of 0.
    const float score = _playerData ? _playerData->Score() : 0.0f;
    pages->SwitchPageOn<EndGamePageUI>({isWin, score});
}

void GameController::LoadNextLevel() {
    if (LevelManager* manager = _levelManager.Get()) manager->LoadNextLevel();
    // The page changes after the level, so a main page sharing the manager's level data builds its
    // label from the index just saved.
    SwitchToMain();
}

void GameController::ReloadCurrentLevel() {
    if (LevelManager* manager = _levelManager.Get()) manager->LoadCurrent();
    SwitchToMain();
}

void GameController::SwitchToMain() {
    if (PageUIController* pages = _pageUIController.Get()) pages->SwitchPageOn<MainPageUI>();
}

void GameController::SetActiveAudio(bool isActive) {
    if (_audioDataManager) _audioDataManager->IsShowingAds = isActive;
}

}  // namespace Brightkit
