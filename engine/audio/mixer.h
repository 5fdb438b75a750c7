#pragma once
// The software mixer behind the desktop game's sound: it takes each frame's audible voices
// (AudioSystem::Audible()) with the listener's pose and renders interleaved stereo float
// frames at the output rate. It holds no platform code; the audio device pulls from it.
//
// A voice is known by its source, clip and kind (main or one-shot). A voice seen in the previous
// frame continues from its own cursor, so sound stays smooth although the game's clock and the
// rendered sample count never agree exactly: a small drift is absorbed by trimming the
// playback rate by a few percent, a jump beyond `seekThreshold` re-seeks (the old playback
// fades out while the new one fades in). Gains move at most 1 / rampFrames per sample, so a
// gain change, a start or a stop never clicks. 3D voices are panned with an equal-power law
// on the listener's right axis, scaled so that a centred voice has gain 1 on each side (the
// same power as a 2D voice). A muffled voice (heard through a wall) goes through a two-pole
// low-pass that closes from open to a few hundred hertz as its muffle goes from 0 to 1. The sum
// goes through a limiter: a bus gain that drops at once to keep peaks at `busThreshold` and
// recovers over `busReleaseSeconds` (loud moments are ducked, not clipped), then a soft
// clip that keeps |x| below `ceiling`.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/math/math.h"

namespace Engine {

// Mono samples for a clip that has none (headless clips have a length only): exactly
// lround(seconds * sampleRate) samples in -1..1. Called once per clip name, for clips of at
// most ten minutes.
using AudioSampleProvider =
    std::function<std::vector<float>(std::string_view name, float seconds, int sampleRate)>;

struct ListenerPose {
    Vector3 position{0};
    Vector3 right{1, 0, 0};  // unit length

    // The pose of `listener`'s transform; the origin facing +z when null.
    static ListenerPose Of(const AudioListener* listener);
};

struct AudioMixerSettings {
    int sampleRate = 48000;          // output frames per second, > 0
    float rampSeconds = 0.005f;      // a gain of 0 reaches 1 in this long
    float seekThreshold = 0.25f;     // seconds of drift from the game's clock that re-seek
    float limiterKnee = 0.8f;        // the soft clip passes |x| below this share of the ceiling
    float ceiling = 1;               // no sample reaches this, 0..1
    float busThreshold = 0;          // peaks above this are ducked; 0: no ducking
    float busReleaseSeconds = 0.3f;  // a ducked bus comes back to full in about this long
};

class AudioMixer {
public:
    explicit AudioMixer(AudioMixerSettings settings = {}, AudioSampleProvider provider = {});
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int SampleRate() const { return _settings.sampleRate; }

    // This frame's voices; what Render produces next follows them. Voices missing from the
    // list fade out, or play to their end when they were about to end anyway.
    void SetVoices(std::span<const AudibleVoice> voices, const ListenerPose& listener);
    // Fills `interleavedStereo` (left, right, left, ...; an even size) with the next frames.
    void Render(std::span<float> interleavedStereo);

    // Voices being rendered, fading ones included.
    int VoiceCount() const;

private:
    struct Samples;
    struct Voice;
    struct Pairing;

    std::shared_ptr<const Samples> SamplesOf(const AudioClip& clip);
    void Pair(std::span<const AudibleVoice> voices);
    void Aim(Voice& voice, const AudibleVoice& wanted, const ListenerPose& listener) const;
    void RenderVoice(Voice& voice, std::span<float> out) const;

    AudioMixerSettings _settings;
    AudioSampleProvider _provider;
    float _gainStep;  // the largest gain change per output frame
    float _busGain = 1;
    float _busRelease;  // share of the way back to 1 per output frame
    std::vector<Voice> _voices;
    std::vector<Pairing> _pairings;   // reused each frame
    std::vector<int> _voiceOfWanted;  // per wanted voice: its voice index, or -1
    // Provider-made samples by clip name; also remembers names the provider failed on.
    std::unordered_map<std::string, std::shared_ptr<const Samples>> _provided;
};

}  // namespace Engine
