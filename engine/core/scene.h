#pragma once
// Scenes own their root objects in creation order. The scene manager holds the active scene
// and the kept scene (objects marked to survive loads), and loads scenes by name in single
// mode: at the end of the frame every root not marked keep-across-loads is destroyed, the
// new scene's objects are built, then SceneLoaded fires.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/game_object.h"

namespace Engine {

class Scene {
public:
    explicit Scene(std::string name) : _name(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    std::vector<GameObject*> GetRootGameObjects() const;
    int RootCount() const { return int(_roots.size()); }

private:
    friend class GameObject;
    friend class Lifecycle;
    friend class Transform;
    friend class SceneManager;
    void DestroyAllRoots();

    std::string _name;
    std::vector<std::unique_ptr<GameObject>> _roots;
    bool _building = false;  // being built by a load: its roots count as inactive
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    SceneManager();
    ~SceneManager();

    // Registers how a scene named `name` is built (its root objects under the scene).
    void Register(std::string name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return _builders.count(name) != 0; }

    Scene& ActiveScene() { return *_active; }
    Scene& KeptScene() { return *_kept; }
    // Requests a single-mode load; it runs at the end of the current frame. Returns false
    // (and logs) for an unknown name. A second request in the same frame replaces the first,
    // with a warning: the last one asked for loads.
    bool LoadScene(const std::string& name);
    // Runs a requested load now (the runtime calls this at the end of each frame).
    void ProcessPendingLoad();
    bool HasPendingLoad() const { return !_pending.empty(); }

    // Moves a root object into the kept scene so it survives later loads. A child object is
    // moved out of its parent first.
    void KeepAcrossLoads(GameObject& object);

    Event<Scene&> SceneLoaded;

    // Every object of the active and the kept scene, depth first, roots in order.
    template <class Visit>
    void VisitAll(bool includeInactive, Visit&& visit) const;
    void DestroyEverything();

private:
    std::map<std::string, SceneBuilder> _builders;
    std::unique_ptr<Scene> _active;
    std::unique_ptr<Scene> _kept;
    std::string _pending;
};

// Finds components of a type in all loaded scenes (active objects only by default).
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

}  // namespace Engine

#include "engine/core/runtime.h"

namespace Engine {

template <class Visit>
void SceneManager::VisitAll(bool includeInactive, Visit&& visit) const {
    for (const Scene* scene : {_active.get(), _kept.get()}) {
        for (GameObject* root : scene->GetRootGameObjects()) {
            if (!visit(root->GetComponentsInChildren<Component>(includeInactive))) return;
        }
    }
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    Runtime::Current().Scenes().VisitAll(includeInactive, [&](const std::vector<Component*>& all) {
        for (Component* c : all) {
            if (auto* typed = dynamic_cast<T*>(c)) {
                found = typed;
                return false;
            }
        }
        return true;
    });
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> found;
    Runtime::Current().Scenes().VisitAll(includeInactive, [&](const std::vector<Component*>& all) {
        for (Component* c : all) {
            if (auto* typed = dynamic_cast<T*>(c)) found.push_back(typed);
        }
        return true;
    });
    return found;
}

}  // namespace Engine
