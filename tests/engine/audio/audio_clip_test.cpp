/*
 * Checks the clip registry that a Runtime offers as a service. Add gives back the stored clip, or
 * the clip already held under that name, or null for one it refuses; a repeated name logs a
 * warning, a refusal an error.
 */
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace Engine {
namespace {

TEST(AudioClipRegistry, FindsClipsByNameAndKeepsTheFirstOfAName) {
    Runtime runtime;
    auto& clips = runtime.GetService<AudioClipRegistry>();
    auto step = clips.Add({.name = "step", .length = 0.3f});
    ASSERT_TRUE(step);
    EXPECT_EQ(clips.Find("step"), step);
    EXPECT_EQ(clips.Find("jump"), nullptr);
    LogCapture log;
    // The second clip is dropped: the caller gets the first one back, and its length is still 0.3,
    // not 9.
    EXPECT_EQ(clips.Add({.name = "step", .length = 9.0f}), step);
    EXPECT_EQ(clips.Find("step")->length, 0.3f);
    EXPECT_EQ(log.Count(LogLevel::Warning, "audio clip 'step' is already registered"), 1);
}

TEST(AudioClipRegistry, RefusesClipsWithoutANameOrAPositiveLength) {
    Runtime runtime;
    auto& clips = runtime.GetService<AudioClipRegistry>();
    // NaN and infinity need cases of their own: infinity passes a plain test for being above 0,
    // and NaN makes every ordered comparison false.
    const AudioClip bad[] = {
        {.name = "", .length = 1},
        {.name = "zero", .length = 0},
        {.name = "negative", .length = -1},
        {.name = "nan", .length = std::nanf("")},
        {.name = "infinite", .length = std::numeric_limits<float>::infinity()},
    };
    LogCapture log;
    for (const AudioClip& clip : bad) EXPECT_EQ(clips.Add(clip), nullptr) << clip.name;
    EXPECT_EQ(log.Count(LogLevel::Error), 5);
    EXPECT_EQ(log.Count(LogLevel::Error, "audio clip 'zero' refused"), 1);
    // A refused clip must leave no entry behind, not even under its name.
    EXPECT_EQ(clips.Count(), 0);
}

}  // namespace
}  // namespace Engine
