#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/assert.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace Engine {

GameObject::GameObject(std::string name, std::unique_ptr<Transform> transform)
    : _name(std::move(name)), _transform(std::move(transform)) {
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
    GameObject& object = *owned;
    object._building = building;
    if (parent) {
        object._scene = parent->_gameObject->_scene;
        object._transform->_parent = parent;
        parent->_children.push_back(std::move(owned));
    } else {
        Scene& scene = Runtime::Current().Scenes().ActiveScene();
        object._scene = &scene;
        scene._roots.push_back(std::move(owned));
    }
    object.RefreshHierarchy();
    return object;
}

void GameObject::FinishBuilding() {
    _building = false;
    RefreshHierarchy();
}

Scene& GameObject::GetScene() const { return *_scene; }

bool GameObject::ParentActive() const {
    Transform* parent = _transform->Parent();
    if (parent) return parent->_gameObject->_activeInHierarchy;
    return !_scene->_building;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshHierarchy();
}

void GameObject::CollectChanged(std::vector<Ref<GameObject>>& changed) {
    bool desired = _activeSelf && !_building && !_destroying && ParentActive();
    if (desired == _activeInHierarchy) return;
    _activeInHierarchy = desired;
    changed.emplace_back(this);
    for (size_t i = 0; i < _transform->_children.size(); ++i) {
        _transform->_children[i]->CollectChanged(changed);
    }
}

void GameObject::RefreshHierarchy() {
    std::vector<Ref<GameObject>> changed;
    CollectChanged(changed);
    if (changed.empty()) return;
    if (changed.front()->_activeInHierarchy) {
        // Every component of the newly active part is created before any is enabled.
        for (const Ref<GameObject>& ref : changed) {
            GameObject* object = ref.Get();
            for (size_t i = 0; object && object->_activeInHierarchy && i < object->_components.size(); ++i) {
                object->_components[i]->RunCreate();
            }
        }
    }
    for (const Ref<GameObject>& ref : changed) {
        GameObject* object = ref.Get();
        for (size_t i = 0; object && i < object->_components.size(); ++i) {
            object->_components[i]->RefreshLive();
        }
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& added = *component;
    added._gameObject = this;
    _components.push_back(std::move(component));
    if (_activeInHierarchy) {
        added.RunCreate();
        added.RefreshLive();
    }
}

void GameObject::DestroyNow() {
    Ref<GameObject> self(this);
    _destroyRequested = true;
    // Disable the whole subtree first, then tell every created component it is destroyed.
    _destroying = true;
    RefreshHierarchy();
    if (!self) return;
    std::vector<Ref<Component>> created;
    VisitHierarchy(true, [&](const GameObject& object) {
        for (const auto& c : object._components) {
            if (c->_created && !c->_destroyed) created.emplace_back(c.get());
        }
        return true;
    });
    for (const Ref<Component>& ref : created) {
        if (Component* c = ref.Get(); c && !c->_destroyed) {
            c->_destroyed = true;
            c->OnDestroy();
        }
    }
    if (!self) return;
    auto& owners = _transform->OwnerList();
    auto found = std::find_if(owners.begin(), owners.end(),
                              [this](const auto& owned) { return owned.get() == this; });
    SHADEHOLD_ASSERT(found != owners.end(), "a game object must be owned by its parent or scene");
    std::unique_ptr<GameObject> doomed = std::move(*found);
    owners.erase(found);
    doomed.reset();
}

void Destroy(GameObject& object) {
    if (object._destroyRequested) return;
    object._destroyRequested = true;
    Runtime::Current().RequestDestroy(object);
}

void Destroy(Component& component) {
    if (component._destroyRequested) return;
    component._destroyRequested = true;
    Runtime::Current().RequestDestroy(component);
}

void DestroyImmediate(GameObject& object) { object.DestroyNow(); }

}  // namespace Engine
