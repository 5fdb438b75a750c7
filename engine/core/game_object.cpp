/*
 * Builds game objects and links them into the scene tree, where the parent transform or the
 * scene's root list owns them. Changes of activity, component attachment and destruction are
 * handed to the current runtime's lifecycle, so a current runtime must exist for these calls.
 */
#include "engine/core/game_object.h"

#include "engine/core/lifecycle.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace Engine {
namespace {
Lifecycle& CurrentLifecycle() {
    return Runtime::Current().GetLifecycle();
}
}  // namespace

GameObject::GameObject(std::string name, std::unique_ptr<Transform> transform)
    : _name(std::move(name)), _transform(std::move(transform)) {
    // The back link lets Make get from a parent transform to its object and scene.
    _transform->_gameObject = this;
}

GameObject::~GameObject() {
    // Components go first; they may still look at the transform in their destructors.
    _components.clear();
}

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return Make(std::move(name), parent, std::unique_ptr<Transform>(new Transform()));
}

GameObject& GameObject::Make(std::string name, Transform* parent,
                             std::unique_ptr<Transform> transform, bool building) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name), std::move(transform)));
    // Taken before `owned` is moved into its list; the object itself stays where it is.
    GameObject& object = *owned;
    object._building = building;
    if (parent) {
        // A child joins its parent's scene, which need not be the active one.
        object._scene = parent->_gameObject->_scene;
        object._transform->_parent = parent;
        parent->_children.push_back(std::move(owned));
    } else {
        Scene& scene = Runtime::Current().Scenes().ActiveScene();
        object._scene = &scene;
        scene._roots.push_back(std::move(owned));
    }
    // Comes after linking, so the lifecycle sees the object with its parent and scene set.
    CurrentLifecycle().RefreshHierarchy(object);
    return object;
}

void GameObject::FinishBuilding() {
    // Cleared before the refresh, so the lifecycle sees the object as finished.
    _building = false;
    CurrentLifecycle().RefreshHierarchy(*this);
}

Scene& GameObject::GetScene() const {
    return *_scene;
}

void GameObject::SetActive(bool active) {
    // Setting the same value again triggers no refresh.
    if (_activeSelf == active) return;
    _activeSelf = active;
    CurrentLifecycle().RefreshHierarchy(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    CurrentLifecycle().Attach(*this, std::move(component));
}

void Destroy(GameObject& object) {
    CurrentLifecycle().RequestDestroy(object);
}
void Destroy(Component& component) {
    CurrentLifecycle().RequestDestroy(component);
}
void DestroyImmediate(GameObject& object) {
    CurrentLifecycle().DestroyNow(object);
}

}  // namespace Engine
