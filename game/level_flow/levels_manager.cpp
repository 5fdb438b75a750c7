/*
 * Connects the lobby's start buttons to a running level and back again. A start request records
 * the level and asks the loader for its scene; when that is ready, OnLevelLoaded finds the
 * configurator, initialises it and forwards its win and lose events, and only then is the chosen
 * mode started. The default audio listener is switched off for the level and on again when the
 * level closes or proves unusable.
 */
#include "game/level_flow/levels_manager.h"

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/interface/finish/finish_page.h"
#include "game/interface/lobby/lobby_page.h"
#include "game/interface/ui_system.h"
#include "game/level_flow/chapter_so.h"
#include "game/level_flow/core/levels_loader.h"
#include "game/level_flow/game_configurator.h"
#include "game/level_flow/level_so.h"

namespace Shadehold::LevelOrganization {

namespace {
// Reads empty once the registered launcher is destroyed.
Engine::Ref<LevelsManager> g_instance;
}  // namespace

LevelsManager::LevelsManager(LevelsManagerDef def)
    : _loader(def.loader),
      _uiSystem(def.uiSystem),
      _defaultAudioListener(def.defaultAudioListener),
      _chapters(std::move(def.chapters)),
      _isDebugMode(def.isDebugMode),
      _loadLevel(def.loadLevel) {}

LevelsManager* LevelsManager::Instance() {
    return g_instance.Get();
}

// A duplicate leaves the registration alone and removes itself. If the earlier launcher has been
// destroyed, the reference reads empty and the new one takes its place.
void LevelsManager::OnCreate() {
    if (g_instance && g_instance.Get() != this) {
        Engine::Destroy(GetGameObject());
        return;
    }
    g_instance = this;
}

void LevelsManager::OnStart() {
    UserInterface::UISystem* ui = _uiSystem.Get();
    if (!ui) return;
    if (auto* lobby = ui->LobbyPage()) {
        lobby->SetChapters(_chapters);
        lobby->OnHideLevelStart.Add(this, &LevelsManager::StartHideLevel);
        lobby->OnSeekLevelStart.Add(this, &LevelsManager::StartSeekLevel);
    }
    if (auto* finish = ui->FinishPage())
        finish->OnSkipButtonClick.Add(this, &LevelsManager::OnSkipButtonClick);
}

// Without a lobby page the first chapter stands in. An index outside the list gives null: with
// three chapters, 0 to 2 are valid, and -1 or 3 is not.
const ChapterSO* LevelsManager::CurrentChapterSO() const {
    UserInterface::UISystem* ui = _uiSystem.Get();
    auto* lobby = ui ? ui->LobbyPage() : nullptr;
    if (!lobby) return _chapters.empty() ? nullptr : _chapters.front();
    const int index = lobby->CurrentChapterIndex;
    return index >= 0 && size_t(index) < _chapters.size() ? _chapters[size_t(index)] : nullptr;
}

void LevelsManager::StartHideLevel(const LevelSO* levelSO) {
    LoadLevel(levelSO, &LevelsManager::OnLevelLoadHide);
}

void LevelsManager::StartSeekLevel(const LevelSO* levelSO) {
    LoadLevel(levelSO, &LevelsManager::OnLevelLoadSeek);
}

// Debug mode without a debug level falls back to the requested one. The level is recorded before
// the loader is checked, so CurrentLevelSO changes even when no load begins.
void LevelsManager::LoadLevel(const LevelSO* levelSO, void (LevelsManager::*onLoaded)()) {
    _currentLevelSO = _isDebugMode && _loadLevel ? _loadLevel : levelSO;
    Core::LevelsLoader* loader = _loader.Get();
    if (!_currentLevelSO || !loader) return;
    // Loading may outlast this launcher, so the callback goes through a reference and does nothing
    // once the launcher is gone.
    Engine::Ref<LevelsManager> self(this);
    loader->LoadLevel(_currentLevelSO->SceneName(), [self, onLoaded] {
        if (LevelsManager* manager = self.Get()) (manager->*onLoaded)();
    });
}

bool LevelsManager::OnLevelLoaded() {
    SetDefaultListenerActive(false);
    _currentLevel.Reset();
    if (Core::LevelsLoader* loader = _loader.Get()) {
        for (Engine::GameObject* root : loader->GetRootObjectsOnCurrentScene()) {
            if (auto* configurator = root->GetComponent<GameConfigurator>()) {
                _currentLevel = configurator;
                break;
            }
        }
    }
    GameConfigurator* level = _currentLevel.Get();
    if (!level) {
        Engine::Log::Error("level scene '{}' has no root object with a game configurator",
                           _currentLevelSO ? _currentLevelSO->SceneName() : "");
        SetDefaultListenerActive(true);
        return false;
    }
    UserInterface::UISystem* ui = _uiSystem.Get();
    level->Initialize(ui, this);
    if (ui) ui->ShowGameplayPage();
    // The mode starts after this method returns, so these handlers are in place before it can be
    // won or lost.
    level->OnWin.Add(this, &LevelsManager::RaiseLevelWin);
    level->OnLose.Add(this, &LevelsManager::RaiseLevelLose);
    return true;
}

void LevelsManager::OnLevelLoadHide() {
    // True is returned only when a configurator was found, which is what allows _currentLevel to
    // be used unchecked here.
    if (OnLevelLoaded()) _currentLevel->StartHideModeGame();
}

void LevelsManager::OnLevelLoadSeek() {
    if (OnLevelLoaded()) _currentLevel->StartSeekModeGame();
}

void LevelsManager::OnSkipButtonClick() {
    DestroyCurrentLevel();
    if (UserInterface::UISystem* ui = _uiSystem.Get()) ui->ShowLobbyPage();
}

// Works without a running level too, and then just turns the default listener on. _currentLevelSO
// is kept, so the last level played can still be read.
void LevelsManager::DestroyCurrentLevel() {
    if (GameConfigurator* level = _currentLevel.Get()) Engine::Destroy(level->GetGameObject());
    SetDefaultListenerActive(true);
}

void LevelsManager::SetDefaultListenerActive(bool active) {
    if (Engine::AudioListener* listener = _defaultAudioListener.Get()) {
        listener->GetGameObject().SetActive(active);
    }
}

}  // namespace Shadehold::LevelOrganization
