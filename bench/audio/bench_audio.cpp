// Cost of one 60 Hz frame of sound: 32 voices (3D, pitched, some looping) taken from the
// frame's audible list and mixed into 800 stereo frames at 48 kHz.

#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/audio/mixer.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace {

using namespace Engine;

constexpr int Rate = 48000;
// Divides without remainder, 48000 / 60 = 800, so a tick is a whole number of sample frames.
constexpr int FramesPerTick = Rate / 60;

// Headless clips, so the provider's samples are used as in the game.
std::vector<float> Hum(std::string_view, float seconds, int rate) {
    // Rounds instead of truncating, so a float product just under a whole number does not lose a
    // sample; 2 s at 48000 Hz gives 96000.
    std::vector<float> samples(size_t(std::lround(seconds * float(rate))));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5f * std::sin(0.05f * float(i)) + 0.2f * std::sin(0.31f * float(i));
    return samples;
}

void BM_MixOneFrame(benchmark::State& state) {
    Runtime runtime;
    const int count = int(state.range(0));
    std::vector<std::shared_ptr<const AudioClip>> clips;
    // Eight clips, 2 to 9 s long, are dealt out in turn, so with 32 voices each is shared by four.
    for (int i = 0; i < 8; ++i) {
        clips.push_back(std::make_shared<const AudioClip>(
            AudioClip{.name = "clip" + std::to_string(i), .length = 2.0f + float(i)}));
    }
    std::vector<AudibleVoice> voices;
    for (int i = 0; i < count; ++i) {
        auto& source = GameObject::Create("speaker").AddComponent<AudioSource>(
            AudioSourceDef{.loop = i % 2 == 0});
        // Over 32 voices the pitch runs from 0.8 to 1.42 and the positions differ, so the voices
        // do not all ask for the same work.
        voices.push_back({.source = Ref<AudioSource>(source),
                          .clip = clips[size_t(i) % clips.size()],
                          .time = 0,
                          .pitch = 0.8f + 0.02f * float(i),
                          .gain = 0.3f,
                          .spatialBlend = 1,
                          .position = {float(i % 7) - 3, 0, float(i % 5) + 1}});
    }
    AudioMixer mixer({}, Hum);
    const ListenerPose ear{};
    // Two floats per frame, left and right: 1600 for a tick.
    std::vector<float> out(size_t(FramesPerTick) * 2);
    for (auto _ : state) {
        mixer.SetVoices(voices, ear);
        mixer.Render(out);
        benchmark::DoNotOptimize(out.data());
        // Moves each voice on by one tick of clip time, 0.02 s at pitch 1.2; otherwise every frame
        // would ask for the same stretch of sound.
        for (AudibleVoice& voice : voices) voice.time += voice.pitch / 60;
    }
    // Read from the mixer and not from count, so the report shows what it really held.
    state.counters["voices"] = double(mixer.VoiceCount());
}
BENCHMARK(BM_MixOneFrame)->ArgNames({"voices"})->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
