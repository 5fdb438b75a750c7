#pragma once
// Starts the social service with the application and sends one app activation at the start
// and on every return to the foreground.

#include "engine/core/component.h"

namespace Shadehold::Analytics {

class SocialSdkStarter final : public Engine::Component {
public:
    void InitSocialSdk();
    // The application's pause state changed (Engine::Application::OnPause).
    void OnApplicationPause(bool paused);

    // The first enable starts it and listens to the application's pause state.
    void OnEnable() override;
    void OnDestroy() override;

private:
    bool _enabledAppTracking = false;
    bool _listening = false;
};

}  // namespace Shadehold::Analytics
