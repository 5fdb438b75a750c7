// The level carousel: the cards of a chapter with their icons, numbers and passed marks, the
// cut of the row after the first level passed in neither mode, the selection of the card
// nearest the middle, the scaling and draw order by distance, and the glide to the middle.

#include "game/interface/lobby/levels_scroll_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/time.h"
#include "tests/game/interface/lobby/lobby_test_util.h"

using namespace LobbyTest;

namespace {

// The tests drive the row through the anchored x of its content and read back the selection, scale
// and draw order after a frame. The tuning is a constructor argument so that a derived fixture can
// build a carousel with other spacing or scaling.
class LevelsScrollPanelTest : public testing::Test, public Fixture {
protected:
    explicit LevelsScrollPanelTest(CarouselTuning tuning = {})
        : carousel(MakeCarousel(canvas, tuning)) {}

    // Shows `chapter` and lets the row settle for a frame.
    void Show(const ChapterSO& chapter) {
        carousel.panel->UpdateContent(chapter);
        runtime.Step();
    }
    // Holds the row where it is put, as a finger on it would.
    void Hold() {
        // Only the start of a drag is sent. The row stays held until a test calls OnEndDrag
        // itself.
        PointerEventData data;
        carousel.panel->OnBeginDrag(data);
    }
    // The frame after the move lets the panel react to the new place before the caller reads the
    // selection.
    void PutContentAt(float x) {
        carousel.content->SetAnchoredX(x);
        runtime.Step();
    }
    float ContentX() const { return carousel.content->AnchoredPosition().x; }
    // The index is the level's place in the chapter, not its place among the siblings, which
    // changes with the distance from the middle.
    const Lobby::LevelFrame& Card(int i) const { return *carousel.panel->LevelFrames()[size_t(i)]; }
    float CardScale(int i) const { return Card(i).GetTransform().LocalScale().x; }

    // Declared before the carousel and therefore destroyed after it, so the chapters outlive the
    // cards made from them.
    Catalogue catalogue;
    Carousel carousel;
};

// One chapter and what its row should look like. The vectors passed and lockedIcons run in
// parallel and must be equally long, as the test indexes both by the size of passed. maxItemIndex
// is the first level passed in neither mode, or 1000 when there is none.
struct CutCase {
    const char* name;
    std::vector<std::pair<bool, bool>> passed;  // hide, seek per level
    int maxItemIndex;
    std::vector<bool> lockedIcons;
};

class LevelsScrollPanelCutTest : public LevelsScrollPanelTest,
                                 public testing::WithParamInterface<CutCase> {};

TEST_P(LevelsScrollPanelCutTest, TheRowEndsAfterTheFirstLevelPassedInNeitherMode) {
    const CutCase& c = GetParam();
    const ChapterSO& chapter = catalogue.AddChapter(OpenChapter("c"), int(c.passed.size()));
    for (size_t i = 0; i < c.passed.size(); ++i) {
        // The marks are stored before the chapter is shown, so the cards are built from them.
        SetPassed(*chapter.Levels()[i], c.passed[i].first, c.passed[i].second);
    }
    Show(chapter);
    EXPECT_EQ(carousel.layout->MaxItemIndex, c.maxItemIndex);
    // The cut limits how far the row goes, not how many cards it has: levels past it still get a
    // card.
    ASSERT_EQ(carousel.panel->LevelFrames().size(), c.passed.size());
    for (size_t i = 0; i < c.passed.size(); ++i) {
        const Lobby::LevelFrame& card = Card(int(i));
        EXPECT_EQ(card.IconImage()->SpriteName(), c.lockedIcons[i] ? "c_locked" : "c_icon") << i;
        EXPECT_EQ(card.TextNumber()->GetText(), "Level " + std::to_string(i + 1));
        EXPECT_EQ(card.HideToggle()->IsOn(), c.passed[i].first) << i;
        EXPECT_EQ(card.SeekToggle()->IsOn(), c.passed[i].second) << i;
        // The completed image needs both modes, whereas a single mode is enough to carry the row
        // on to the next level.
        EXPECT_EQ(card.CompletedImage()->ActiveSelf(), c.passed[i].first && c.passed[i].second)
            << i;
    }
}

// In FirstUnplayed, level 0 has no pass, so the row ends at 0 and level 2 shows the locked icon
// although it is passed in both modes. In HideBothNoneNone, levels 0 and 1 carry the row to index
// 2, leaving only level 3 locked. With every level passed nothing ends the row, so no icon is
// locked. The case names become test names, so they must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Chapters, LevelsScrollPanelCutTest,
    testing::Values(CutCase{"FirstUnplayed",
                            {{false, false}, {false, false}, {true, true}},
                            0,
                            {false, true, true}},
                    CutCase{"HideBothNoneNone",
                            {{true, false}, {true, true}, {false, false}, {false, false}},
                            2,
                            {false, false, false, true}},
                    CutCase{"SeekOnlyCountsAsPassed",
                            {{false, true}, {false, false}, {false, false}},
                            1,
                            {false, false, true}},
                    CutCase{
                        "AllPassedSomehow", {{true, false}, {false, true}}, 1000, {false, false}}),
    [](const testing::TestParamInfo<CutCase>& info) { return info.param.name; });

