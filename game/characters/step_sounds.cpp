/*
 * Play is meant to be called repeatedly during movement: it drops calls that come too early, then
 * picks a clip and sets its volume by where the active listener sits in the hierarchy.
 */
#include "game/characters/step_sounds.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace Shadehold::Characters {

std::shared_ptr<const Engine::AudioClip> RandomClip(const Clips& clips) {
    if (clips.empty()) return nullptr;
    return clips[size_t(Engine::Random::Range(0, int(clips.size())))];
}

namespace {

// The active listener sits in the character whose steps `source` plays (the source is a
// child of the character's root).
bool HeardFromInside(const Engine::AudioSource& source) {
    const auto* audio = Engine::Runtime::Current().FindService<Engine::AudioSystem>();
    const Engine::AudioListener* ear = audio ? audio->ActiveListener() : nullptr;
    const Engine::Transform& at = source.GetTransform();
    // A source without a parent stands in for the character itself.
    const Engine::Transform& character = at.Parent() ? *at.Parent() : at;
    // With no audio system or no active listener this is false, so the step plays at full volume.
    return ear && ear->GetTransform().IsChildOf(character);
}

}  // namespace

StepSounds::StepSounds(Engine::AudioSource* source, Clips clips, float frequencyMult)
    : _source(source), _clips(std::move(clips)), _frequencyMult(frequencyMult) {}

void StepSounds::Play(float currentSpeed) {
    Engine::AudioSource* source = _source.Get();
    // Rejecting zero speed here also keeps the division below valid.
    if (!source || _clips.empty() || currentSpeed <= 0) return;
    const float now = Engine::Time::GameTime();
    // At speed 4 with a multiplier of 2 the gap is 0.5 s.
    if (now - _lastStepSoundTime < (1 / currentSpeed) * _frequencyMult) return;
    source->PlayOneShot(RandomClip(_clips), HeardFromInside(*source) ? OwnStepsVolume : 1);
    _lastStepSoundTime = now;
}

}  // namespace Shadehold::Characters
