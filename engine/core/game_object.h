#pragma once
// A named scene object with a layer, an active flag, a transform and owned components.
// Create objects with GameObject::Create, remove them with Destroy (end of frame).

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace Engine {

class Scene;
class GameObject;
void Destroy(GameObject&);
void DestroyImmediate(GameObject&);

class GameObject final : public Object {
public:
    ~GameObject() override;

    // A new active object: a child of `parent` (at the end of its children), or a root of
    // the active scene when `parent` is null.
    static GameObject& Create(std::string name, Transform* parent = nullptr);
    // The same with a derived transform type (for example a UI rectangle).
    template <class TTransform>
    static GameObject& CreateWith(std::string name, Transform* parent = nullptr) {
        static_assert(std::is_base_of_v<Transform, TTransform>);
        return Make(std::move(name), parent, std::unique_ptr<Transform>(new TTransform()));
    }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer; }
    Transform& GetTransform() const { return *_transform; }
    template <class TTransform>
    TTransform* GetTransformAs() const {
        return dynamic_cast<TTransform*>(_transform.get());
    }
    Scene& GetScene() const;

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool IsDestroyRequested() const { return _destroyRequested; }

    // Adds a component; when the object is active in the hierarchy it is created and enabled
    // at once, else when the object first becomes active.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& component = *owned;
        Attach(std::move(owned));
        return component;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (c->IsDestroyed()) continue;
            if (auto* found = dynamic_cast<T*>(c.get())) return found;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : _components) {
            if (c->IsDestroyed()) continue;
            if (auto* typed = dynamic_cast<T*>(c.get())) found.push_back(typed);
        }
        return found;
    }
    // Depth first, this object first; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitHierarchy(includeInactive, [&](const GameObject& object) {
            found = object.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        VisitHierarchy(includeInactive, [&](const GameObject& object) {
            for (T* typed : object.GetComponents<T>()) found.push_back(typed);
            return true;
        });
        return found;
    }
    // This object, then each parent up to the root.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const Transform* t = _transform.get(); t; t = t->Parent()) {
            const GameObject& object = t->GetGameObject();
            if (!includeInactive && !object.ActiveInHierarchy()) continue;
            if (T* found = object.GetComponent<T>()) return found;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

private:
    // Activity and destruction are driven by the lifecycle; ownership by transforms and scenes.
    friend class Lifecycle;
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend class Template;

    GameObject(std::string name, std::unique_ptr<Transform> transform);
    // `building`: the object counts as inactive until FinishBuilding.
    static GameObject& Make(std::string name, Transform* parent,
                            std::unique_ptr<Transform> transform, bool building = false);
    void FinishBuilding();
    void Attach(std::unique_ptr<Component> component);
    template <class Visit>
    bool VisitHierarchy(bool includeInactive, Visit&& visit) const {
        if (!includeInactive && !_activeInHierarchy) return true;
        if (!visit(*this)) return false;
        for (const auto& child : _transform->_children) {
            if (!child->VisitHierarchy(includeInactive, visit)) return false;
        }
        return true;
    }

    std::string _name;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _building = false;  // under construction from a template: counts as inactive
    bool _destroyRequested = false;
    bool _destroying = false;  // being torn down: counts as inactive
    Scene* _scene = nullptr;
    std::unique_ptr<Transform> _transform;
    std::vector<std::unique_ptr<Component>> _components;
};

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

// Destruction takes effect at the end of the current frame; until then the object stays
// usable and its handles stay valid.
void Destroy(GameObject& object);
void Destroy(Component& component);
// Destroys at once, with OnDisable / OnDestroy callbacks. Not for use inside callbacks of
// the object itself.
void DestroyImmediate(GameObject& object);

}  // namespace Engine
