/*
 * Enters the listener in the audio system's list while it is enabled, and asks that system which
 * one is heard.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"
#include "engine/core/runtime.h"

namespace Engine {

AudioListener* AudioListener::Active() {
    AudioSystem* system = Runtime::Current().FindService<AudioSystem>();
    return system ? system->ActiveListener() : nullptr;
}

void AudioListener::OnEnable() {
    Runtime::Current().GetService<AudioSystem>().Add(*this);
}

void AudioListener::OnDisable() {
    // With no audio system there is no list to leave.
    if (auto* system = Runtime::Current().FindService<AudioSystem>()) system->Remove(*this);
}

}  // namespace Engine
