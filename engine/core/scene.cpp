/*
 * Changes scenes in two steps, so a load waits for the end of the frame. LoadScene records a
 * registered name; ProcessPendingLoad then destroys the old roots, runs the builder on a fresh
 * scene, activates its roots together and fires SceneLoaded. Objects handed to KeepAcrossLoads
 * change owner to the kept scene, whose roots a load leaves alone.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/lifecycle.h"
#include "engine/core/log.h"

namespace Engine {

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    roots.reserve(_roots.size());
    for (const auto& root : _roots) roots.push_back(root.get());
    return roots;
}

void Scene::DestroyAllRoots() {
    // Destroying one root can destroy others or change _roots, so the loop walks a copy made of
    // references and skips objects already gone.
    std::vector<Ref<GameObject>> roots;
    for (const auto& root : _roots) roots.emplace_back(root.get());
    for (const Ref<GameObject>& root : roots) {
        if (GameObject* object = root.Get()) DestroyImmediate(*object);
    }
    // Objects made by OnDestroy handlers go too.
    while (!_roots.empty()) DestroyImmediate(*_roots.front());
}

SceneManager::SceneManager()
    : _active(std::make_unique<Scene>("Untitled")), _kept(std::make_unique<Scene>("Kept")) {}

SceneManager::~SceneManager() = default;

void SceneManager::Register(std::string name, SceneBuilder builder) {
    _builders[std::move(name)] = std::move(builder);
}

bool SceneManager::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("scene '{}' is not registered", name);
        return false;
    }
    if (!_pending.empty() && _pending != name) {
        Log::Warning("scene '{}' was requested after '{}' in the same frame; '{}' loads", name,
                     _pending, name);
    }
    _pending = name;
    return true;
}

void SceneManager::ProcessPendingLoad() {
    if (_pending.empty()) return;
    // The request is taken out before any handler or builder runs, so a LoadScene call made during
    // this load stays pending for the next call.
    std::string name = std::move(_pending);
    _pending.clear();
    _active->DestroyAllRoots();
    _active = std::make_unique<Scene>(name);
    Scene& scene = *_active;
    // The scene counts as inactive while it is built; then all of its roots become active
    // together, so every object starts with its fields set and sees the whole scene.
    scene._building = true;
    // at() finds the builder because LoadScene admits registered names only and nothing removes
    // one.
    _builders.at(name)(scene);
    scene._building = false;
    Runtime::Current().GetLifecycle().RefreshHierarchies(scene.GetRootGameObjects());
    SceneLoaded.Invoke(scene);
}

void SceneManager::KeepAcrossLoads(GameObject& object) {
    if (&object.GetScene() == _kept.get()) return;
    Transform& transform = object.GetTransform();
    if (transform.Parent()) transform.SetParent(nullptr, true);
    auto& from = object._scene->_roots;
    auto found = std::find_if(from.begin(), from.end(),
                              [&](const auto& owned) { return owned.get() == &object; });
    if (found == from.end()) return;
    // Ownership moves before the emptied slot is erased. The scene check above means the two lists
    // differ, so push_back leaves found valid.
    _kept->_roots.push_back(std::move(*found));
    from.erase(found);
    std::vector<Transform*> pending{&transform};
    while (!pending.empty()) {
        Transform* t = pending.back();
        pending.pop_back();
        t->GetGameObject()._scene = _kept.get();
        for (Transform* child : t->Children()) pending.push_back(child);
    }
}

void SceneManager::DestroyEverything() {
    _pending.clear();
    _active->DestroyAllRoots();
    _kept->DestroyAllRoots();
}

}  // namespace Engine
