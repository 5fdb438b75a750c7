/*
 * Holds the playback state of one sound source: a main voice for the assigned clip and a list of
 * overlapping one-shot voices. Setters bring incoming values into range before storing them. While
 * enabled, the source is registered with the AudioSystem, and Advance moves its voices along their
 * clips. A single pause flag covers the main voice and the one-shots together.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace Engine {
namespace {

float Clamped(float value, float low, float high, float fallback) {
    return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

}  // namespace

AudioSource::AudioSource(AudioSourceDef def) : _def(std::move(def)) {
    SetVolume(_def.volume);
    SetPitch(_def.pitch);
    SetSpatialBlend(_def.spatialBlend);
    SetDistances(_def.minDistance, _def.maxDistance);
    SetMuffle(_def.muffle);
    _main.clip = _def.clip;
}

AudioSource::~AudioSource() = default;

// Swapping the clip leaves the main voice stopped, even if it was playing; one-shots hold their
// own clips and play on.
void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    _def.clip = std::move(clip);
    _main = Voice{.clip = _def.clip};
}

void AudioSource::SetVolume(float volume) {
    _def.volume = Clamped(volume, 0, 1, _def.volume);
}
void AudioSource::SetPitch(float pitch) {
    _def.pitch = Clamped(pitch, 0, 3, _def.pitch);
}
void AudioSource::SetSpatialBlend(float blend) {
    _def.spatialBlend = Clamped(blend, 0, 1, _def.spatialBlend);
}

void AudioSource::SetMuffle(float muffle) {
    _def.muffle = Clamped(muffle, 0, 1, 0);
}

// The minimum is settled first because the maximum's lower bound derives from it: (5, 2) gives 5
// and 5.01.
void AudioSource::SetDistances(float minDistance, float maxDistance) {
    _def.minDistance = Clamped(minDistance, 0.01f, 1e6f, 1);
    _def.maxDistance = Clamped(maxDistance, _def.minDistance + 0.01f, 1e7f, _def.minDistance + 500);
}

bool AudioSource::CanStart(const AudioClip* clip, const char* call) const {
    if (!clip) {
        Log::Warning("audio source on '{}': {} without a clip", GetGameObject().Name(), call);
        return false;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning("audio source on '{}': {} on a disabled source ('{}' stays silent)",
                     GetGameObject().Name(), call, clip->name);
        return false;
    }
    return true;
}

// Restarts the main voice from a new Voice. Clearing the shared pause flag also resumes paused
// one-shots.
void AudioSource::Play() {
    if (!CanStart(_def.clip.get(), "Play")) return;
    _main = Voice{.clip = _def.clip, .playing = true};
    _paused = false;
}

void AudioSource::Stop() {
    _main = Voice{.clip = _def.clip};
    _oneShots.clear();
    _paused = false;
}

void AudioSource::Pause() {
    _paused = true;
}
void AudioSource::UnPause() {
    _paused = false;
}

// Leaves the pause flag alone, so a shot added while paused waits for UnPause or Play; Stop drops
// it.
void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!CanStart(clip.get(), "PlayOneShot")) return;
    _oneShots.push_back(Voice{
        .clip = std::move(clip), .volumeScale = Clamped(volumeScale, 0, 1, 1), .playing = true});
}

bool AudioSource::IsPlaying() const {
    return !_paused && (_main.playing || !_oneShots.empty());
}

void AudioSource::SetTime(float seconds) {
    if (!_main.clip) return;
    // The upper bound is the largest float below the length, so a seek never lands on the clip's
    // end.
    _main.time = Clamped(seconds, 0, std::nextafter(_main.clip->length, 0.0f), 0);
}

bool AudioSource::AdvanceVoice(Voice& voice, float step, bool loop) {
    // A fresh voice spends its first advance without moving, so its opening step isn't skipped.
    if (voice.fresh) {
        voice.fresh = false;
        return true;
    }
    voice.time += step;
    if (voice.time < voice.clip->length) return true;
    if (loop) {
        // Keeps the overshoot so loops stay in time: length 2, time 1.9 and step 0.3 continue at
        // 0.2.
        voice.time = std::fmod(voice.time, voice.clip->length);
        return true;
    }
    voice.time = 0;
    voice.playing = false;
    return false;
}

void AudioSource::Advance(float deltaSeconds) {
    if (_paused) return;
    const float step = deltaSeconds * _def.pitch;
    if (_main.playing) AdvanceVoice(_main, step, _def.loop);
    // One-shots never loop; a false result means finished and erases the shot, which IsPlaying
    // relies on.
    std::erase_if(_oneShots, [&](Voice& shot) { return !AdvanceVoice(shot, step, false); });
}

void AudioSource::OnEnable() {
    Runtime::Current().GetService<AudioSystem>().Add(*this);
    // Runs on every enable, not just the first.
    if (_def.playOnAwake && _def.clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (auto* system = Runtime::Current().FindService<AudioSystem>()) system->Remove(*this);
}

}  // namespace Engine
