/*
 * Requests scene loads by name and runs a stored callback when the scene manager reports a loaded
 * scene. LoadLevel stores the name and the callback before the request, and both stay stored, so
 * LoadCurrentLevelScene repeats the load with the same callback.
 */
#include "game/level_flow/core/levels_loader.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace Core {

void LevelsLoader::OnCreate() {
    Engine::Runtime::Current().Scenes().SceneLoaded.Add(this, &LevelsLoader::OnSceneLoaded);
}

void LevelsLoader::OnDestroy() {
    // At shutdown the runtime may already be gone, and then there is no scene manager left to
    // unregister from.
    if (!Engine::Runtime::HasCurrent()) return;
    Engine::Runtime::Current().Scenes().SceneLoaded.Remove(this, &LevelsLoader::OnSceneLoaded);
}

void LevelsLoader::LoadLevel(std::string sceneName, std::function<void()> onLevelLoaded) {
    _currentSceneName = std::move(sceneName);
    _onSceneLoaded = std::move(onLevelLoaded);
    LoadCurrentLevelScene();
}

void LevelsLoader::LoadCurrentLevelScene() {
    Engine::Runtime::Current().Scenes().LoadScene(_currentSceneName);
}

std::vector<Engine::GameObject*> LevelsLoader::GetRootObjectsOnCurrentScene() const {
    return Engine::Runtime::Current().Scenes().ActiveScene().GetRootGameObjects();
}

void LevelsLoader::OnSceneLoaded(Engine::Scene&) {
    // A copy: the callback may start another load and replace the stored one.
    std::function<void()> callback = _onSceneLoaded;
    if (callback) callback();
}

}  // namespace Core
