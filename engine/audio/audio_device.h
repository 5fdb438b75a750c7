#pragma once
// The sound output of the desktop game: an SDL audio device at 48 kHz, stereo float, fed
// from the main thread. Each Feed tops the device's queue up to `latencySeconds` of sound
// from the mixer, so the queue stays small and bounded and Feed never waits. When no sound
// card can be opened the device falls back to SDL's "dummy" driver, which plays into the
// void at the real rate; when even that fails, the device stays closed and Feed does
// nothing. Neither case is an error to the game: the driver in use is reported, and
// libasound's step-by-step account of a failed probe stays off stderr.

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class AudioMixer;

struct AudioDeviceSettings {
    int sampleRate = 48000;        // the mixer's rate; SDL converts to the card's
    float latencySeconds = 0.07f;  // sound kept queued ahead of the speaker, > 0
};

class AudioDevice {
public:
    // Opens the default output, or the dummy one when that fails. Never null.
    static std::unique_ptr<AudioDevice> Open(AudioDeviceSettings settings = {});
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool IsOpen() const { return _device != 0; }
    // The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...); empty when closed.
    const std::string& Driver() const { return _driver; }
    int SampleRate() const { return _settings.sampleRate; }
    // At most this many frames are ever queued.
    int CapacityFrames() const { return _capacityFrames; }

    // Renders what the queue lacks from `mixer` and queues it; the frames rendered.
    int Feed(AudioMixer& mixer);
    // Frames waiting to be played.
    int QueuedFrames() const;

private:
    explicit AudioDevice(AudioDeviceSettings settings);
    bool TryOpen();

    AudioDeviceSettings _settings;
    unsigned _device = 0;  // SDL_AudioDeviceID
    bool _subsystemUp = false;
    bool _refusalReported = false;  // once, not every frame
    std::string _driver;
    int _capacityFrames = 0;
    std::vector<float> _scratch;
};

}  // namespace Engine
