#pragma once
// Drives the generic game: loads the saved level on its first start, opens the end-of-level
// page (with the win flag and the framework score) when the game is finished, and loads the
// next or the same level back to the main page.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Brightkit {

class AudioDataManager;
class GameIsFinishedEvent;
class LevelManager;
class PageUIController;
class ScoreData;

struct GameControllerDef {
    AudioDataManager* audioDataManager = nullptr;
    GameIsFinishedEvent* gameIsFinishedEvent = nullptr;
    LevelManager* levelManager = nullptr;
    PageUIController* pageUIController = nullptr;
    ScoreData* playerData = nullptr;
};

class GameController final : public Engine::Component {
public:
    explicit GameController(GameControllerDef def = {});

    void OnGameFinished(bool isWin);
    void LoadNextLevel();
    void ReloadCurrentLevel();
    void SetActiveAudio(bool isActive);

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SwitchToMain();

    AudioDataManager* _audioDataManager;
    GameIsFinishedEvent* _gameIsFinishedEvent;
    Engine::Ref<LevelManager> _levelManager;
    Engine::Ref<PageUIController> _pageUIController;
    ScoreData* _playerData;
};

}  // namespace Brightkit
