#pragma once
// The game's sound as the speakers get it: each frame's audible voices, heard from the audio
// system's listener, mixed with the game's made sounds, loud moments ducked and every sample
// kept under the ceiling. The window feeds its sound card from it and record-audio writes it
// to a file, so both hear the one mix.

#include <span>

#include "engine/audio/mixer.h"

namespace Engine {
class AudioSystem;
}

namespace Shadehold::Content {

// No sample of the mix reaches this: a little under full scale, so a phone's converter never
// clips a round start or a catch.
inline constexpr float MixCeiling = 0.93f;
// Peaks above this duck the whole mix for a moment.
inline constexpr float MixDuckThreshold = 0.7f;
inline constexpr int MixSampleRate = 48000;

class GameMix {
public:
    explicit GameMix(int sampleRate = MixSampleRate);

    int SampleRate() const { return _mixer.SampleRate(); }
    // What the last Audio stage of `audio` made audible; the next Render follows it.
    void Follow(const Engine::AudioSystem& audio);
    // The next frames, interleaved stereo.
    void Render(std::span<float> interleavedStereo) { _mixer.Render(interleavedStereo); }
    Engine::AudioMixer& Mixer() { return _mixer; }

private:
    Engine::AudioMixer _mixer;
};

}  // namespace Shadehold::Content
