// The start countdown: the steps it shows, their colours and timing, and its final phrase.
#include "game/interface/gameplay/game_countdown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas_group.h"
#include "tests/game/interface/interface_test_util.h"

using namespace InterfaceTest;
using Shadehold::UserInterface::Gameplay::GameCountdown;
using Shadehold::UserInterface::Gameplay::GameCountdownDef;

namespace {

class CountdownTest : public Fixture {
public:
    CountdownTest() {
        GameObject& object = MakeRect("Countdown", canvas, {0, 0}, {200, 100}).GetGameObject();
        group = &object.AddComponent<CanvasGroup>();
        text = &MakeText("Text", &object.GetTransform(), {0, 0}, {200, 100});
        // The countdown sits on the same object as the group it fades, and the text is a child of
        // that object, so scaling the object scales the text too.
        countdown =
            &object.AddComponent<GameCountdown>(GameCountdownDef{.group = group, .text = text});
    }
    float Scale() const { return countdown->GetTransform().LocalScale().x; }

    struct Step {
        std::string text;
        bool red;
        // Lets whole lists of steps be compared with one EXPECT_EQ.
        friend bool operator==(const Step&, const Step&) = default;
    };
    // Plays and records each step as it appears, until the countdown has ended.
    std::vector<Step> Record(int seconds, const std::string& phrase) {
        std::vector<Step> steps;
        countdown->Play(seconds, phrase);
        // The limit of 1800 frames makes a countdown that never ends fail the check after the loop
        // instead of hanging the test.
        for (int frame = 0; frame < 60 * 30 && countdown->IsPlaying(); ++frame) {
            // Play shows the first step at once, so it is recorded before any frame runs. After
            // that a step is noted only when the text changes, which means two neighbouring steps
            // with the same text would be recorded as one.
            if (steps.empty() || steps.back().text != text->GetText()) {
                steps.push_back({text->GetText(), text->GetColor() == Color::Red()});
            }
            runtime.Step();
        }
        EXPECT_FALSE(countdown->IsPlaying());
        EXPECT_FLOAT_EQ(group->Alpha(), 0) << "faded out at the end";
        return steps;
    }

