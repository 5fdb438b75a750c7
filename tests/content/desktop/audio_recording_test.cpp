// record-audio's mix, measured: a hide round through the player's catch and a seek round keep
// every sample under the ceiling, sit at a sane level and keep the drone a bed; the same seed
// gives the same samples; and the WAV file is 48 kHz stereo 16-bit with every write checked.

#include "content/desktop/audio_recording.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "content/audio/game_mix.h"
#include "tests/content/audio/mix_analysis.h"

namespace Shadehold::Desktop {
namespace {

using namespace Testing;

const std::filesystem::path Assets = SHADEHOLD_ASSETS_DIR;
constexpr int Rate = Content::MixSampleRate;

struct RoundCase {
    const char* name;
    AudioRecordingRequest request;
    double roundSeconds;  // from the start request to the round's end (a catch or the time)
};

class RecordedRoundTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RecordedRoundTest, KeepsUnderTheCeilingAtASaneLevelWithTheDroneABed) {
    std::vector<float> stereo;
    const AudioRecordingOutcome outcome = RecordMix(GetParam().request, Assets, stereo);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.message;
    ASSERT_EQ(stereo.size(), size_t(GetParam().request.seconds * Rate) * 2);
    EXPECT_LE(Peak(stereo), 0.93f) << "the round's start and its end included";
    const std::vector<float> mono = MonoOf(stereo);
    const std::span<const float> round =
        std::span(mono).first(size_t(GetParam().roundSeconds * Rate));
    EXPECT_GE(RmsDbfs(round), -30);
    EXPECT_LE(RmsDbfs(round), -12);
    EXPECT_LE(ShareBelow(round, Rate, 100), 0.35);
}

// Seed 3 at skill 0.8: the hunter catches the player about 22 s into the level.
INSTANTIATE_TEST_SUITE_P(
    Rounds, RecordedRoundTest,
    testing::Values(
        RoundCase{"HideThroughACatch",
                  {.levelId = "level_01", .mode = "hide", .seed = 3, .seconds = 30, .skill = 0.8},
                  22},
        RoundCase{"Seek",
                  {.levelId = "level_02", .mode = "seek", .seed = 3, .seconds = 30, .skill = 0.8},
                  30},
        RoundCase{"HideStandingStill",
                  {.levelId = "level_05", .mode = "hide", .seed = 2, .seconds = 20},
                  20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AudioRecordingTest, TheSameSeedGivesTheSameSamplesAndAnotherSeedOthers) {
    const AudioRecordingRequest request{
        .levelId = "level_01", .mode = "hide", .seed = 7, .seconds = 6, .skill = 1};
    std::vector<float> first, second, other;
    ASSERT_EQ(RecordMix(request, Assets, first).exitCode, 0);
    ASSERT_EQ(RecordMix(request, Assets, second).exitCode, 0);
    AudioRecordingRequest reseeded = request;
    reseeded.seed = 8;
    ASSERT_EQ(RecordMix(reseeded, Assets, other).exitCode, 0);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
}

TEST(AudioRecordingTest, WrongRequestsAreRefusedBeforeAnythingPlays) {
    struct Case {
        const char* name;
        AudioRecordingRequest request;
        const char* says;
    };
    const Case cases[] = {
        {"mode", {.levelId = "level_01", .mode = "chase", .seconds = 1}, "unknown mode 'chase'"},
        {"no length", {.levelId = "level_01", .seconds = 0}, "--seconds"},
        {"too long", {.levelId = "level_01", .seconds = 601}, "--seconds"},
        {"skill", {.levelId = "level_01", .seconds = 1, .skill = 2}, "--skill"},
        {"level", {.levelId = "level_99", .seconds = 1}, "unknown level 'level_99'"},
    };
    for (const Case& c : cases) {
        std::vector<float> stereo;
        const AudioRecordingOutcome outcome = RecordMix(c.request, Assets, stereo);
        EXPECT_EQ(outcome.exitCode, 2) << c.name;
        EXPECT_NE(outcome.message.find(c.says), std::string::npos) << outcome.message;
    }
}

TEST(AudioRecordingTest, TheWavFileIs48kHzStereo16BitAndAFailedWriteIsAnError) {
    const std::filesystem::path file = testing::TempDir() + "recording_test.wav";
    const std::vector<float> stereo{0, 0, 0.5f, -0.5f, 1.5f, -1.5f};
    std::string error;
    ASSERT_TRUE(WriteWav(file, stereo, Rate, error)) << error;
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(bytes.size(), 44 + stereo.size() * 2);
    auto word = [&](size_t at, int size) {
        uint32_t value = 0;
        for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + size_t(i)];
        return value;
    };
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(word(22, 2), 2u);               // channels
    EXPECT_EQ(word(24, 4), 48000u);           // frames a second
    EXPECT_EQ(word(34, 2), 16u);              // bits a sample
    EXPECT_EQ(word(40, 4), 12u);              // data bytes
    EXPECT_EQ(int16_t(word(48, 2)), 16384);   // 0.5, rounded
    EXPECT_EQ(int16_t(word(54, 2)), -32767);  // beyond full scale: clamped
    std::filesystem::remove(file);

    EXPECT_FALSE(WriteWav("/dev/full", stereo, Rate, error));
    EXPECT_NE(error.find("cannot write '/dev/full'"), std::string::npos) << error;
}

}  // namespace
}  // namespace Shadehold::Desktop
