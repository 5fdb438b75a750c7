#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/audio_listener.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace Engine {

namespace {

// How fast a drifting cursor is pulled back to the game's clock: the drift in seconds over
// this many seconds is the rate trim, bounded so the pitch never wavers audibly.
constexpr double CatchUpSeconds = 0.5;
// At pitch 1 the trim reaches this bound at 0.01 s of drift (0.01 / 0.5 = 0.02); a larger drift
// shrinks by about 0.02 s per second played.
constexpr double MaxRateTrim = 0.02;
// Longer headless clips are refused rather than allocated: no game sound lasts this long.
constexpr float MaxProvidedSeconds = 600;

// A muffle of 1 closes the low-pass to this; 0 leaves it open.
constexpr float MuffledHz = 600;
constexpr float OpenHz = 16000;

float SoftLimit(float x, float knee, float ceiling) {
    if (!std::isfinite(x)) return 0;
    const float magnitude = std::abs(x);
    if (magnitude <= knee) return x;
    if (knee >= ceiling) return std::copysign(ceiling, x);
    // tanh keeps the slope 1 at the knee and approaches the ceiling without reaching it.
    const float headroom = ceiling - knee;
    return std::copysign(knee + headroom * std::tanh((magnitude - knee) / headroom), x);
}

}  // namespace

struct AudioMixer::Samples {
    std::shared_ptr<const AudioClip> clip;  // keeps the clip's own samples alive
    std::vector<float> provided;            // or the provider's
    // Views either the clip's samples or `provided`; a copied Samples would still view the buffer
    // of the one it was copied from.
    std::span<const float> data;            // interleaved
    int channels = 1;
    int rate = 48000;
    int64_t frames = 0;

    double Seconds() const { return double(frames) / rate; }
};

struct AudioMixer::Voice {
    enum class State {
        Playing,    // heard this frame
        Finishing,  // no longer listed but near its end: plays out
        Fading,     // no longer listed: ramps to silence
    };

    Ref<AudioSource> source;
    std::shared_ptr<const AudioClip> clip;
    std::shared_ptr<const Samples> samples;
    bool oneShot = false;
    bool loop = false;
    State state = State::Playing;
    bool heard = true;  // paired with a listed voice this frame
    double cursor = 0;  // sample frames into the clip
    double step = 1;    // sample frames per output frame
    float gain[2] = {0, 0};
    float targetGain[2] = {0, 0};
    float muffle = 0;
    float lowpass[2][2] = {{0, 0}, {0, 0}};  // per side, the two poles' outputs

    double Seconds() const { return cursor / samples->rate; }
    bool Ended() const { return !loop && cursor >= double(samples->frames); }
    bool Silent() const { return gain[0] == 0 && gain[1] == 0; }
};

// A candidate match: indices into the wanted list and _voices, good only within one Pair call.
struct AudioMixer::Pairing {
    double drift;  // |game time - cursor time|, seconds
    int wanted;
    int voice;
};

ListenerPose ListenerPose::Of(const AudioListener* listener) {
    if (!listener) return {};
    const Transform& transform = listener->GetTransform();
    return {.position = transform.Position(), .right = transform.Right()};
}

AudioMixer::AudioMixer(AudioMixerSettings settings, AudioSampleProvider provider)
    : _settings(settings), _provider(std::move(provider)) {
    _settings.sampleRate = std::max(_settings.sampleRate, 1);
    const float rampFrames = std::max(_settings.rampSeconds * float(_settings.sampleRate), 1.0f);
    _gainStep = 1 / rampFrames;
    _settings.ceiling = std::clamp(_settings.ceiling, 0.01f, 1.0f);
    const float releaseFrames =
        std::max(_settings.busReleaseSeconds * float(_settings.sampleRate), 1.0f);
    _busRelease = 1 - std::exp(-1 / releaseFrames);
}

