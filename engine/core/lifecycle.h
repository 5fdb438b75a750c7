#pragma once
// Core-internal: the component lifecycle in one place. Game objects, components, scenes and
// templates report what happens to them here; the runtime calls the dispatch operations in
// its frame stages. Nothing outside engine/core uses this header.
//
// The rules:
// - A component is created (OnCreate, once) when its object is first active in the
//   hierarchy. When a part of a hierarchy becomes active (an object activated, a template
//   finished, a scene loaded), every component of that part is created before any is enabled.
// - A component is live while it is enabled, created, not destroyed and its object is active
//   in the hierarchy. Becoming live calls OnEnable and, the first time, queues OnStart; ceasing
//   to be live calls OnDisable.
// - OnStart runs once, in the frame's Start stage, before the component's first OnUpdate.
//   A component that becomes live during a dispatch loop is not called in that loop; it
//   joins from the next one.
// - Destroy queues; the destroy-flush stage disables, then OnDestroy (only if OnCreate ran),
//   then frees. Objects destroyed by those handlers go in the same flush.
// - An object under construction (a template being built, a scene being loaded) or being torn
//   down counts as inactive.

#include <memory>
#include <span>
#include <vector>

#include "engine/core/object.h"

namespace Engine {

class Component;
class GameObject;

class Lifecycle {
public:
    Lifecycle() = default;
    Lifecycle(const Lifecycle&) = delete;
    Lifecycle& operator=(const Lifecycle&) = delete;

    // Activity changes.
    void Attach(GameObject& object, std::unique_ptr<Component> component);
    void SetEnabled(Component& component, bool enabled);
    // Recomputes active-in-hierarchy under each root and runs the callbacks of the changes:
    // every newly active component is created before any is enabled.
    void RefreshHierarchies(std::span<GameObject* const> roots);
    void RefreshHierarchy(GameObject& root) {
        GameObject* one = &root;
        RefreshHierarchies(std::span<GameObject* const>(&one, 1));
    }

    // Destruction.
    void RequestDestroy(GameObject& object);
    void RequestDestroy(Component& component);
    void DestroyNow(GameObject& object);
    void FlushDestroyQueue();
    // A component freed without passing through the queue (its object went at once).
    void Forget(Component& component);

    // The frame's dispatch, in the runtime's stages.
    void RunStarts();
    void DispatchPhysicsStep();
    void DispatchUpdate();
    void DispatchLateUpdate();

    int LiveCount() const { return _liveCount; }

private:
    void RunCreate(Component& component);
    // Brings the live state in line with enabled && created && active-in-hierarchy.
    void RefreshLive(Component& component);
    void MarkDestroyed(Component& component);
    void CollectChanged(GameObject& object, std::vector<Ref<GameObject>>& changed);
    template <class Call>
    void DispatchLive(Call&& call);
    void CompactLive();

    std::vector<Component*> _live;  // dispatch list; null slots are compacted between loops
    int _liveCount = 0;
    int _dispatchDepth = 0;
    bool _liveHoles = false;
    std::vector<Ref<Component>> _pendingStart;
    std::vector<Ref<GameObject>> _destroyObjects;
    std::vector<Ref<Component>> _destroyComponents;
};

}  // namespace Engine
