#pragma once
// The runtime drives a run: it owns the clocks, the random source, the scenes, the frame
// dispatch lists and the engine services. Exactly one runtime is current at a time (the one
// made last and still alive); the engine's static views (Time, Random, ...) read it.
//
// One frame: input → physics steps (OnPhysicsStep, then the services' step and triggers)
// → pending OnStart → OnUpdate → sequences → tweens → OnLateUpdate → end of frame
// (end-of-frame sequences, render) → destroy queue flushed → pending scene load.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/service.h"
#include "engine/core/time.h"

namespace Engine {

class Component;
class GameObject;
class SceneManager;

struct RuntimeSettings {
    uint64_t seed = 1;
    // Headless runs advance every clock by exactly this much per frame.
    float frameTime = 1.0f / 60.0f;
    float fixedDeltaTime = 0.02f;
    // A frame never advances the game more than this (a long stall does not explode physics).
    float maximumDeltaTime = 1.0f / 3.0f;
    // When false, Step() measures real elapsed time instead of using frameTime.
    bool headless = true;
};

class Runtime {
public:
    explicit Runtime(RuntimeSettings settings = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool HasCurrent();

    const RuntimeSettings& Settings() const { return _settings; }

    // Runs one frame of settings.frameTime (headless) or of the measured real time.
    void Step();
    // Runs one frame whose unscaled length is `deltaSeconds`.
    void StepBy(float deltaSeconds);
    void RunFrames(int count);
    // Runs frames until `seconds` of unscaled time have passed.
    void RunFor(float seconds);

    const Clocks& GetClocks() const { return _clocks; }
    Clocks& MutableClocks() { return _clocks; }
    RandomSource& GetRandom() { return _random; }
    SceneManager& Scenes() { return *_scenes; }

    using WallClockFunction = std::function<std::chrono::system_clock::time_point()>;
    const WallClockFunction& WallClock() const { return _wallClock; }
    void SetWallClock(WallClockFunction clock) { _wallClock = std::move(clock); }

    // The service of type T, made on first use with T(Runtime&).
    template <class T>
    T& GetService() {
        auto found = _serviceIndex.find(std::type_index(typeid(T)));
        if (found != _serviceIndex.end()) return static_cast<T&>(*_services[found->second]);
        auto made = std::make_unique<T>(*this);
        T& service = *made;
        _serviceIndex.emplace(std::type_index(typeid(T)), _services.size());
        _services.push_back(std::move(made));
        return service;
    }
    template <class T>
    T* FindService() {
        auto found = _serviceIndex.find(std::type_index(typeid(T)));
        return found == _serviceIndex.end() ? nullptr
                                            : static_cast<T*>(_services[found->second].get());
    }

    // Called by game objects and components; not for game code.
    void RequestDestroy(GameObject& object);
    void RequestDestroy(Component& component);
    void RegisterLive(Component& component);
    void UnregisterLive(Component& component);
    void QueueStart(Component& component);
    void FlushDestroyQueue();
    bool IsShuttingDown() const { return _shuttingDown; }
    int LiveComponentCount() const { return _liveCount; }

private:
    void RunStarts();
    void DispatchPhysicsStep();
    template <class Call>
    void DispatchLive(Call&& call);
    void CompactLive();
    void RunServices(FramePhase phase);

    RuntimeSettings _settings;
    Clocks _clocks;
    RandomSource _random;
    WallClockFunction _wallClock;
    std::unique_ptr<SceneManager> _scenes;
    std::vector<std::unique_ptr<Service>> _services;
    std::unordered_map<std::type_index, size_t> _serviceIndex;

    std::vector<Component*> _live;  // dispatch list; null slots are compacted between loops
    int _liveCount = 0;
    int _dispatchDepth = 0;
    bool _liveHoles = false;
    std::vector<Ref<Component>> _pendingStart;
    std::vector<Ref<GameObject>> _destroyObjects;
    std::vector<Ref<Component>> _destroyComponents;
    double _physicsAccumulator = 0;
    std::chrono::steady_clock::time_point _lastRealStep;
    bool _realClockStarted = false;
    bool _shuttingDown = false;
    Runtime* _previous = nullptr;
};

}  // namespace Engine
