/*
 * Moves components through creation, enabling, starting, per-frame calls and destruction, and
 * frees what was destroyed. Activity changes end in RefreshLive, which compares a component's
 * flags with its _live state and keeps the _live list in step. Dispatch walks that list, where a
 * component that drops out leaves a null slot until CompactLive runs. Callbacks may change the
 * scene while a loop runs, so pending work is held in Ref handles and flags are set before the
 * callback they belong to.
 */
#include "engine/core/lifecycle.h"

#include <algorithm>

#include "engine/core/assert.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace Engine {

void Lifecycle::Attach(GameObject& object, std::unique_ptr<Component> component) {
    Component& added = *component;
    added._gameObject = &object;
    object._components.push_back(std::move(component));
    // On an inactive object the component is only stored; RefreshHierarchies creates and enables
    // it once the object becomes active.
    if (object._activeInHierarchy) {
        RunCreate(added);
        RefreshLive(added);
    }
}

void Lifecycle::SetEnabled(Component& component, bool enabled) {
    if (component._enabled == enabled) return;
    component._enabled = enabled;
    // Before creation only the flag changes. The RefreshLive that follows RunCreate reads it then,
    // so a component disabled early is created but not enabled.
    if (component._created) RefreshLive(component);
}

void Lifecycle::RunCreate(Component& component) {
    if (component._created || component._destroyed) return;
    // Set before the call, so a nested refresh from inside OnCreate cannot run it a second time.
    component._created = true;
    component.OnCreate();
}

void Lifecycle::RefreshLive(Component& c) {
    bool desired = c._enabled && c._created && !c._destroyed && c._gameObject->_activeInHierarchy;
    if (desired == c._live) return;
    // Updated before the callbacks, so an OnEnable that disables its own component gets a proper
    // nested transition instead of an early return.
    c._live = desired;
    if (desired) {
        c._liveIndex = int(_live.size());
        _live.push_back(&c);
        ++_liveCount;
        // _startQueued keeps a component that is switched off and on again before the Start stage
        // from being queued twice.
        if (!c._started && !c._startQueued) {
            c._startQueued = true;
            _pendingStart.emplace_back(c);
        }
        c.OnEnable();
    } else {
        Forget(c);
        c.OnDisable();
    }
}

void Lifecycle::Forget(Component& component) {
    if (component._liveIndex < 0) return;
    // The slot is nulled, not erased, because DispatchLive may be walking the list by index and
    // the stored _liveIndex of later components must stay right.
    _live[size_t(component._liveIndex)] = nullptr;
    component._liveIndex = -1;
    _liveHoles = true;
    --_liveCount;
}

void Lifecycle::CollectChanged(GameObject& object, std::vector<Ref<GameObject>>& changed) {
    Transform* parent = object._transform->Parent();
    bool parentActive =
        parent ? parent->GetGameObject()._activeInHierarchy : !object._scene->_building;
    bool desired = object._activeSelf && !object._building && !object._destroying && parentActive;
    // An unchanged object ends the descent: its children depend on it only through this flag. A
    // child with _activeSelf set under an inactive parent therefore stays inactive.
    if (desired == object._activeInHierarchy) return;
    object._activeInHierarchy = desired;
    // Only flags change in this pass, parents before children; callbacks wait until the whole list
    // is collected.
    changed.emplace_back(object);
    for (size_t i = 0; i < object._transform->_children.size(); ++i) {
        CollectChanged(*object._transform->_children[i], changed);
    }
}

void Lifecycle::RefreshHierarchies(std::span<GameObject* const> roots) {
    std::vector<Ref<GameObject>> changed;
    for (GameObject* root : roots) CollectChanged(*root, changed);
    // Creation first, for every object that became active, so each component's OnCreate and
    // OnEnable already see the whole newly active part.
    for (const Ref<GameObject>& ref : changed) {
        GameObject* object = ref.Get();
        // Activity is tested again on every turn because an OnCreate may deactivate the object,
        // and the size is read again because it may add components.
        for (size_t i = 0; object && object->_activeInHierarchy && i < object->_components.size();
             ++i) {
            RunCreate(*object->_components[i]);
        }
    }
    for (const Ref<GameObject>& ref : changed) {
        GameObject* object = ref.Get();
        for (size_t i = 0; object && i < object->_components.size(); ++i) {
            // Serves both directions: RefreshLive enables components of objects that became active
            // and disables those of objects that became inactive.
            RefreshLive(*object->_components[i]);
        }
    }
}

void Lifecycle::RequestDestroy(GameObject& object) {
    if (object._destroyRequested) return;
    object._destroyRequested = true;
    _destroyObjects.emplace_back(object);
}

