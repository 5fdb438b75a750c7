// The game's mix as the speakers get it: the threat layer's band rises as the hunter nears,
// a catch with everything sounding at once stays under the ceiling, and the made sounds keep
// their life above 150 Hz.

#include "content/audio/game_mix.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/audio/sound_synth.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "game/services/audio_threat.h"
#include "tests/content/audio/mix_analysis.h"

namespace Shadehold::Content {
namespace {

using namespace Testing;

constexpr int Rate = MixSampleRate;
constexpr int FramesPerStep = Rate / 60;
// Where the heartbeat and the pulse are heard on a phone.
constexpr double TensionLowHz = 150;
constexpr double TensionHighHz = 600;

std::shared_ptr<const Engine::AudioClip> Clip(std::string name, float seconds) {
    return std::make_shared<Engine::AudioClip>(
        Engine::AudioClip{.name = std::move(name), .length = seconds});
}

// `seconds` of the mix, stepping the runtime at 60 Hz and calling `frame` before each step.
template <class Frame>
std::vector<float> MixFor(Engine::Runtime& runtime, float seconds, Frame frame) {
    GameMix mix;
    const auto steps = int(seconds * 60);
    std::vector<float> stereo(size_t(steps) * FramesPerStep * 2);
    for (int step = 0; step < steps; ++step) {
        frame();
        runtime.Step();
        mix.Follow(runtime.GetService<Engine::AudioSystem>());
        mix.Render(
            std::span(stereo).subspan(size_t(step) * FramesPerStep * 2, size_t(FramesPerStep) * 2));
    }
    return stereo;
}

// The threat layer's band energy over four seconds with the hunter `distance` metres away.
double TensionBand(float distance) {
    Engine::Runtime runtime;
    Engine::GameObject::Create("Ear").AddComponent<Engine::AudioListener>();
    auto& threat = Engine::GameObject::Create("Threat").AddComponent<AudioThreat>(
        AudioThreatDef{.pulse = Clip("threat_pulse", 5.2f),
                       .heartbeat = Clip("threat_heartbeat", 4.8f),
                       .chaseSting = Clip("chase_sting", 2.2f)});
    const std::vector<float> mix = MixFor(runtime, 4, [&] { threat.Follow(distance, false); });
    return BandEnergy(MonoOf(mix), Rate, TensionLowHz, TensionHighHz);
}

TEST(GameMixTest, TheTensionBandRisesInStepsAsTheHunterNears) {
    const double far = TensionBand(20);
    const double about = TensionBand(15);
    const double near = TensionBand(9);
    const double close = TensionBand(5);
    EXPECT_GE(Db(close / std::max(far, 1e-12)), 6) << "5 m against 20 m";
    EXPECT_GT(Db(about / std::max(far, 1e-12)), 3);
    EXPECT_GT(Db(near / about), 3);
    EXPECT_GT(Db(close / near), 3);
}

TEST(GameMixTest, ACatchWithEverythingSoundingStaysUnderTheCeiling) {
    Engine::Runtime runtime;
    Engine::GameObject::Create("Ear").AddComponent<Engine::AudioListener>();
    // The loudest the game gets: the kill scene over the chase, the heartbeat, a scream, the
    // drone, the music and the loss jingle, each at full volume.
    for (const auto& [name, seconds] :
         {std::pair{"shade_kill_player", 2.2f}, std::pair{"hunter_kill", 1.6f},
          std::pair{"chase_sting", 2.2f}, std::pair{"threat_heartbeat", 4.8f},
          std::pair{"survivor_scream_1", 1.4f}, std::pair{"maw_hunting", 9.0f},
          std::pair{"music_cellar", 24.0f}, std::pair{"jingle_lose", 2.0f}}) {
        Engine::GameObject::Create(name)
            .AddComponent<Engine::AudioSource>(Engine::AudioSourceDef{.clip = Clip(name, seconds)})
            .Play();
    }
    const std::vector<float> mix = MixFor(runtime, 2.5f, [] {});
    EXPECT_LE(Peak(mix), MixCeiling);
    EXPECT_GT(RmsDbfs(MonoOf(mix)), -12) << "loud, and ducked rather than silenced";
}

TEST(GameMixTest, TheMadeSoundsOfALevelLiveAbove150Hz) {
    struct Case {
        const char* name;
        float seconds;
        double maximumShareBelow100Hz;
    };
    // The beds may carry a little low end; what tells the player something has hardly any.
    const Case cases[] = {
        {"ambience_house", 20, 0.15},     {"ambience_floors", 22, 0.15},
        {"ambience_cellar", 18, 0.15},    {"music_house", 24, 0.15},
        {"music_cellar", 24, 0.15},       {"lobby_music", 24, 0.15},
        {"maw_hunting", 9, 0.35},         {"threat_heartbeat", 4.8f, 0.35},
        {"threat_pulse", 5.2f, 0.15},     {"hunter_step_1", 0.45f, 0.35},
        {"survivor_step_1", 0.32f, 0.2},  {"hunter_kill", 1.6f, 0.2},
        {"shade_kill_player", 2.2f, 0.2}, {"chase_sting", 2.2f, 0.2},
    };
    for (const Case& c : cases) {
        const std::vector<float> x = SynthesizeSound(c.name, c.seconds, Rate);
        EXPECT_LE(ShareBelow(x, Rate, 100), c.maximumShareBelow100Hz) << c.name;
    }
}

}  // namespace
}  // namespace Shadehold::Content
