#pragma once
// The frame, as one declared list: the runtime runs these stages in exactly this order each
// frame. Stages marked "runtime" are the runtime's own (component callbacks, destruction,
// scene loads); every other stage is run by at most one service that names it. To give a new
// service its place, add its stage here where it belongs in the frame.

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace Engine {

enum class FrameStage : uint8_t {
    ReadInput,      // the platform's queued events become this frame's input state
    RoutePointers,  // pointer events go to the widgets under them
    Start,          // runtime: OnStart of components that became live since the last frame
    Navigation,     // navigation agents advance along their paths
    // The fixed-step group: these three run once per fixed physics step, 0..n times a frame.
    PhysicsStep,    // runtime: OnPhysicsStep
    Simulate,       // the physics world steps and hands out trigger enter / stay / leave
    AfterSimulate,  // sequences waiting for a physics step resume
    Update,         // runtime: OnUpdate
    Sequences,      // timed sequences resume (seconds, frames, predicates)
    Tweens,         // tweens advance
    DelayedCalls,   // delayed calls on components fire
    Animation,      // animators advance and call their animation events
    Particles,      // particle systems emit and age their particles
    LateUpdate,     // runtime: OnLateUpdate
    Audio,          // audio sources advance; the frame's audible voices are gathered
    EndOfFrame,     // sequences waiting for the end of the frame resume
    Render,         // the frame is drawn
    DestroyFlush,   // runtime: objects and components destroyed this frame go
    SceneLoad,      // runtime: a requested scene load runs
};

inline constexpr int FrameStageCount = int(FrameStage::SceneLoad) + 1;

constexpr bool IsFixedStepStage(FrameStage stage) {
    return stage >= FrameStage::PhysicsStep && stage <= FrameStage::AfterSimulate;
}

constexpr bool IsRuntimeStage(FrameStage stage) {
    switch (stage) {
        case FrameStage::Start:
        case FrameStage::PhysicsStep:
        case FrameStage::Update:
        case FrameStage::LateUpdate:
        case FrameStage::DestroyFlush:
        case FrameStage::SceneLoad:
            return true;
        default:
            return false;
    }
}

std::string_view FrameStageName(FrameStage stage);

// A set of stages.
class FrameStages {
public:
    constexpr FrameStages() = default;
    constexpr FrameStages(std::initializer_list<FrameStage> stages) {
        for (FrameStage stage : stages) _bits |= Bit(stage);
    }
    constexpr bool Contains(FrameStage stage) const { return (_bits & Bit(stage)) != 0; }
    constexpr bool Empty() const { return _bits == 0; }

private:
    static constexpr uint32_t Bit(FrameStage stage) { return uint32_t(1) << unsigned(stage); }
    uint32_t _bits = 0;
};

}  // namespace Engine
