/*
 * Replaces the live level and keeps two numbers apart: the level index, which is saved and
 * announced, and the template position that Choose derives from it. Initialization reads the saved
 * index. LoadNextLevel and LoadPrev change it, call Choose and finish in LoadCurrent, which on its
 * own repeats the template already chosen.
 */
#include "game/framework_template/level_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/template.h"
#include "game/framework_template/level_controller.h"
#include "game/framework_template/level_manager_data.h"
#include "game/services/brightkit_channels.h"

namespace Brightkit {

LevelManager::LevelManager(LevelManagerDef def)
    : _levelManagerData(def.levelManagerData), _levelChangedEvent(def.levelChangedEvent) {}

void LevelManager::Initialization() {
    if (!_levelManagerData) return;
    // An empty list gives -1 here.
    _lastLevelIndex = int(_levelManagerData->LevelArray().size()) - 1;
    _levelManagerData->maxLevelIndex = _lastLevelIndex;
    _currentLevelIndex = _levelManagerData->LevelIndex();
}

void LevelManager::Choose(int levelIndex) {
    // The count is a divisor, so callers check for an empty list first. With 5 templates, index 7
    // gives 2; index -1 leaves a remainder of -1, and adding 5 turns it into 4.
    const int count = int(_levelManagerData->LevelArray().size());
    // The saved index is never negative by our writes; a damaged one still picks a template.
    _currentLevel = ((levelIndex % count) + count) % count;
}

void LevelManager::LoadCurrent() {
    if (!_levelManagerData || _levelManagerData->LevelArray().empty()) {
        Engine::Log::Error("LevelManager: no level templates to load");
        return;
    }
    // Only a load made before any choice enters here; later reloads keep the position.
    if (_currentLevel < 0) Choose(_currentLevelIndex);
    if (Engine::GameObject* previous = _prevLevel.Get()) Engine::Destroy(*previous);
    const Engine::Template& chosen = _levelManagerData->LevelArray()[size_t(_currentLevel)];
    Engine::GameObject& copy = chosen.Instantiate(&GetTransform());
    // Saving before the event lets a listener that reads the saved index see the new one.
    _levelManagerData->SetLevelIndex(_currentLevelIndex);
    const LevelController* controller = copy.GetComponentInChildren<LevelController>(true);
    // Listeners must accept null level data, which is what a copy without a LevelController
    // yields.
    if (_levelChangedEvent)
        _levelChangedEvent->Raise(_currentLevelIndex,
                                  controller ? controller->GetLevelData() : nullptr);
    _prevLevel = &copy;
}

void LevelManager::LoadNextLevel() {
    if (!_levelManagerData || _levelManagerData->LevelArray().empty()) {
        Engine::Log::Error("LevelManager: no level templates to load");
        return;
    }
    // In random mode the drawn number replaces the index and is saved, so the running count is not
    // continued.
    _currentLevelIndex = _levelManagerData->LevelRandomMode()
                             ? Engine::Random::Range(0, _lastLevelIndex)
                             : _currentLevelIndex + 1;
    Choose(_currentLevelIndex);
    LoadCurrent();
}

void LevelManager::LoadPrev() {
    if (!_levelManagerData || _levelManagerData->LevelArray().empty()) {
        Engine::Log::Error("LevelManager: no level templates to load");
        return;
    }
    // Only a step below 0 wraps to the end: with 5 templates, 0 becomes 4, while 7 becomes 6 and
    // so picks template 1.
    _currentLevelIndex = _currentLevelIndex - 1 < 0 ? _lastLevelIndex : _currentLevelIndex - 1;
    Choose(_currentLevelIndex);
    LoadCurrent();
}

}  // namespace Brightkit
