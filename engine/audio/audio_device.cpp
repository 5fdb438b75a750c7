#include "engine/audio/audio_device.h"

#include <SDL.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/mixer.h"
#include "engine/core/assert.h"
#include "engine/core/log.h"

namespace Engine {

namespace {

constexpr int Channels = 2;
constexpr int FrameBytes = Channels * int(sizeof(float));
// SDL's own chunk, in frames; the queue holds several.
constexpr Uint16 ChunkFrames = 512;

// On a machine without a sound card libasound narrates every step of SDL's failed probe on
// stderr ("ALSA lib ... cannot find card '0'"), error by error, though nothing is wrong with
// the game. The probe's outcome is reported here (the fallback's warning gives SDL's reason),
// so while the device opens that narration is not repeated; afterwards libasound reports as
// it always does.
void SkipAlsaNarration(const char*, int, const char*, int, const char*, ...) {}

class QuietAlsaProbe {
public:
    QuietAlsaProbe() { snd_lib_error_set_handler(&SkipAlsaNarration); }
    ~QuietAlsaProbe() { snd_lib_error_set_handler(nullptr); }
    QuietAlsaProbe(const QuietAlsaProbe&) = delete;
    QuietAlsaProbe& operator=(const QuietAlsaProbe&) = delete;
};

}  // namespace

AudioDevice::AudioDevice(AudioDeviceSettings settings) : _settings(settings) {
    _settings.sampleRate = std::max(_settings.sampleRate, 1);
    const float latency = std::isfinite(_settings.latencySeconds) && _settings.latencySeconds > 0
                              ? _settings.latencySeconds
                              : AudioDeviceSettings{}.latencySeconds;
    // The defaults, 48000 Hz and 0.07 s, give 3360 frames. The floor of 1 keeps a very small
    // latency from rounding to no queue at all.
    _capacityFrames = std::max(int(std::lround(latency * float(_settings.sampleRate))), 1);
}

std::unique_ptr<AudioDevice> AudioDevice::Open(AudioDeviceSettings settings) {
    const QuietAlsaProbe quiet;
    std::unique_ptr<AudioDevice> device(new AudioDevice(settings));
    if (device->TryOpen()) return device;

    Log::Warning("no sound output could be opened ({}); playing into the dummy driver",
                 SDL_GetError());
    // The driver is chosen when the subsystem starts, so it starts again with the hint set
    // over whatever SDL_AUDIODRIVER says, and the hint is dropped again for later users.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const bool opened = device->TryOpen();
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!opened)
        Log::Error("not even the dummy sound output opened ({}); no sound", SDL_GetError());
    return device;
}

bool AudioDevice::TryOpen() {
    // A first attempt can start the subsystem and still fail at the device. It is taken down here
    // so that the next start can pick another driver.
    if (_subsystemUp) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _subsystemUp = false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    _subsystemUp = true;

    SDL_AudioSpec wanted{};
    wanted.freq = _settings.sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = Channels;
    wanted.samples = ChunkFrames;
    // No changes allowed: SDL converts to whatever the card takes, so the mixer's format holds.
    SDL_AudioSpec obtained{};
    _device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    // `_subsystemUp` stays true on this path, so the retry or the destructor still shuts the
    // subsystem down.
    if (_device == 0) return false;
    const char* driver = SDL_GetCurrentAudioDriver();
    _driver = driver ? driver : "";
    // SDL opens a device paused; without this call the queue would fill and never drain.
    SDL_PauseAudioDevice(_device, 0);
    Log::Info("sound output opened on the '{}' driver at {} Hz", _driver, _settings.sampleRate);
    return true;
}

AudioDevice::~AudioDevice() {
    if (_device != 0) SDL_CloseAudioDevice(_device);
    if (_subsystemUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int AudioDevice::QueuedFrames() const {
    return _device == 0 ? 0 : int(SDL_GetQueuedAudioSize(_device) / FrameBytes);
}

int AudioDevice::Feed(AudioMixer& mixer) {
    SHADEHOLD_ASSERT(mixer.SampleRate() == _settings.sampleRate,
                     "the mixer renders at another rate than the audio device plays");
    if (_device == 0) return 0;
    // With a capacity of 3360 and 2560 frames still queued, 800 frames are rendered, which is 1600
    // floats in stereo.
    const int missing = _capacityFrames - QueuedFrames();
    if (missing <= 0) return 0;
    _scratch.resize(size_t(missing) * Channels);
    mixer.Render(_scratch);
    if (SDL_QueueAudio(_device, _scratch.data(), Uint32(_scratch.size() * sizeof(float))) != 0) {
        if (!_refusalReported) Log::Warning("the sound output refused audio: {}", SDL_GetError());
        _refusalReported = true;
        return 0;
    }
    return missing;
}

}  // namespace Engine