TEST_F(LevelsScrollPanelTest, ASecondChapterReplacesTheCardsOfTheFirst) {
    Show(catalogue.AddChapter(OpenChapter("a"), 4));
    const ChapterSO& second = catalogue.AddChapter(OpenChapter("b"), 2);
    carousel.panel->UpdateContent(second);
    // Read before a frame runs. Old cards left in the row until the next frame would make this
    // six.
    EXPECT_EQ(carousel.content->ChildCount(), 2) << "the old cards leave the row at once";
    runtime.Step();
    ASSERT_EQ(carousel.panel->LevelFrames().size(), 2u);
    EXPECT_EQ(Card(0).IconImage()->SpriteName(), "b_icon");
    EXPECT_EQ(carousel.content->ChildCount(), 2);
}

TEST_F(LevelsScrollPanelTest, TheNearestCardIsSelectedAndATieGoesToTheEarlierLevel) {
    const ChapterSO& chapter = catalogue.AddChapter(OpenChapter("c"), 4);
    // With every level passed the row is not cut, so all four cards can be selected.
    for (const LevelSO* level : chapter.Levels()) SetPassed(*level, true, true);
    Show(chapter);
    // Without the hold, the row would glide towards a card instead of staying at the places set
    // below.
    Hold();
    // Card i rests at 540 + x + 240 i: x = -120 puts cards 0 and 1 at 420 and 660.
    PutContentAt(-120);
    // Both cards are 120 from the middle at 540, and the lower index wins.
    EXPECT_EQ(carousel.panel->SelectedLevelIndex, 0);
    PutContentAt(-360);
    // The same tie one card further on: cards 1 and 2 now stand at 420 and 660.
    EXPECT_EQ(carousel.panel->SelectedLevelIndex, 1);
    PutContentAt(-370);
    // Ten units more break the tie: card 1 at 410 is 130 away, card 2 at 650 only 110.
    EXPECT_EQ(carousel.panel->SelectedLevelIndex, 2);
    EXPECT_EQ(Card(2).GetTransform().SiblingIndex(), 3) << "the selected card is drawn last";
    // At x = -370 card 0 stands at 170, 370 from the middle, and card 3 at 890, 350 away. Card 0
    // is therefore just the farther one and goes behind all others.
    EXPECT_EQ(Card(0).GetTransform().SiblingIndex(), 0) << "the farthest first";
}

