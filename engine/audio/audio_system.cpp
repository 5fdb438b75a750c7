#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace Engine {

void AudioSystem::SetVolume(float volume) {
    if (std::isfinite(volume)) _volume = std::clamp(volume, 0.0f, 1.0f);
}

AudioListener* AudioSystem::ActiveListener() const {
    return _listeners.empty() ? nullptr : _listeners.front();
}

float AudioSystem::Attenuation(const AudioSource& source, float distance) {
    const float near = source.MinDistance();
    const float far = source.MaxDistance();
    if (source.Rolloff() == AudioRolloff::Linear)
        return std::clamp(1.0f - (distance - near) / (far - near), 0.0f, 1.0f);
    return near / std::clamp(distance, near, far);
}

void AudioSystem::RunStage(FrameStage) {
    _audible.clear();
    if (_paused) return;
    const float deltaTime = _runtime.GetClocks().unscaledDeltaTime;
    for (AudioSource* source : _sources) source->Advance(deltaTime);
    Gather();
}

void AudioSystem::Gather() {
    const AudioListener* listener = ActiveListener();
    if (!listener || _volume <= 0) return;
    const Vector3 ear = listener->GetTransform().Position();
    for (AudioSource* source : _sources) {
        if (source->Mute() || source->IsPaused() || IsGroupMuted(source->Group())) continue;
        const Vector3 position = source->GetTransform().Position();
        const float blend = source->SpatialBlend();
        const float distanceFactor =
            blend > 0 ? (1 - blend) + blend * Attenuation(*source, glm::length(position - ear)) : 1;
        const float gain = _volume * source->Volume() * distanceFactor;
        auto add = [&](const AudioSource::Voice& voice, bool oneShot) {
            const float voiceGain = gain * voice.volumeScale;
            if (voiceGain <= 0) return;
            _audible.push_back({.source = source,
                                .clip = voice.clip,
                                .time = voice.time,
                                .pitch = source->Pitch(),
                                .gain = voiceGain,
                                .spatialBlend = blend,
                                .position = position,
                                .oneShot = oneShot});
        };
        if (source->_main.playing) add(source->_main, false);
        for (const AudioSource::Voice& shot : source->_oneShots) add(shot, true);
    }
}

void AudioSystem::Add(AudioSource& source) {
    _sources.push_back(&source);
}

void AudioSystem::Remove(AudioSource& source) {
    std::erase(_sources, &source);
    std::erase_if(_audible, [&](const AudibleVoice& voice) { return voice.source == &source; });
}

void AudioSystem::Add(AudioListener& listener) {
    _listeners.push_back(&listener);
    if (_listeners.size() > 1)
        Log::Warning("{} audio listeners are enabled; only the one on '{}' is heard",
                     _listeners.size(), _listeners.front()->GetGameObject().Name());
}

void AudioSystem::Remove(AudioListener& listener) {
    std::erase(_listeners, &listener);
}

}  // namespace Engine
