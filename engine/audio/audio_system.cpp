/*
 * Keeps the lists of live sources and enabled listeners, and once per Audio stage turns them into
 * the list of voices to be mixed. Both lists hold raw pointers, so whatever is passed to Add must
 * be passed to Remove before it dies. Sources advance before voices are gathered, so each gathered
 * time is the position after this stage's step. List order matters: it decides which listener is
 * heard and how the voices are sorted.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace Engine {

void AudioSystem::SetVolume(float volume) {
    // NaN would pass through clamp unchanged, so a non-finite value is dropped and the last volume
    // stays.
    if (std::isfinite(volume)) _volume = std::clamp(volume, 0.0f, 1.0f);
}

namespace {

// A listener whose object (or an object above it) goes at the end of the frame: a level being
// left already has the lobby's ear back on.
bool Leaving(const AudioListener& listener) {
    for (const Transform* at = &listener.GetTransform(); at; at = at->Parent()) {
        if (at->GetGameObject().IsDestroyRequested()) return true;
    }
    return false;
}

}  // namespace

AudioListener* AudioSystem::ActiveListener() const {
    for (AudioListener* listener : _listeners) {
        if (!Leaving(*listener)) return listener;
    }
    // When every listener is leaving, the first is still heard, so the last frame does not fall
    // silent.
    return _listeners.empty() ? nullptr : _listeners.front();
}

void AudioSystem::ReportListeners() {
    // Checked where sound is made: a second ear that is on only for part of a frame (a level's
    // camera before the launcher switches the lobby's off) is not reported.
    const auto staying = std::count_if(_listeners.begin(), _listeners.end(),
                                       [](const AudioListener* l) { return !Leaving(*l); });
    if (staying <= 1) {
        // Re-arms the warning, so a later overlap is reported again.
        _reportedListeners = false;
        return;
    }
    if (_reportedListeners) return;
    _reportedListeners = true;
    Log::Warning("{} audio listeners are enabled; only the one on '{}' is heard", staying,
                 ActiveListener()->GetGameObject().Name());
}

float AudioSystem::Attenuation(const AudioSource& source, float distance) {
    const float near = source.MinDistance();
    const float far = source.MaxDistance();
    // With near 1 and far 5, a distance of 3 gives 1 - 2/4 = 0.5. Far must exceed near, or this
    // divides by zero.
    if (source.Rolloff() == AudioRolloff::Linear)
        return std::clamp(1.0f - (distance - near) / (far - near), 0.0f, 1.0f);
    // With near 1 and far 500, 4 m gives 0.25, and anything past 500 m stays at 0.002.
    return near / std::clamp(distance, near, far);
}

void AudioSystem::RunStage(FrameStage) {
    // Cleared before the pause check, so pausing leaves an empty list, not the previous stage's
    // voices.
    _audible.clear();
    ReportListeners();
    if (_paused) return;
    const float deltaTime = _runtime.GetClocks().unscaledDeltaTime;
    for (AudioSource* source : _sources) source->Advance(deltaTime);
    Gather();
}

void AudioSystem::Gather() {
    const AudioListener* listener = ActiveListener();
    // The sources have already advanced, so at zero volume or without a listener their positions
    // still move on.
    if (!listener || _volume <= 0) return;
    const Vector3 ear = listener->GetTransform().Position();
    for (AudioSource* source : _sources) {
        if (source->Mute() || source->IsPaused() || IsGroupMuted(source->Group())) continue;
        const Vector3 position = source->GetTransform().Position();
        const float blend = source->SpatialBlend();
        // A blend of 0.5 with an attenuation of 0.25 gives 0.5 + 0.125 = 0.625.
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
                                .muffle = source->Muffle(),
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
    // Drops the source's voices at once, so Audible() does not list them until the next stage.
    std::erase_if(_audible, [&](const AudibleVoice& voice) { return voice.source == &source; });
}

void AudioSystem::Add(AudioListener& listener) {
    _listeners.push_back(&listener);
}

void AudioSystem::Remove(AudioListener& listener) {
    std::erase(_listeners, &listener);
}

}  // namespace Engine