TEST_F(LevelsScrollPanelTest, TheRowGlidesAtConstantSpeedAndLandsExactlyOnTheCard) {
    const ChapterSO& chapter = catalogue.AddChapter(OpenChapter("c"), 5);
    for (const LevelSO* level : chapter.Levels()) SetPassed(*level, true, false);
    Show(chapter);
    Hold();
    PutContentAt(-600);  // cards 2 and 3 tie: card 2's place is -480
    // PutContentAt has already run a frame, so a glide that ignored the hold would have moved the
    // row by now.
    EXPECT_FLOAT_EQ(ContentX(), -600) << "held rows do not glide";
    PointerEventData data;
    carousel.panel->OnEndDrag(data);
    // The glide covers 600 units a second. At 60 frames a second that is 10 a frame, so the 120
    // units from -600 to -480 take twelve frames, well within the thirty allowed.
    const float step = Engine::Time::DeltaTime() * 600;
    float last = ContentX();
    for (int frame = 0; frame < 30 && ContentX() != -480; ++frame) {
        runtime.Step();
        EXPECT_LE(ContentX(), -480) << "never past the card";
        // The last stride may be cut short to land on the card, so only strides that end before it
        // must have the full length.
        if (ContentX() != -480) {
            EXPECT_NEAR(ContentX() - last, step, 1e-3f);
        }
        last = ContentX();
    }
    EXPECT_EQ(ContentX(), -480) << "exactly on the card's place";
    EXPECT_EQ(carousel.panel->SelectedLevelIndex, 2);
    // The offset that centres card 2 is two spacings of 240 to the left.
    EXPECT_EQ(carousel.panel->CalculateOffsetByX(carousel.panel->LevelFrames(), 2), -480);
}

TEST_F(LevelsScrollPanelTest, AFastRowCoastsBeforeItGlides) {
    const ChapterSO& chapter = catalogue.AddChapter(OpenChapter("c"), 5);
    for (const LevelSO* level : chapter.Levels()) SetPassed(*level, true, false);
    Show(chapter);
    carousel.content->SetAnchoredX(-500);
    // The nearest resting place, -480, lies to the right of -500 while this velocity points left.
    // A row moving below -500 on the next frame is therefore coasting, not gliding.
    carousel.scroll->SetVelocity({-400, 0});
    runtime.Step();
    EXPECT_LT(ContentX(), -500) << "the inertia carries the row on";
    EXPECT_LT(carousel.scroll->Velocity().x, -50);
    // Leaves ample time for the coasting to die down and the glide to finish.
    for (int frame = 0; frame < 300; ++frame) runtime.Step();
    EXPECT_EQ(carousel.scroll->Velocity(), Vector2(0));
    // The test does not fix which card the row stops at, only that its place matches the selected
    // index, 240 units per card.
    const int selected = carousel.panel->SelectedLevelIndex;
    EXPECT_EQ(ContentX(), -240.0f * float(selected)) << "then it stands centred";
}

// GetParam() can be used while the base is being constructed, because GoogleTest sets the
// parameter before it creates the fixture.
class LevelsScrollPanelScaleTest : public LevelsScrollPanelTest,
                                   public testing::WithParamInterface<float> {
protected:
    // Far apart: every card but the middle one is past the full distance.
    LevelsScrollPanelScaleTest()
        : LevelsScrollPanelTest({.spacing = 600, .scaleFactor = GetParam()}) {}
};

TEST_P(LevelsScrollPanelScaleTest, OneInTheMiddleAndTheSmallestPastTheFullDistance) {
    const ChapterSO& chapter = catalogue.AddChapter(OpenChapter("c"), 3);
    Show(chapter);  // the first level is unplayed: the row stays on it
    runtime.Step();
    EXPECT_EQ(CardScale(0), 1.0f);
    // A factor of 0.4 leaves 0.6, and 1.0 leaves 0. With 1.5 the difference would be -0.5, which
    // would mirror the card, so the scale is held at 0.
    const float smallest = std::max(0.0f, 1 - GetParam());
    EXPECT_FLOAT_EQ(CardScale(1), smallest);
    EXPECT_FLOAT_EQ(CardScale(2), smallest);
    EXPECT_EQ(Card(0).GetTransform().SiblingIndex(), 2);
}

// One factor below, one at and one above the point where the smallest scale reaches zero.
INSTANTIATE_TEST_SUITE_P(Factors, LevelsScrollPanelScaleTest, testing::Values(0.4f, 1.0f, 1.5f));

}  // namespace
