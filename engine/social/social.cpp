/*
 * Initialisation completes inside the call, so the callback has already run when Initialize
 * returns.
 */
#include "engine/social/social.h"

#include "engine/core/log.h"

namespace Engine {

void RecordingSocial::Initialize(std::function<void()> done) {
    ++initializations;
    _initialized = true;
    // The flag is set first, so a callback that checks IsInitialized() sees true.
    if (done) done();
}

void DesktopSocial::Initialize(std::function<void()> done) {
    Log::Info("social: initialised (desktop: nothing to connect to)");
    _initialized = true;
    if (done) done();
}

void DesktopSocial::ActivateApp() {
    Log::Info("social: app activation");
}

void SocialService::SetBackend(std::unique_ptr<SocialBackend> backend) {
    // Destroys the previous back end, ending references obtained from Backend().
    _backend = backend ? std::move(backend) : std::make_unique<RecordingSocial>();
}

}  // namespace Engine
