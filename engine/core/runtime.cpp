/*
 * Owns the clocks, scenes, lifecycle and services of a run and advances them frame by frame. Step
 * picks the elapsed time, StepBy updates the clocks and walks the FrameStage values in order, and
 * RunStage sends each stage to the lifecycle, the scene manager or the one service registered for
 * it. Stages of the fixed-step group repeat inside RunFixedSteps as often as the accumulated time
 * allows. Runtimes can nest: each remembers the previous current one and restores it on
 * destruction.
 */
#include "engine/core/runtime.h"

#include <algorithm>

#include "engine/core/assert.h"
#include "engine/core/lifecycle.h"
#include "engine/core/scene.h"

namespace Engine {
namespace {
Runtime* g_current = nullptr;
}

Runtime::Runtime(RuntimeSettings settings)
    : _settings(settings),
      _random(settings.seed),
      _wallClock([] { return std::chrono::system_clock::now(); }),
      _previous(g_current) {
    _clocks.fixedDeltaTime = settings.fixedDeltaTime;
    // Set before the lifecycle and scene manager are made, so Runtime::Current already answers
    // during their construction.
    g_current = this;
    _lifecycle = std::make_unique<Lifecycle>();
    _scenes = std::make_unique<SceneManager>();
}

Runtime::~Runtime() {
    _shuttingDown = true;
    _scenes->DestroyEverything();
    // Carries out destroy requests still queued, including those made by handlers during
    // DestroyEverything, while the services still exist.
    _lifecycle->FlushDestroyQueue();
    // Services go in reverse order of their making; scenes went first so components could
    // still reach them while being destroyed.
    _stageServices.fill(nullptr);
    while (!_services.empty()) _services.pop_back();
    _scenes.reset();
    _lifecycle.reset();
    g_current = _previous;
}

Runtime& Runtime::Current() {
    SHADEHOLD_ASSERT(g_current, "no runtime is alive");
    return *g_current;
}

bool Runtime::HasCurrent() {
    return g_current != nullptr;
}

void Runtime::Step() {
    if (_settings.headless) {
        StepBy(_settings.frameTime);
        return;
    }
    auto now = std::chrono::steady_clock::now();
    // The first real-time step has no earlier time point to measure from, so it uses the
    // configured frame time.
    float elapsed = _realClockStarted ? std::chrono::duration<float>(now - _lastRealStep).count()
                                      : _settings.frameTime;
    _lastRealStep = now;
    _realClockStarted = true;
    StepBy(elapsed);
}

void Runtime::RunFrames(int count) {
    for (int i = 0; i < count; ++i) Step();
}

void Runtime::RunFor(float seconds) {
    // Measured in unscaled time, so timeScale does not affect the number of frames. The small
    // tolerance avoids an extra frame when the summed steps fall just short of the end.
    double end = _clocks.unscaledTime + double(seconds) - 1e-9;
    while (_clocks.unscaledTime < end) Step();
}

void Runtime::StepBy(float deltaSeconds) {
    // With a maximum of 0.1, a delta of 0.5 and a timeScale of 0.5, unscaledTime grows by 0.1,
    // time by 0.05 and realTime by the full 0.5.
    float unscaled = std::clamp(deltaSeconds, 0.0f, _settings.maximumDeltaTime);
    _clocks.frameCount += 1;
    _clocks.unscaledDeltaTime = unscaled;
    _clocks.deltaTime = unscaled * _clocks.timeScale;
    _clocks.time += _clocks.deltaTime;
    _clocks.unscaledTime += unscaled;
    _clocks.realTime += std::max(0.0f, deltaSeconds);

    // The enumeration is the frame order; the fixed-step group runs as one unit.
    for (int i = 0; i < FrameStageCount; ++i) {
        auto stage = FrameStage(i);
        if (!IsFixedStepStage(stage)) {
            RunStage(stage);
        } else if (stage == FrameStage::PhysicsStep) {
            // PhysicsStep stands for the whole group; the group's other stages match neither
            // branch and are skipped by this loop.
            RunFixedSteps();
        }
    }
}

void Runtime::RunFixedSteps() {
    // The remainder carries over to the next frame: with a fixed step of 0.02, a delta of 0.05
    // runs two steps and leaves 0.01. A timeScale of 0 adds nothing, so physics stands still.
    _physicsAccumulator += _clocks.deltaTime;
    // Read once, so a change to fixedDeltaTime made during a step applies from the next frame.
    const double step = _clocks.fixedDeltaTime;
    // The tolerance lets a step run when rounding leaves the sum slightly short; the accumulator
    // may then end just below zero.
    while (_physicsAccumulator >= step - 1e-7) {
        _physicsAccumulator -= step;
        _clocks.fixedTime += step;
        _clocks.inFixedStep = true;
        for (int i = int(FrameStage::PhysicsStep); i <= int(FrameStage::AfterSimulate); ++i) {
            RunStage(FrameStage(i));
        }
        _clocks.inFixedStep = false;
    }
}

void Runtime::RunStage(FrameStage stage) {
    switch (stage) {
        case FrameStage::Start:
            _lifecycle->RunStarts();
            return;
        case FrameStage::PhysicsStep:
            _lifecycle->DispatchPhysicsStep();
            return;
        case FrameStage::Update:
            _lifecycle->DispatchUpdate();
            return;
        case FrameStage::LateUpdate:
            _lifecycle->DispatchLateUpdate();
            return;
        case FrameStage::DestroyFlush:
            _lifecycle->FlushDestroyQueue();
            return;
        case FrameStage::SceneLoad:
            _scenes->ProcessPendingLoad();
            return;
        default:
            // A stage that no service has claimed does nothing.
            if (Service* service = _stageServices[size_t(stage)]) service->RunStage(stage);
            return;
    }
}

void Runtime::AddService(const std::type_info& type, std::unique_ptr<Service> service) {
    const FrameStages stages = service->Stages();
    for (int i = 0; i < FrameStageCount; ++i) {
        if (!stages.Contains(FrameStage(i))) continue;
        SHADEHOLD_ASSERT(!IsRuntimeStage(FrameStage(i)), "a service cannot take a runtime stage");
        SHADEHOLD_ASSERT(_stageServices[size_t(i)] == nullptr,
                         "a frame stage belongs to one service only");
    }
    // Filled in only after every requested stage has passed the checks above. The table holds
    // plain pointers; _services owns the object, whose address stays the same when the unique_ptr
    // is moved.
    for (int i = 0; i < FrameStageCount; ++i) {
        if (stages.Contains(FrameStage(i))) _stageServices[size_t(i)] = service.get();
    }
    // The size before push_back is the index the service is about to get, so these two lines must
    // keep their order.
    _serviceIndex.emplace(std::type_index(type), _services.size());
    _services.push_back(std::move(service));
}

int Runtime::LiveComponentCount() const {
    return _lifecycle->LiveCount();
}

std::string_view FrameStageName(FrameStage stage) {
    switch (stage) {
        case FrameStage::ReadInput:
            return "ReadInput";
        case FrameStage::RoutePointers:
            return "RoutePointers";
        case FrameStage::Start:
            return "Start";
        case FrameStage::Navigation:
            return "Navigation";
        case FrameStage::PhysicsStep:
            return "PhysicsStep";
        case FrameStage::Simulate:
            return "Simulate";
        case FrameStage::AfterSimulate:
            return "AfterSimulate";
        case FrameStage::Update:
            return "Update";
        case FrameStage::Sequences:
            return "Sequences";
        case FrameStage::Tweens:
            return "Tweens";
        case FrameStage::DelayedCalls:
            return "DelayedCalls";
        case FrameStage::Animation:
            return "Animation";
        case FrameStage::Particles:
            return "Particles";
        case FrameStage::LateUpdate:
            return "LateUpdate";
        case FrameStage::Audio:
            return "Audio";
        case FrameStage::EndOfFrame:
            return "EndOfFrame";
        case FrameStage::Render:
            return "Render";
        case FrameStage::DestroyFlush:
            return "DestroyFlush";
        case FrameStage::SceneLoad:
            return "SceneLoad";
    }
    // Reached only by a value that matches no case, such as an out-of-range cast.
    return "?";
}

}  // namespace Engine
