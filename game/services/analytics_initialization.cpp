/*
 * Starts the analytics service once: OnEnable launches its dependency check, and OnChecked
 * receives the resulting status.
 */
#include "game/services/analytics_initialization.h"

#include "engine/analytics/analytics.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace Shadehold::Analytics {

void AnalyticsInitialization::OnEnable() {
    if (_started) return;
    // Set before the check is answered, so enabling again meanwhile does not start a second one.
    _started = true;
    Engine::Ref<AnalyticsInitialization> self(this);
    Engine::Runtime::Current().GetService<Engine::AnalyticsService>().CheckAndFixDependencies(
        *this, [self](int status) {
            // The reference is empty if the component has gone by the time the answer arrives.
            if (AnalyticsInitialization* initialization = self.Get())
                initialization->OnChecked(status);
        });
}

void AnalyticsInitialization::OnChecked(int status) {
    if (status != 0) {
        Engine::Log::Error("Analytics: could not resolve all dependencies: {}", status);
        return;
    }
    Engine::Runtime::Current().GetService<Engine::AnalyticsService>().SetUncaughtExceptionsFatal(
        true);
    _isInitialized = true;
    Engine::Log::Info("Analytics: initialised");
}

}  // namespace Shadehold::Analytics
