#pragma once
// The runtime drives a run: it owns the clocks, the random source, the scenes, the component
// lifecycle and the engine services. Exactly one runtime is current at a time (the one made
// last and still alive); the engine's static views (Time, Random, ...) read it.
//
// One frame runs the stages of FrameStage in their declared order (frame_stage.h): input,
// pointer routing, pending OnStart, navigation, 0..n fixed physics steps (OnPhysicsStep, the
// physics world with its triggers, physics-step sequences), OnUpdate, sequences, tweens,
// delayed calls, animation, particles, OnLateUpdate, audio, end-of-frame sequences, render,
// destroy flush, scene load.
// Each service runs in the stages it names, whatever order the services were made in.

#include <array>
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

class Lifecycle;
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

    // The service of type T, made on first use with T(Runtime&). It joins the frame in the
    // stages it names; a stage already taken by another service is a programmer error.
    template <class T>
    T& GetService() {
        if (T* found = FindService<T>()) return *found;
        auto made = std::make_unique<T>(*this);
        T& service = *made;
        AddService(typeid(T), std::move(made));
        return service;
    }
    template <class T>
    T* FindService() {
        auto found = _serviceIndex.find(std::type_index(typeid(T)));
        return found == _serviceIndex.end() ? nullptr
                                            : static_cast<T*>(_services[found->second].get());
    }
    // The service that runs `stage`, or null (runtime stages and free stages).
    Service* StageService(FrameStage stage) const { return _stageServices[size_t(stage)]; }

    // Core-internal: the component lifecycle (engine/core/lifecycle.h).
    Lifecycle& GetLifecycle() { return *_lifecycle; }
    bool IsShuttingDown() const { return _shuttingDown; }
    int LiveComponentCount() const;

private:
    void AddService(const std::type_info& type, std::unique_ptr<Service> service);
    void RunStage(FrameStage stage);
    void RunFixedSteps();

    RuntimeSettings _settings;
    Clocks _clocks;
    RandomSource _random;
    WallClockFunction _wallClock;
    std::unique_ptr<Lifecycle> _lifecycle;
    std::unique_ptr<SceneManager> _scenes;
    std::vector<std::unique_ptr<Service>> _services;
    std::unordered_map<std::type_index, size_t> _serviceIndex;
    std::array<Service*, FrameStageCount> _stageServices{};
    double _physicsAccumulator = 0;
    std::chrono::steady_clock::time_point _lastRealStep;
    bool _realClockStarted = false;
    bool _shuttingDown = false;
    Runtime* _previous = nullptr;
};

}  // namespace Engine
