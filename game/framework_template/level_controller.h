#pragma once
// Sits on a level template: its first canvas is hidden until the game starts and hidden
// again when the game is finished.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Engine {
class GameObject;
}

namespace Brightkit {

class GameIsFinishedEvent;
class LevelData;
class StartGameEvent;

struct LevelControllerDef {
    StartGameEvent* startGameEvent = nullptr;
    GameIsFinishedEvent* gameIsFinishedEvent = nullptr;
    const LevelData* levelData = nullptr;
};

class LevelController final : public Engine::Component {
public:
    explicit LevelController(LevelControllerDef def = {});

    const LevelData* GetLevelData() const { return _levelData; }
    // Shows or hides the canvas by the flag.
    void SetActiveComponents(bool isActive);
    // Hides the canvas whatever the flag.
    void Deactivate(bool isActive);
    Engine::GameObject* CanvasObject() const { return _canvas.Get(); }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    StartGameEvent* _startGameEvent;
    GameIsFinishedEvent* _gameIsFinishedEvent;
    const LevelData* _levelData;
    Engine::Ref<Engine::GameObject> _canvas;
};

}  // namespace Brightkit
