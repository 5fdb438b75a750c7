/*
 * Runs the same start-up step on the first enable and on each resume, and lets the backend's own
 * state decide between a full initialization and a plain activation. The _listening flag keeps a
 * second enable from adding the pause listener twice. The listener is removed in OnDestroy, so
 * resumes are still handled while the component is disabled.
 */
#include "game/services/social_sdk_starter.h"

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/social/social.h"

namespace Shadehold::Analytics {

void SocialSdkStarter::OnEnable() {
    if (_listening) return;
    _listening = true;
    Engine::Runtime::Current().GetService<Engine::Application>().OnPause.Add(
        this, &SocialSdkStarter::OnApplicationPause);
    InitSocialSdk();
    Engine::Log::Info("Social: tracking transparency status not queried on this platform");
}

void SocialSdkStarter::OnDestroy() {
    // The service is reached through the runtime, so with none current there is nothing to
    // unsubscribe from.
    if (_listening && Engine::Runtime::HasCurrent())
        Engine::Runtime::Current().GetService<Engine::Application>().OnPause.Remove(
            this, &SocialSdkStarter::OnApplicationPause);
}

void SocialSdkStarter::InitSocialSdk() {
    _enabledAppTracking = true;
    Engine::SocialBackend& social =
        Engine::Runtime::Current().GetService<Engine::SocialService>().Backend();
    if (social.IsInitialized()) {
        social.ActivateApp();
        return;
    }
    social.Initialize([] {
        // The callback captures nothing and looks the backend up when it runs, so it does not
        // depend on the local reference above.
        Engine::Runtime::Current().GetService<Engine::SocialService>().Backend().ActivateApp();
    });
}

void SocialSdkStarter::OnApplicationPause(bool paused) {
    if (!paused && _enabledAppTracking) InitSocialSdk();
}

}  // namespace Shadehold::Analytics