void Lifecycle::RequestDestroy(Component& component) {
    if (component._destroyRequested) return;
    component._destroyRequested = true;
    _destroyComponents.emplace_back(component);
}

void Lifecycle::MarkDestroyed(Component& component) {
    component._destroyed = true;
    // With _destroyed set the component can no longer be live, so this runs OnDisable if it was
    // live and does nothing otherwise.
    RefreshLive(component);
}

void Lifecycle::DestroyNow(GameObject& object) {
    Ref<GameObject> self(object);
    object._destroyRequested = true;
    // Disable the whole subtree first, then tell every created component it is destroyed.
    object._destroying = true;
    RefreshHierarchy(object);
    // OnDisable handlers may already have destroyed this object, so the handle is checked before
    // the object is touched again.
    if (!self) return;
    std::vector<Ref<Component>> created;
    object.VisitHierarchy(true, [&](const GameObject& visited) {
        for (const auto& c : visited._components) {
            // Collected before any OnDestroy runs, since a handler may change the hierarchy being
            // visited.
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
    auto& owners = object._transform->OwnerList();
    auto found = std::find_if(owners.begin(), owners.end(),
                              [&](const auto& owned) { return owned.get() == &object; });
    SHADEHOLD_ASSERT(found != owners.end(), "a game object must be owned by its parent or scene");
    // Moved out first, so the destructor runs at the end of the function, when the owner's list no
    // longer contains the object.
    std::unique_ptr<GameObject> doomed = std::move(*found);
    owners.erase(found);
}

void Lifecycle::FlushDestroyQueue() {
    // Handlers may destroy more while the queue is flushed; those go in the same flush.
    while (!_destroyComponents.empty() || !_destroyObjects.empty()) {
        // Taking the queue over lets handlers append to the member without disturbing this loop;
        // the outer loop picks up the additions.
        std::vector<Ref<Component>> components = std::move(_destroyComponents);
        _destroyComponents.clear();
        for (const Ref<Component>& ref : components) {
            Component* c = ref.Get();
            if (!c || c->_destroyed) continue;
            MarkDestroyed(*c);
            if (c->_created && ref) c->OnDestroy();
            if (!ref) continue;
            auto& list = c->_gameObject->_components;
            auto found = std::find_if(list.begin(), list.end(),
                                      [c](const auto& owned) { return owned.get() == c; });
            if (found != list.end()) {
                std::unique_ptr<Component> doomed = std::move(*found);
                list.erase(found);
            }
        }
        std::vector<Ref<GameObject>> objects = std::move(_destroyObjects);
        _destroyObjects.clear();
        for (const Ref<GameObject>& ref : objects) {
            if (GameObject* object = ref.Get()) DestroyNow(*object);
        }
    }
    CompactLive();
}

void Lifecycle::RunStarts() {
    // Index loop: an OnStart may make components that start in this same pass.
    for (size_t i = 0; i < _pendingStart.size(); ++i) {
        Component* c = _pendingStart[i].Get();
        if (!c) continue;
        // Cleared even if the component is not live now, so that enabling it later queues its
        // start again.
        c->_startQueued = false;
        if (c->_live && !c->_started) {
            c->_started = true;
            c->OnStart();
        }
    }
    _pendingStart.clear();
}

template <class Call>
void Lifecycle::DispatchLive(Call&& call) {
    if (_dispatchDepth == 0) CompactLive();
    ++_dispatchDepth;
    // Components that become live during the loop wait for the next one.
    const size_t end = _live.size();
    for (size_t i = 0; i < end; ++i) {
        Component* c = _live[i];
        // A component first enabled during Update has not started yet, so LateUpdate skips it in
        // that frame too.
        if (c && c->_started) call(*c);
    }
    --_dispatchDepth;
}

void Lifecycle::DispatchPhysicsStep() {
    DispatchLive([](Component& c) { c.OnPhysicsStep(); });
}
void Lifecycle::DispatchUpdate() {
    DispatchLive([](Component& c) { c.OnUpdate(); });
}
void Lifecycle::DispatchLateUpdate() {
    DispatchLive([](Component& c) { c.OnLateUpdate(); });
}

// Closes the gaps in place and keeps the order: [A, null, B] becomes [A, B] and B's index goes
// from 2 to 1. Because positions shift, DispatchLive calls this only when no other dispatch is
// running.
void Lifecycle::CompactLive() {
    if (!_liveHoles) return;
    size_t out = 0;
    for (size_t i = 0; i < _live.size(); ++i) {
        if (Component* c = _live[i]) {
            c->_liveIndex = int(out);
            _live[out++] = c;
        }
    }
    _live.resize(out);
    _liveHoles = false;
}

}  // namespace Engine
