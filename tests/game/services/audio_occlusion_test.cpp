// Sound through walls: a wall between the ear and a source muffles it (eased, not switched),
// the open makes it clear again, and through the mixer a step behind the wall comes duller
// than one in view.

#include "game/services/audio_occlusion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/mixer.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace Shadehold {
namespace {

constexpr int Rate = 48000;

// A looping clip of fixed noise, so the mixer has samples to dull.
std::shared_ptr<const Engine::AudioClip> NoiseClip() {
    auto clip = std::make_shared<Engine::AudioClip>(
        Engine::AudioClip{.name = "step", .length = 0.5f, .sampleRate = Rate});
    uint32_t state = 99;
    clip->samples.resize(Rate / 2);
    for (float& sample : clip->samples) {
        state = state * 1664525u + 1013904223u;
        sample = float(state >> 8) / float(1u << 23) - 1;
    }
    return clip;
}

// The energy of the sample-to-sample steps of the left side: it grows with the highs.
double HighEnergy(const std::vector<float>& stereo) {
    double sum = 0;
    for (size_t i = 2; i < stereo.size(); i += 2) {
        const double step = stereo[i] - stereo[i - 2];
        sum += step * step;
    }
    return sum;
}

class AudioOcclusionTest : public ::testing::Test {
protected:
    AudioOcclusionTest() {
        ear.AddComponent<Engine::AudioListener>();
        speaker.GetTransform().SetPosition({0, 0, 10});
        source = &speaker.AddComponent<Engine::AudioSource>(Engine::AudioSourceDef{
            .clip = NoiseClip(), .loop = true, .spatialBlend = 1, .minDistance = 20});
        occlusion = &speaker.AddComponent<AudioOcclusion>(
            AudioOcclusionDef{.sources = {source}, .height = 0, .easeSeconds = 0.1f});
        wall.GetTransform().SetPosition({0, 0, 5});
        wall.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{.size = {6, 6, 0.3f}});
        Engine::Physics::SyncTransforms();
        source->Play();
    }

    // A quarter second of the mix as the ear hears the source now.
    std::vector<float> Mix() {
        Engine::AudioMixer mixer;
        std::vector<float> stereo(size_t(Rate / 4) * 2);
        auto& audio = runtime.GetService<Engine::AudioSystem>();
        mixer.SetVoices(audio.Audible(), Engine::ListenerPose::Of(audio.ActiveListener()));
        mixer.Render(stereo);
        return stereo;
    }

    Engine::Runtime runtime;
    Engine::GameObject& ear = Engine::GameObject::Create("Ear");
    Engine::GameObject& speaker = Engine::GameObject::Create("Hunter");
    Engine::GameObject& wall = Engine::GameObject::Create("Wall");
    Engine::AudioSource* source = nullptr;
    AudioOcclusion* occlusion = nullptr;
};

TEST_F(AudioOcclusionTest, AWallMufflesTheSourceGraduallyAndTheOpenClearsIt) {
    runtime.Step();
    EXPECT_TRUE(occlusion->Blocked());
    EXPECT_GT(source->Muffle(), 0);
    EXPECT_LT(source->Muffle(), 1) << "eased in, not switched";
    runtime.RunFrames(10);
    EXPECT_EQ(source->Muffle(), 1);

    wall.SetActive(false);
    Engine::Physics::SyncTransforms();
    runtime.RunFrames(10);
    EXPECT_FALSE(occlusion->Blocked());
    EXPECT_EQ(source->Muffle(), 0);
}

TEST_F(AudioOcclusionTest, AStepBehindAWallIsDullerThanOneInView) {
    runtime.RunFrames(10);
    const std::vector<float> walled = Mix();
    wall.SetActive(false);
    Engine::Physics::SyncTransforms();
    runtime.RunFrames(10);
    const std::vector<float> inView = Mix();
    EXPECT_LT(HighEnergy(walled), HighEnergy(inView) / 100);  // over 20 dB less of the highs
    EXPECT_GT(HighEnergy(walled), 0);                         // heard all the same
}

}  // namespace
}  // namespace Shadehold
