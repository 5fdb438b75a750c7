#pragma once
// Starts the analytics service when the application starts: its dependency check, then (on
// success) the crash reporter reporting uncaught exceptions as fatal. Events sent before or
// without a successful start still go to the service; nothing waits for IsInitialized.

#include "engine/core/component.h"

namespace Shadehold::Analytics {

class AnalyticsInitialization final : public Engine::Component {
public:
    bool IsInitialized() const { return _isInitialized; }

    // The first enable only.
    void OnEnable() override;

private:
    void OnChecked(int status);

    bool _started = false;
    bool _isInitialized = false;
};

}  // namespace Shadehold::Analytics
