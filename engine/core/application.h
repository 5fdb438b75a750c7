#pragma once
// The application's foreground state (Runtime::GetService<Application>()): the platform tells
// it when the game leaves the foreground (window minimised or unfocused, phone app sent to the
// background) and comes back; components that schedule reminders or count app activations
// listen to OnPause.

#include "engine/core/event.h"
#include "engine/core/service.h"

namespace Engine {

class Runtime;

class Application final : public Service {
public:
    explicit Application(Runtime&) {}

    // Raised with true when the game leaves the foreground, false when it comes back; only
    // on a change.
    Event<bool> OnPause;

    bool IsPaused() const { return _paused; }
    void SetPaused(bool paused) {
        if (paused == _paused) return;
        _paused = paused;
        OnPause.Invoke(paused);
    }

private:
    bool _paused = false;
};

}  // namespace Engine
