#pragma once
// Footsteps spaced by speed, shared by the survivor's and the hunter's look: one random step
// clip at most every (1 / speed) × frequencyMult seconds of the engine clock, so faster
// movement gives denser steps. The steps of the character the player hears from (the active
// listener is inside it) play at OwnStepsVolume: they fall right at the ear, and must not
// cover the steps and screams the player listens for.

#include <memory>
#include <vector>

#include "engine/core/object.h"

namespace Engine {
class AudioSource;
struct AudioClip;
}  // namespace Engine

namespace Shadehold::Characters {

using Clips = std::vector<std::shared_ptr<const Engine::AudioClip>>;

// A uniformly chosen clip; null for none.
std::shared_ptr<const Engine::AudioClip> RandomClip(const Clips& clips);

class StepSounds {
public:
    static constexpr float OwnStepsVolume = 0.35f;

    StepSounds(Engine::AudioSource* source, Clips clips, float frequencyMult);

    // Plays a step once on the source when one is due at `currentSpeed` (units per second).
    void Play(float currentSpeed);
    Engine::AudioSource* Source() const { return _source.Get(); }

private:
    Engine::Ref<Engine::AudioSource> _source;
    Clips _clips;
    float _frequencyMult;
    float _lastStepSoundTime = -1e9f;
};

}  // namespace Shadehold::Characters
