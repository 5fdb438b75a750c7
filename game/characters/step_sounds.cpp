/*
 * Chooses random clips and limits how often steps sound. Play can be called every frame with the
 * current speed, as it stays silent until enough time has passed since the last step.
 */
#include "game/characters/step_sounds.h"

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/core/time.h"

namespace Shadehold::Characters {

std::shared_ptr<const Engine::AudioClip> RandomClip(const Clips& clips) {
    if (clips.empty()) return nullptr;
    return clips[size_t(Engine::Random::Range(0, int(clips.size())))];
}

StepSounds::StepSounds(Engine::AudioSource* source, Clips clips, float frequencyMult)
    : _source(source), _clips(std::move(clips)), _frequencyMult(frequencyMult) {}

void StepSounds::Play(float currentSpeed) {
    Engine::AudioSource* source = _source.Get();
    if (!source || _clips.empty() || currentSpeed <= 0) return;
    const float now = Engine::Time::GameTime();
    // At speed 4 with a multiplier of 2 the gap is 0.5 seconds. Speeds of zero or less have
    // returned above, so the division holds; the very early initial time lets the first step sound
    // at once.
    if (now - _lastStepSoundTime < (1 / currentSpeed) * _frequencyMult) return;
    source->PlayOneShot(RandomClip(_clips));
    _lastStepSoundTime = now;
}

}  // namespace Shadehold::Characters
