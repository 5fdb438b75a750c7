// Footsteps: the character the player hears from plays its own steps under the others, heard
// at the same place.

#include "game/characters/step_sounds.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace Shadehold::Characters {
namespace {

// The gain one step is heard at, by an ear two metres in front of the character's feet that
// is inside the character or not.
float StepGainHeard(bool earInside) {
    Engine::Runtime runtime;
    Engine::GameObject& body = Engine::GameObject::Create("Body");
    Engine::GameObject& steps = Engine::GameObject::Create("Steps", &body.GetTransform());
    auto& source = steps.AddComponent<Engine::AudioSource>(
        Engine::AudioSourceDef{.spatialBlend = 1, .minDistance = 3});
    Engine::GameObject& ear =
        Engine::GameObject::Create("Ear", earInside ? &body.GetTransform() : nullptr);
    ear.GetTransform().SetPosition({0, 0, 2});
    ear.AddComponent<Engine::AudioListener>();
    StepSounds sounds(
        &source,
        {std::make_shared<Engine::AudioClip>(Engine::AudioClip{.name = "step", .length = 0.3f})},
        1);
    sounds.Play(1);
    runtime.Step();
    const auto& audible = runtime.GetService<Engine::AudioSystem>().Audible();
    return audible.empty() ? 0 : audible.front().gain;
}

TEST(StepSoundsTest, TheCharacterHeardFromPlaysItsOwnStepsUnderTheOthers) {
    const float others = StepGainHeard(false);
    EXPECT_FLOAT_EQ(others, 1);  // within the full-volume distance
    EXPECT_FLOAT_EQ(StepGainHeard(true), StepSounds::OwnStepsVolume * others);
}

}  // namespace
}  // namespace Shadehold::Characters
