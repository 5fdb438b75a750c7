#pragma once
// The social SDK: initialise with a completion callback, and the app activation it counts.
// The game calls the SocialService of the current runtime; its back end does the work. The
// desktop back end has nothing to talk to: it initialises at once and writes what it is asked
// to do to the debug log; the recording one (the default) counts the calls for tests.

#include <functional>
#include <memory>

#include "engine/core/service.h"

namespace Engine {

class Runtime;

class SocialBackend {
public:
    virtual ~SocialBackend() = default;
    virtual bool IsInitialized() const = 0;
    virtual void Initialize(std::function<void()> done) = 0;
    virtual void ActivateApp() = 0;
};

class RecordingSocial final : public SocialBackend {
public:
    bool IsInitialized() const override { return _initialized; }
    // Initialises at once, like the desktop back end.
    void Initialize(std::function<void()> done) override;
    void ActivateApp() override { ++activations; }

    int initializations = 0;
    int activations = 0;

private:
    bool _initialized = false;
};

class DesktopSocial final : public SocialBackend {
public:
    bool IsInitialized() const override { return _initialized; }
    void Initialize(std::function<void()> done) override;
    void ActivateApp() override;

private:
    bool _initialized = false;
};

class SocialService final : public Service {
public:
    explicit SocialService(Runtime&) : _backend(std::make_unique<RecordingSocial>()) {}

    // Null puts a fresh recording back end in place.
    void SetBackend(std::unique_ptr<SocialBackend> backend);
    SocialBackend& Backend() const { return *_backend; }
    RecordingSocial* Recording() const { return dynamic_cast<RecordingSocial*>(_backend.get()); }

private:
    std::unique_ptr<SocialBackend> _backend;
};

}  // namespace Engine
