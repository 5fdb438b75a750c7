#pragma once
// The level launcher of the lobby: it owns the catalogue of chapters, turns the lobby's start
// request into a loaded level scene whose configurator is initialised and started, and tears
// the level down again when the player goes back to the lobby. One instance registers itself;
// a later duplicate destroys its own object. The level scene replaces the previous one; the
// lobby's long-lived objects stay.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace Engine {
class AudioListener;
}
namespace Core {
class LevelsLoader;
}
namespace Shadehold::UserInterface {
class UISystem;
}

namespace Shadehold::LevelOrganization {

class ChapterSO;
class GameConfigurator;
class LevelSO;

struct LevelsManagerDef {
    Core::LevelsLoader* loader = nullptr;
    UserInterface::UISystem* uiSystem = nullptr;
    Engine::AudioListener* defaultAudioListener = nullptr;  // active while no level runs
    std::vector<const ChapterSO*> chapters{};  // the catalogue, in lobby order; outlives the lobby
    bool isDebugMode = false;                  // every start loads `loadLevel` instead
    const LevelSO* loadLevel = nullptr;
};

class LevelsManager final : public Engine::Component {
public:
    explicit LevelsManager(LevelsManagerDef def = {});

    // The registered launcher, or null.
    static LevelsManager* Instance();

    Engine::Event<> OnLevelWin;
    Engine::Event<> OnLevelLose;

    // The level of the current or last level run; its configurator while it runs.
    const LevelSO* CurrentLevelSO() const { return _currentLevelSO; }
    GameConfigurator* CurrentLevel() const { return _currentLevel.Get(); }
    // The chapter the lobby page shows, read now.
    const ChapterSO* CurrentChapterSO() const;

    // The lobby's start requests: the level loads and its configurator starts that mode.
    void StartHideLevel(const LevelSO* levelSO);
    void StartSeekLevel(const LevelSO* levelSO);
    // Closes the level and shows the lobby.
    void OnSkipButtonClick();
    // Closes the level without touching the pages.
    void DestroyCurrentLevel();

    void OnCreate() override;
    void OnStart() override;

private:
    // Loads the level (the debug level instead in debug mode), then `onLoaded`.
    void LoadLevel(const LevelSO* levelSO, void (LevelsManager::*onLoaded)());
    // The common part of a loaded level; false when the scene holds no configurator.
    bool OnLevelLoaded();
    void OnLevelLoadHide();
    void OnLevelLoadSeek();
    void RaiseLevelWin() { OnLevelWin.Invoke(); }
    void RaiseLevelLose() { OnLevelLose.Invoke(); }
    void SetDefaultListenerActive(bool active);

    Engine::Ref<Core::LevelsLoader> _loader;
    Engine::Ref<UserInterface::UISystem> _uiSystem;
    Engine::Ref<Engine::AudioListener> _defaultAudioListener;
    std::vector<const ChapterSO*> _chapters;
    bool _isDebugMode;
    const LevelSO* _loadLevel;
    const LevelSO* _currentLevelSO = nullptr;
    Engine::Ref<GameConfigurator> _currentLevel;
};

}  // namespace Shadehold::LevelOrganization
