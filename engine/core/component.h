#pragma once
// A component lives on one game object and receives the lifecycle callbacks, in this order:
// OnCreate (once, when its object is first active in the hierarchy), OnEnable, OnStart (once,
// before its first frame), then every frame OnUpdate and OnLateUpdate and every physics step
// OnPhysicsStep, OnDisable when it or its object stops being active, OnDestroy (once, if
// OnCreate ran). Trigger callbacks come from the physics layer after each physics step.

#include <string>

#include "engine/core/object.h"

namespace Engine {

class GameObject;
class Transform;
class Collider;
class Lifecycle;

class Component : public Object {
public:
    ~Component() override;

    GameObject& GetGameObject() const { return *_gameObject; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    // The component's own switch; it is live only while enabled and its object is active
    // in the hierarchy.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return _live; }
    bool IsStarted() const { return _started; }
    bool IsDestroyRequested() const { return _destroyRequested; }
    // OnDestroy has run or is running; the component is about to go.
    bool IsDestroyed() const { return _destroyed; }

    // Lifecycle callbacks; the defaults do nothing.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnPhysicsStep() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerLeave(Collider&) {}

    // Convenience lookups on the own object (see GameObject).
    template <class T>
    T* GetComponent() const;

protected:
    Component() = default;

private:
    // The state machine is driven by the lifecycle (engine/core/lifecycle.h) only.
    friend class Lifecycle;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _created = false;
    bool _live = false;
    bool _started = false;
    bool _startQueued = false;
    bool _destroyRequested = false;
    bool _destroyed = false;
    int _liveIndex = -1;  // slot in the runtime's dispatch list while live
};

}  // namespace Engine
