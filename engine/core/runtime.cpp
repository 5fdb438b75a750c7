#include "engine/core/runtime.h"

#include <algorithm>

#include "engine/core/assert.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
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
    g_current = this;
    _scenes = std::make_unique<SceneManager>();
}

Runtime::~Runtime() {
    _shuttingDown = true;
    _scenes->DestroyEverything();
    FlushDestroyQueue();
    // Services go in reverse order of their making; scenes went first so components could
    // still reach them while being destroyed.
    while (!_services.empty()) _services.pop_back();
    _scenes.reset();
    g_current = _previous;
}

Runtime& Runtime::Current() {
    SHADEHOLD_ASSERT(g_current, "no runtime is alive");
    return *g_current;
}

bool Runtime::HasCurrent() { return g_current != nullptr; }

void Runtime::Step() {
    if (_settings.headless) {
        StepBy(_settings.frameTime);
        return;
    }
    auto now = std::chrono::steady_clock::now();
    float elapsed = _realClockStarted
                        ? std::chrono::duration<float>(now - _lastRealStep).count()
                        : _settings.frameTime;
    _lastRealStep = now;
    _realClockStarted = true;
    StepBy(elapsed);
}

void Runtime::RunFrames(int count) {
    for (int i = 0; i < count; ++i) Step();
}

void Runtime::RunFor(float seconds) {
    double end = _clocks.unscaledTime + double(seconds) - 1e-9;
    while (_clocks.unscaledTime < end) Step();
}

void Runtime::StepBy(float deltaSeconds) {
    float unscaled = std::clamp(deltaSeconds, 0.0f, _settings.maximumDeltaTime);
    _clocks.frameCount += 1;
    _clocks.unscaledDeltaTime = unscaled;
    _clocks.deltaTime = unscaled * _clocks.timeScale;
    _clocks.time += _clocks.deltaTime;
    _clocks.unscaledTime += unscaled;
    _clocks.realTime += std::max(0.0f, deltaSeconds);

    RunServices(FramePhase::Input);
    RunStarts();

    _physicsAccumulator += _clocks.deltaTime;
    const double step = _clocks.fixedDeltaTime;
    while (_physicsAccumulator >= step - 1e-7) {
        _physicsAccumulator -= step;
        _clocks.fixedTime += step;
        _clocks.inFixedStep = true;
        DispatchLive([](Component& c) { c.OnPhysicsStep(); });
        for (size_t i = 0; i < _services.size(); ++i) _services[i]->PhysicsStep(float(step));
        for (size_t i = 0; i < _services.size(); ++i) _services[i]->AfterPhysicsStep();
        _clocks.inFixedStep = false;
    }

    DispatchLive([](Component& c) { c.OnUpdate(); });
    RunServices(FramePhase::AfterUpdate);
    RunServices(FramePhase::Tweens);
    DispatchLive([](Component& c) { c.OnLateUpdate(); });
    RunServices(FramePhase::EndOfFrame);
    FlushDestroyQueue();
    _scenes->ProcessPendingLoad();
}

void Runtime::RunServices(FramePhase phase) {
    // Index loop: a service may make another service while it runs.
    for (size_t i = 0; i < _services.size(); ++i) _services[i]->RunPhase(phase);
}

void Runtime::RunStarts() {
    for (size_t i = 0; i < _pendingStart.size(); ++i) {
        Component* c = _pendingStart[i].Get();
        if (!c) continue;
        c->_startQueued = false;
        if (c->_live && !c->_started) {
            c->_started = true;
            c->OnStart();
        }
    }
    _pendingStart.clear();
}

template <class Call>
void Runtime::DispatchLive(Call&& call) {
    if (_dispatchDepth == 0) CompactLive();
    ++_dispatchDepth;
    // Components that become live during the loop wait for the next frame.
    const size_t end = _live.size();
    for (size_t i = 0; i < end; ++i) {
        Component* c = _live[i];
        if (c && c->_started) call(*c);
    }
    --_dispatchDepth;
}

void Runtime::CompactLive() {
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

void Runtime::RegisterLive(Component& component) {
    component._liveIndex = int(_live.size());
    _live.push_back(&component);
    ++_liveCount;
}

void Runtime::UnregisterLive(Component& component) {
    if (component._liveIndex < 0) return;
    _live[size_t(component._liveIndex)] = nullptr;
    component._liveIndex = -1;
    _liveHoles = true;
    --_liveCount;
}

void Runtime::QueueStart(Component& component) {
    component._startQueued = true;
    _pendingStart.emplace_back(component);
}

void Runtime::RequestDestroy(GameObject& object) { _destroyObjects.emplace_back(object); }
void Runtime::RequestDestroy(Component& component) { _destroyComponents.emplace_back(component); }

void Runtime::FlushDestroyQueue() {
    // Handlers may destroy more while the queue is flushed; those go in the same flush.
    while (!_destroyComponents.empty() || !_destroyObjects.empty()) {
        std::vector<Ref<Component>> components = std::move(_destroyComponents);
        _destroyComponents.clear();
        for (const Ref<Component>& ref : components) {
            Component* c = ref.Get();
            if (!c || c->_destroyed) continue;
            c->_destroyed = true;
            c->RefreshLive();
            if (c->_created) c->OnDestroy();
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
            if (GameObject* object = ref.Get()) object->DestroyNow();
        }
    }
    CompactLive();
}

}  // namespace Engine
