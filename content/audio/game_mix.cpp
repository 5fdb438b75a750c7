/*
 * Configures one mixer to draw its clips from the sound synthesizer, then passes it an audio
 * system's state on each Follow.
 */
#include "content/audio/game_mix.h"

#include "content/audio/sound_synth.h"
#include "engine/audio/audio_system.h"

namespace Shadehold::Content {

GameMix::GameMix(int sampleRate)
    : _mixer({.sampleRate = sampleRate,
              .ceiling = MixCeiling,
              .busThreshold = MixDuckThreshold,
              .busReleaseSeconds = 0.35f},
             SoundSynthProvider()) {}

void GameMix::Follow(const Engine::AudioSystem& audio) {
    // Voices and listener pose are read together, so both describe the same moment of `audio`.
    _mixer.SetVoices(audio.Audible(), Engine::ListenerPose::Of(audio.ActiveListener()));
}

}  // namespace Shadehold::Content
