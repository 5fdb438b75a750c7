#pragma once
// Loads the level templates one after the other as live copies under itself. The index keeps
// counting past the list ("Level" may exceed it); the template is chosen modulo the list
// size. In random mode the next level is drawn from all but the last template.
// An empty template list is an authoring error: loads are logged and do nothing.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Engine {
class GameObject;
class Template;
}  // namespace Engine

namespace Brightkit {

class LevelChangedEvent;
class LevelManagerData;

struct LevelManagerDef {
    LevelManagerData* levelManagerData = nullptr;
    LevelChangedEvent* levelChangedEvent = nullptr;
};

class LevelManager final : public Engine::Component {
public:
    explicit LevelManager(LevelManagerDef def = {});

    void Initialization();
    // A fresh copy of the chosen template replaces the live level; the index is saved and the
    // level-changed channel raised with it and the copy's level data.
    void LoadCurrent();
    void LoadNextLevel();
    void LoadPrev();
    void ReloadCurrent() { LoadCurrent(); }

    int CurrentLevelIndex() const { return _currentLevelIndex; }
    int LastLevelIndex() const { return _lastLevelIndex; }
    // The chosen template's position in the list; -1 before the first choice.
    int CurrentTemplateIndex() const { return _currentLevel; }
    Engine::GameObject* LiveLevel() const { return _prevLevel.Get(); }

private:
    void Choose(int levelIndex);

    LevelManagerData* _levelManagerData;
    LevelChangedEvent* _levelChangedEvent;
    int _currentLevelIndex = 0;
    int _currentLevel = -1;
    Engine::Ref<Engine::GameObject> _prevLevel;
    int _lastLevelIndex = 0;
};

}  // namespace Brightkit