    CanvasGroup* group = nullptr;
    Text* text = nullptr;
    GameCountdown* countdown = nullptr;
};

struct CountCase {
    int seconds;
    std::vector<const char*> shown;  // the phrase is "Catch Them!"
};

class CountdownStepsTest : public testing::TestWithParam<CountCase> {};

TEST_P(CountdownStepsTest, ShowsTheNumbersDownToTwoThenThePhraseInRed) {
    CountdownTest test;
    std::vector<CountdownTest::Step> expected;
    for (const char* shown : GetParam().shown) {
        // Only the phrase is expected in red; the numbers, including a lone 0 or -4, are not.
        const bool phrase = std::string(shown) == "Catch Them!";
        expected.push_back({shown, phrase});
    }
    EXPECT_EQ(test.Record(GetParam().seconds, "Catch Them!"), expected);
}

// The phrase takes the place of the 1, so counting from 3 shows 3, 2 and the phrase, and counting
// from 1 shows the phrase straight away. From 0 or below, the number itself is shown once and no
// phrase follows.
INSTANTIATE_TEST_SUITE_P(GameCountdown, CountdownStepsTest,
                         testing::Values(CountCase{3, {"3", "2", "Catch Them!"}},
                                         CountCase{2, {"2", "Catch Them!"}},
                                         CountCase{1, {"Catch Them!"}}, CountCase{0, {"0"}},
                                         CountCase{-4, {"-4"}}));

TEST(GameCountdown, ThePhraseTakesTheColourItIsGiven) {
    CountdownTest test;
    constexpr Color gold{1, 0.8f, 0, 1};
    test.countdown->Play(2, "Run!", gold);
    // The given colour belongs to the phrase alone, so the number before it stays white.
    EXPECT_EQ(test.text->GetColor(), Color::White());
    // A number lasts one second; the extra 0.05 carries the clock safely into the next step.
    test.runtime.RunFor(1.05f);
    EXPECT_EQ(test.text->GetText(), "Run!");
    EXPECT_EQ(test.text->GetColor(), gold);
}

TEST(GameCountdown, IsInvisibleUntilPlayed) {
    CountdownTest test;
    EXPECT_FLOAT_EQ(test.group->Alpha(), 0);
    EXPECT_FALSE(test.countdown->IsPlaying());
}

TEST(GameCountdown, ANumberShrinksAndFadesInOneSecond) {
    CountdownTest test;
    test.countdown->Play(2, "Go");
    EXPECT_FLOAT_EQ(test.group->Alpha(), 1);
    EXPECT_FLOAT_EQ(test.Scale(), 1.3f);
    // Halfway through the second, both the scale, going from 1.3 towards 1, and the alpha, going
    // from 1 towards 0, must lie strictly between their ends.
    test.runtime.RunFor(0.5f);
    EXPECT_EQ(test.text->GetText(), "2");
    EXPECT_GT(test.Scale(), 1.0f);
    EXPECT_LT(test.Scale(), 1.3f);
    EXPECT_GT(test.group->Alpha(), 0.0f);
    EXPECT_LT(test.group->Alpha(), 1.0f);
    test.runtime.RunFor(0.55f);
    EXPECT_EQ(test.text->GetText(), "Go") << "the next step follows at once";
}

TEST(GameCountdown, ThePhraseStaysFullyVisibleForTwoSecondsThenFadesInTheThird) {
    CountdownTest test;
    // Counting from 1 goes directly to the phrase, so the times below are measured from its start.
    test.countdown->Play(1, "Go");
    EXPECT_EQ(test.text->GetColor(), Color::Red());
    test.runtime.RunFor(1.95f);
    EXPECT_FLOAT_EQ(test.group->Alpha(), 1);
    EXPECT_FLOAT_EQ(test.Scale(), 1) << "shrunk back in the first second";
    // The checks fall at 1.95, 2.5 and 3.05 seconds: just before the fade, in the middle of it and
    // just after its end.
    test.runtime.RunFor(0.55f);
    EXPECT_GT(test.group->Alpha(), 0.0f);
    EXPECT_LT(test.group->Alpha(), 1.0f);
    test.runtime.RunFor(0.55f);
    EXPECT_FLOAT_EQ(test.group->Alpha(), 0);
    EXPECT_FALSE(test.countdown->IsPlaying());
}

TEST(GameCountdown, PlayingAgainDropsTheRunningCountdown) {
    CountdownTest test;
    test.countdown->Play(5, "Go");
    // The first countdown is in its second number here, so the replacement arrives in the middle
    // of a step.
    test.runtime.RunFor(1.5f);
    test.countdown->Play(2, "Now");
    EXPECT_EQ(test.text->GetText(), "2");
    test.runtime.RunFor(1.05f);
    EXPECT_EQ(test.text->GetText(), "Now");
    // Now 4.05 seconds after the second Play, just past its one number and three seconds of
    // phrase. The first countdown, had it survived, would be 5.55 seconds in and showing Go.
    test.runtime.RunFor(3);
    EXPECT_EQ(test.text->GetText(), "Now") << "the first countdown never comes back";
    EXPECT_FALSE(test.countdown->IsPlaying());
}

TEST(GameCountdown, ADestroyedCountdownStopsCounting) {
    CountdownTest test;
    test.countdown->Play(3, "Go");
    test.runtime.RunFor(0.5f);
    Destroy(test.countdown->GetGameObject());
    // Counting from 3 takes five seconds: two numbers and a three second phrase. The check comes
    // at 4.5 seconds, when a surviving countdown would still be fading its phrase and so have an
    // active tween.
    test.runtime.RunFor(4);
    EXPECT_EQ(test.runtime.GetService<Tweening::TweenManager>().ActiveCount(), 0);
}

}  // namespace

namespace {

// With a phrase size, the numbers keep the text's size and the phrase takes its own, so a long
// phrase stays on one line where a large digit fits.
TEST(GameCountdown, ThePhraseTakesItsOwnSizeAndTheNumbersKeepTheTexts) {
    // Used here only for its canvas and runtime; its own countdown is never played, and the test
    // builds a second one with a phrase size.
    CountdownTest test;
    GameObject& object = MakeRect("Sized", test.canvas, {0, 0}, {200, 100}).GetGameObject();
    Text& text = MakeText("Text", &object.GetTransform(), {0, 0}, {200, 100});
    text.SetFontSize(200);
    // The group is created while the argument is being built, so it is already on the object when
    // the countdown is added.
    auto& countdown = object.AddComponent<GameCountdown>(GameCountdownDef{
        .group = &object.AddComponent<CanvasGroup>(), .text = &text, .phraseFontSize = 80});
    countdown.Play(2, "Catch Them!");
    EXPECT_EQ(text.GetText(), "2");
    // The number keeps the size set on the text beforehand; the phrase size of 80 must not apply
    // until the phrase appears.
    EXPECT_FLOAT_EQ(text.FontSize(), 200);
    test.runtime.RunFor(1.05f);
    EXPECT_EQ(text.GetText(), "Catch Them!");
    EXPECT_FLOAT_EQ(text.FontSize(), 80);
}

}  // namespace