// Defined here because the header only declares Samples, Voice and Pairing, and destroying the
// vectors needs the full types.
AudioMixer::~AudioMixer() = default;

int AudioMixer::VoiceCount() const {
    return int(_voices.size());
}

// A clip with its own samples gets a new view per call, without copying; provider sounds are
// cached by name. Null means the clip stays silent.
std::shared_ptr<const AudioMixer::Samples> AudioMixer::SamplesOf(const AudioClip& clip) {
    if (!clip.samples.empty()) {
        auto samples = std::make_shared<Samples>();
        samples->channels = std::max(clip.channels, 1);
        samples->rate = std::max(clip.sampleRate, 1);
        samples->data = clip.samples;
        // The division drops an incomplete last frame: 7 stereo samples make 3 frames.
        samples->frames = int64_t(clip.samples.size()) / samples->channels;
        return samples;
    }
    if (auto found = _provided.find(clip.name); found != _provided.end()) return found->second;

    std::shared_ptr<Samples> samples;
    // Negated so that a NaN length is refused too.
    if (!(clip.length <= MaxProvidedSeconds)) {
        Log::Warning("clip '{}' is {} s long, over the {} s a made sound may last; it stays silent",
                     clip.name, clip.length, MaxProvidedSeconds);
    } else if (_provider) {
        samples = std::make_shared<Samples>();
        samples->rate = _settings.sampleRate;
        samples->provided = _provider(clip.name, clip.length, samples->rate);
        const auto expected = size_t(std::lround(double(clip.length) * samples->rate));
        if (samples->provided.size() != expected) {
            Log::Warning(
                "the sound of clip '{}' has {} samples instead of {}; fitted to its length",
                clip.name, samples->provided.size(), expected);
            // `frames` is set to the expected count, so the buffer must hold exactly that many: a
            // short one is padded with silence, a long one cut.
            samples->provided.resize(expected, 0.0f);
        }
        // Taken after the resize, which may move the buffer.
        samples->data = samples->provided;
        samples->frames = int64_t(expected);
    } else {
        Log::Warning("clip '{}' has no samples and no sound is made for it; it stays silent",
                     clip.name);
    }
    // Null is stored as well, so a refused name neither warns nor asks the provider again.
    _provided.emplace(clip.name, samples);
    return samples;
}

void AudioMixer::SetVoices(std::span<const AudibleVoice> voices, const ListenerPose& listener) {
    // Must come first: it fills _voiceOfWanted and the `heard` flags that the steps below read.
    Pair(voices);
    for (size_t i = 0; i < voices.size(); ++i) {
        const AudibleVoice& wanted = voices[i];
        int index = _voiceOfWanted[i];
        if (index < 0) {
            if (!wanted.clip) continue;
            std::shared_ptr<const Samples> samples = SamplesOf(*wanted.clip);
            // Every stored voice thus has at least one frame, and Pair and Aim can divide by a
            // loop's length.
            if (!samples || samples->frames == 0) continue;
            Voice voice{.source = wanted.source,
                        .clip = wanted.clip,
                        .samples = std::move(samples),
                        .oneShot = wanted.oneShot};
            // 0.5 s into a 44100 Hz clip is frame 22050; times outside the clip go to its nearer
            // end.
            voice.cursor = std::clamp(double(wanted.time) * voice.samples->rate, 0.0,
                                      double(voice.samples->frames));
            // `heard` is true by default, so the last loop leaves a new voice alone.
            _voices.push_back(std::move(voice));
            index = int(_voices.size()) - 1;
            _voiceOfWanted[i] = index;
        }
        // Looked up by index after the push_back, which may have moved the voices.
        Voice& voice = _voices[size_t(index)];
        AudioSource* source = wanted.source.Get();
        // Read again on each call, so a change on the source takes effect; one-shots and voices
        // whose source is gone do not loop.
        voice.loop = !wanted.oneShot && source && source->Loop();
        Aim(voice, wanted, listener);
    }
    // The rest were not heard this frame.
    for (Voice& voice : _voices) {
        if (voice.state != Voice::State::Playing || voice.heard) continue;
        // With a threshold of 0.25 s, a 2 s clip at 1.9 s plays out with its last gains and step,
        // while one at 1.0 s fades.
        const bool nearEnd =
            !voice.loop && voice.samples->Seconds() - voice.Seconds() < _settings.seekThreshold;
        voice.state = nearEnd ? Voice::State::Finishing : Voice::State::Fading;
        if (voice.state == Voice::State::Fading) voice.targetGain[0] = voice.targetGain[1] = 0;
    }
}

