/*
 * Finds the level's canvas once at creation and then toggles its object from two events. The start
 * event passes its own flag to SetActiveComponents, while the finished event goes through
 * Deactivate. A missing event or canvas leaves that part without effect.
 */
#include "game/framework_template/level_controller.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "game/services/brightkit_channels.h"

namespace Brightkit {

LevelController::LevelController(LevelControllerDef def)
    : _startGameEvent(def.startGameEvent),
      _gameIsFinishedEvent(def.gameIsFinishedEvent),
      _levelData(def.levelData) {}

void LevelController::OnCreate() {
    // The search covers the children in order, not this object itself, and ends at the first child
    // that yields a canvas.
    for (Engine::Transform* child : GetTransform().Children()) {
        if (auto* canvas =
                child->GetGameObject().GetComponentInChildren<Engine::UI::Canvas>(true)) {
            _canvas = &canvas->GetGameObject();
            break;
        }
    }
    // Hiding has to follow the search, because SetActiveComponents acts through the reference
    // found there.
    SetActiveComponents(false);
}

void LevelController::OnEnable() {
    if (_startGameEvent)
        _startGameEvent->OnGameStarted.Add(this, &LevelController::SetActiveComponents);
    if (_gameIsFinishedEvent)
        _gameIsFinishedEvent->OnGameFinished.Add(this, &LevelController::Deactivate);
}

void LevelController::OnDisable() {
    if (_startGameEvent)
        _startGameEvent->OnGameStarted.Remove(this, &LevelController::SetActiveComponents);
    if (_gameIsFinishedEvent)
        _gameIsFinishedEvent->OnGameFinished.Remove(this, &LevelController::Deactivate);
}

void LevelController::SetActiveComponents(bool isActive) {
    if (auto* canvas = _canvas.Get()) canvas->SetActive(isActive);
}

// The flag here tells a win from a loss; passing it to SetActiveComponents would show the canvas
// after a win.
void LevelController::Deactivate(bool) {
    SetActiveComponents(false);
}

}  // namespace Brightkit
