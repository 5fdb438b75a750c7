#pragma once
// An engine module that the runtime drives each frame (physics, tweens, sequences, UI...).
// A service is made on first use through Runtime::GetService<T>() and lives as long as the
// runtime; phases are called in the order the services were made.

namespace Engine {

enum class FramePhase {
    Input,            // platform events are read and dispatched
    AfterUpdate,      // timed sequences resume (after every OnUpdate)
    Tweens,           // tweens and delayed calls advance
    EndOfFrame,       // after OnLateUpdate: end-of-frame sequences, rendering
};

class Service {
public:
    virtual ~Service() = default;
    virtual void RunPhase(FramePhase) {}
    // One fixed physics step of `fixedDeltaTime` seconds, after every OnPhysicsStep.
    virtual void PhysicsStep(float) {}
    // After every service's PhysicsStep of the same step (physics-step sequences resume).
    virtual void AfterPhysicsStep() {}
};

}  // namespace Engine