// Pairs each wanted voice with the playing voice of the same source, clip and kind whose
// cursor is nearest to the wanted time, nearest pairs first, so two overlapping one-shots of
// one clip keep their own cursors. A pair further apart than the seek threshold is no pair:
// the wanted voice starts afresh and the old one fades.
void AudioMixer::Pair(std::span<const AudibleVoice> voices) {
    _pairings.clear();
    for (Voice& voice : _voices) voice.heard = false;
    for (size_t w = 0; w < voices.size(); ++w) {
        const AudibleVoice& wanted = voices[w];
        for (size_t v = 0; v < _voices.size(); ++v) {
            const Voice& voice = _voices[v];
            if (voice.state != Voice::State::Playing || voice.clip != wanted.clip ||
                voice.oneShot != wanted.oneShot || !(voice.source == wanted.source))
                continue;
            double drift = std::abs(double(wanted.time) - voice.Seconds());
            if (voice.loop) {
                const double length = voice.samples->Seconds();
                // Distance round the loop: in a 4 s clip, wanted time 3.9 and cursor 0.1 differ by
                // 3.8, but only by 0.2 across the seam.
                drift = std::fmod(drift, length);
                drift = std::min(drift, length - drift);
            }
            if (drift <= _settings.seekThreshold) _pairings.push_back({drift, int(w), int(v)});
        }
    }
    // Equal drifts are ordered by index, so the result does not depend on how the sort treats
    // ties.
    std::sort(_pairings.begin(), _pairings.end(), [](const Pairing& a, const Pairing& b) {
        return a.drift != b.drift
                   ? a.drift < b.drift
                   : (a.wanted != b.wanted ? a.wanted < b.wanted : a.voice < b.voice);
    });
    _voiceOfWanted.assign(voices.size(), -1);
    for (const Pairing& pairing : _pairings) {
        Voice& voice = _voices[size_t(pairing.voice)];
        // Each wanted voice and each playing voice is used once; `heard` doubles as the taken
        // mark.
        if (_voiceOfWanted[size_t(pairing.wanted)] >= 0 || voice.heard) continue;
        voice.heard = true;
        _voiceOfWanted[size_t(pairing.wanted)] = pairing.voice;
    }
}

void AudioMixer::Aim(Voice& voice, const AudibleVoice& wanted, const ListenerPose& listener) const {
    // Signed drift of the cursor behind the game's clock, the short way round a loop.
    double drift = double(wanted.time) - voice.Seconds();
    if (voice.loop) {
        const double length = voice.samples->Seconds();
        drift = std::remainder(drift, length);
    }
    const double trim = std::clamp(drift / CatchUpSeconds, -MaxRateTrim, MaxRateTrim);
    const double pitch = std::clamp(double(wanted.pitch), 0.0, 3.0);
    voice.step = double(voice.samples->rate) / _settings.sampleRate * pitch * (1 + trim);

    float pan = 0;  // -1 left .. 1 right
    const Vector3 toVoice = wanted.position - listener.position;
    const float distance = glm::length(toVoice);
    if (distance > Math::Epsilon) pan = glm::dot(toVoice / distance, listener.right);
    pan = std::clamp(pan * std::clamp(wanted.spatialBlend, 0.0f, 1.0f), -1.0f, 1.0f);
    const float angle = (pan + 1) * std::numbers::pi_v<float> / 4;
    const float gain = std::max(wanted.gain, 0.0f);
    voice.muffle = std::clamp(wanted.muffle, 0.0f, 1.0f);
    voice.targetGain[0] = gain * std::numbers::sqrt2_v<float> * std::cos(angle);
    voice.targetGain[1] = gain * std::numbers::sqrt2_v<float> * std::sin(angle);
}

