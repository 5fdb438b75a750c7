#pragma once
// Loads level scenes for the level launcher: a single-mode load by scene name, then the last
// stored callback once the scene is loaded. Registered with the scene manager's loaded
// notification for as long as the loader lives; a notification without a stored callback does
// nothing. A level scene is never unloaded: the next load replaces it.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine

namespace Core {

class LevelsLoader final : public Engine::Component {
public:
    // Stores both, then asks for the load (it runs at the end of the frame).
    void LoadLevel(std::string sceneName, std::function<void()> onLevelLoaded);
    void LoadCurrentLevelScene();
    // The active scene's root objects, in order.
    std::vector<Engine::GameObject*> GetRootObjectsOnCurrentScene() const;
    const std::string& CurrentSceneName() const { return _currentSceneName; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnSceneLoaded(Engine::Scene& scene);

    std::string _currentSceneName;
    std::function<void()> _onSceneLoaded;
};

}  // namespace Core
