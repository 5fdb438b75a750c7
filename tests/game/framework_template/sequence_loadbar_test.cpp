/*
 * Tests a loading display that cycles through a list of pictures and can end itself after a
 * general time. The fixture steps the runtime frame by frame and logs each picture change with its
 * game time, so the tests compare whole timelines. A counter raised by the stop callback shows
 * whether, and how often, the loader reported its end.
 */
#include "game/framework_template/sequence_loadbar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"

namespace {

using Brightkit::SequenceLoadbar;
using Brightkit::SequenceLoadbarDef;

struct Shown {
    std::string picture;
    float time;
};

class SequenceLoadbarTest : public testing::Test {
protected:
    // Overwrites the image, the pictures and the 0.5 s interval in whatever is passed, so a test
    // sets just the general time and the start flag.
    SequenceLoadbar& Make(SequenceLoadbarDef def) {
        def.image = &image;
        def.sequense = {"one", "two", "three"};
        def.timeForShoEachSequenceInSeconds = 0.5f;
        return object.AddComponent<SequenceLoadbar>(std::move(def));
    }
    // Runs `seconds` and notes every picture change with the game time of its frame.
    void Watch(float seconds) {
        // Adding a half rounds to the nearest frame count, so 1.6 s gives 96 frames even if the
        // float product lands just below 96.
        const int frames = int(seconds * 60 + 0.5f);
        for (int frame = 0; frame < frames; ++frame) {
            runtime.Step();
            Note();
        }
    }
    void Note() {
        if (shown.empty() || shown.back().picture != image.Texture())
            shown.push_back({image.Texture(), Engine::Time::GameTime()});
    }

    // Members are built in declaration order: the runtime has to exist before the object, and the
    // object before the image added to it.
    Engine::Runtime runtime;
    Engine::GameObject& object =
        Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Loader");
    Engine::UI::RawImage& image = object.AddComponent<Engine::UI::RawImage>();
    std::vector<Shown> shown;
    int stops = 0;
};

TEST_F(SequenceLoadbarTest, PicturesFollowEachOtherAtTheirIntervalAndWrap) {
    SequenceLoadbar& loader = Make({.timeGenerallShowInSeconds = 10});
    loader.StartLoader([this] { ++stops; });
    // Catches the first picture at time 0, before a frame has run.
    Note();
    // Ends before the next change, due at 2.0 s, so exactly four entries are logged.
    Watch(1.6f);
    const std::vector<Shown> expected = {{"one", 0}, {"two", 0.5f}, {"three", 1.0f}, {"one", 1.5f}};
    ASSERT_EQ(shown.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(shown[i].picture, expected[i].picture) << i;
        // A change shows up on a frame boundary, so it may be one frame off, plus a little float
        // error.
        EXPECT_NEAR(shown[i].time, expected[i].time, 1.0f / 60 + 1e-4f) << i;
    }
    EXPECT_EQ(stops, 0);
}

TEST_F(SequenceLoadbarTest, TheStopperEndsThePicturesAfterTheGeneralTimeAndCallsBackOnce) {
    SequenceLoadbar& loader = Make({.timeGenerallShowInSeconds = 1.2f});
    loader.StartLoader([this] { ++stops; });
    Watch(1.1f);
    EXPECT_EQ(stops, 0);
    // Brings the total to 1.3 s, past the general time of 1.2 s.
    Watch(0.2f);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(loader.IsShowingPictures());
    const std::string last = image.Texture();
    Watch(1);
    EXPECT_EQ(image.Texture(), last);
    EXPECT_EQ(stops, 1);
}

TEST_F(SequenceLoadbarTest, StopEndsBothAndCallsBackAtOnce) {
    SequenceLoadbar& loader = Make({.timeGenerallShowInSeconds = 1});
    loader.StartLoader([this] { ++stops; });
    Watch(0.3f);
    loader.Stop();
    EXPECT_EQ(stops, 1);
    // Runs well past the general time of 1 s, when a stopper still alive would have raised the
    // count to 2.
    Watch(2);
    EXPECT_EQ(stops, 1) << "the stopper was stopped too";
}

TEST_F(SequenceLoadbarTest, StartingOnEnableCyclesWithoutAStopperAndStopsWhenDisabled) {
    SequenceLoadbar& loader = Make({.timeGenerallShowInSeconds = 0.2f, .isStartOnEnable = true});
    // Five times the general time, so a running stopper would have ended the cycle by now.
    Watch(1);
    EXPECT_TRUE(loader.IsShowingPictures()) << "no stopper when it starts on enable";
    object.SetActive(false);
    EXPECT_FALSE(loader.IsShowingPictures());
}

}  // namespace
