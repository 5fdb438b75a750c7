/*
 * Checks that pulses asked for through the static Haptics calls reach the Runtime's HapticsService
 * and go on to its current back end. The default one records them with time and frame; installing
 * another replaces it, and a null back end brings back an empty recorder.
 */
#include "engine/haptics/haptics.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"

namespace Engine {
namespace {

TEST(Haptics, TheDefaultBackEndRecordsEachPulseWithItsStrengthAndTime) {
    // Two frames of 0.25 s put the first pulse at 0.5 s in frame 2; one more Step puts the others
    // at 0.75 s.
    Runtime runtime({.frameTime = 0.25f});
    runtime.RunFrames(2);
    Haptics::MediumImpact();
    runtime.Step();
    Haptics::HeavyImpact();
    Haptics::MediumImpact();
    const RecordingHapticsBackend* recording = runtime.GetService<HapticsService>().Recording();
    ASSERT_NE(recording, nullptr);
    ASSERT_EQ(recording->Pulses().size(), 3u);
    EXPECT_EQ(recording->Pulses()[0].strength, HapticStrength::Medium);
    EXPECT_DOUBLE_EQ(recording->Pulses()[0].time, 0.5);
    EXPECT_EQ(recording->Pulses()[0].frame, 2);
    EXPECT_DOUBLE_EQ(recording->Pulses()[1].time, 0.75);
    EXPECT_EQ(recording->Count(HapticStrength::Medium), 2);
    EXPECT_EQ(recording->Count(HapticStrength::Heavy), 1);
    EXPECT_EQ(recording->Count(HapticStrength::Light), 0);
}

TEST(Haptics, PulsesGoToTheInstalledBackEndOnlyWhileHapticsAreOn) {
    struct Counter : HapticsBackend {
        explicit Counter(int& count) : count(count) {}
        void Pulse(const HapticPulse&) override { ++count; }
        int& count;
    };
    Runtime runtime;
    auto& haptics = runtime.GetService<HapticsService>();
    // Kept in the test because the Counter itself is handed over to the service.
    int count = 0;
    haptics.SetBackend(std::make_unique<Counter>(count));
    EXPECT_EQ(haptics.Recording(), nullptr);
    Haptics::MediumImpact();
    haptics.SetEnabled(false);
    Haptics::MediumImpact();
    EXPECT_EQ(count, 1);
    haptics.SetBackend(nullptr);
    ASSERT_NE(haptics.Recording(), nullptr);
    EXPECT_TRUE(haptics.Recording()->Pulses().empty());
}

}  // namespace
}  // namespace Engine