void AudioMixer::Render(std::span<float> interleavedStereo) {
    std::fill(interleavedStereo.begin(), interleavedStereo.end(), 0.0f);
    const std::span<float> out = interleavedStereo.first(interleavedStereo.size() / 2 * 2);
    for (Voice& voice : _voices) RenderVoice(voice, out);
    std::erase_if(_voices, [](const Voice& voice) {
        return (voice.state == Voice::State::Fading && voice.Silent()) ||
               (voice.state == Voice::State::Finishing && voice.Ended());
    });
    if (_settings.busThreshold > 0) {
        const float threshold = _settings.busThreshold;
        for (size_t i = 0; i + 1 < out.size(); i += 2) {
            _busGain += (1 - _busGain) * _busRelease;
            const float peak = std::max(std::abs(out[i]), std::abs(out[i + 1])) * _busGain;
            if (peak > threshold) _busGain *= threshold / peak;
            out[i] *= _busGain;
            out[i + 1] *= _busGain;
        }
    }
    const float knee = _settings.limiterKnee * _settings.ceiling;
    for (float& sample : out) sample = SoftLimit(sample, knee, _settings.ceiling);
}

void AudioMixer::RenderVoice(Voice& voice, std::span<float> out) const {
    static constexpr float Silence[2] = {0, 0};
    const Samples& samples = *voice.samples;
    const float* data = samples.data.data();
    const int64_t frames = samples.frames;
    const int64_t channels = samples.channels;
    const int64_t right = channels > 1 ? 1 : 0;
    const auto length = double(frames);
    // Open (1) passes the samples as they are, and the poles follow them so that closing
    // again starts from where the sound is.
    const float hz = OpenHz * std::pow(MuffledHz / OpenHz, voice.muffle);
    const float pole =
        voice.muffle > 0
            ? 1 - std::exp(-2 * std::numbers::pi_v<float> * hz / float(_settings.sampleRate))
            : 1;
    auto dull = [&](float x, float(&poles)[2]) {
        if (pole >= 1) return poles[0] = poles[1] = x;
        poles[0] += pole * (x - poles[0]);
        poles[1] += pole * (poles[0] - poles[1]);
        return poles[1];
    };
    for (size_t i = 0; i + 1 < out.size(); i += 2) {
        if (voice.Ended()) {
            // Silence from here on: no ramp is heard.
            voice.gain[0] = voice.targetGain[0];
            voice.gain[1] = voice.targetGain[1];
            return;
        }
        for (int side = 0; side < 2; ++side) {
            voice.gain[side] +=
                std::clamp(voice.targetGain[side] - voice.gain[side], -_gainStep, _gainStep);
        }
        const auto frame = int64_t(voice.cursor);
        const auto fraction = float(voice.cursor - double(frame));
        const float* here = data + frame * channels;
        const float* next = frame + 1 < frames ? here + channels : (voice.loop ? data : Silence);
        const float left = dull(here[0] + (next[0] - here[0]) * fraction, voice.lowpass[0]);
        const float other =
            right ? dull(here[right] + (next[right] - here[right]) * fraction, voice.lowpass[1])
                  : left;
        out[i] += left * voice.gain[0];
        out[i + 1] += other * voice.gain[1];
        voice.cursor += voice.step;
        if (voice.loop && voice.cursor >= length) voice.cursor = std::fmod(voice.cursor, length);
    }
}

}  // namespace Engine
