// The gameplay page: timer text, alive count, banners, base controls, timer and blood screen
// across enabling, and a page without its optional widgets.
#include "game/interface/gameplay/gameplay_page.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/tween.h"
#include "game/interface/gameplay/survivors_status_panel.h"
#include "tests/game/interface/gameplay_test_util.h"

using namespace GameplayTest;
using Shadehold::UserInterface::Gameplay::GameplayPage;
using Shadehold::UserInterface::Gameplay::GameplayPageDef;
using Shadehold::UserInterface::Gameplay::SurvivorsStatusPanel;
using Shadehold::UserInterface::Gameplay::SurvivorsStatusPanelDef;

namespace {

// The alpha starts at 0.8 so that a page which fails to clear the screen on enabling is caught;
// the red part is there to check that clearing touches the alpha alone.
constexpr Color BloodRed{0.6f, 0, 0, 0.8f};

// Builds a page with these widgets wired in and enables it once, so each test starts from the
// state that enabling leaves. The page's other panels are not given to it here.
class GameplayPageTest : public testing::Test, public Fixture {
protected:
    GameplayPageTest() {
        GameObject& object = MakeRect("Gameplay", canvas, {0, 0}, {800, 600}).GetGameObject();
        // The object is inactive while its children are made and the definition is filled in, so
        // the page is first enabled with its widgets in place.
        object.SetActive(false);
        Transform* page = &object.GetTransform();
        baseUI = &MakeRect("BaseUI", page, {0, 0}, {800, 600}).GetGameObject();
        timerGO = &MakeRect("Timer", page, {0, 0}, {100, 40}).GetGameObject();
        timerText = &MakeText("TimerText", &timerGO->GetTransform(), {0, 0}, {100, 40});
        countText = &MakeText("Count", page, {0, 0}, {100, 40});
        startText = &UiTest::MakeImage("Start", page, {0, 0}, {300, 80});
        levelPassedText = &UiTest::MakeImage("Passed", page, {0, 0}, {300, 80});
        // Both banners and the bonus text start hidden, so a test that finds one active knows that
        // the page showed it.
        startText->GetGameObject().SetActive(false);
        levelPassedText->GetGameObject().SetActive(false);
        blood = &UiTest::MakeImage("Blood", page, {0, 0}, {800, 600});
        blood->SetColor(BloodRed);
        bonusText = &MakeText("Bonus", page, {200, 500}, {100, 40});
        bonusText->GetGameObject().SetActive(false);
        panel = &MakeRect("Panel", page, {0, 0}, {400, 40})
                     .GetGameObject()
                     .AddComponent<SurvivorsStatusPanel>(
                         SurvivorsStatusPanelDef{.statusFrameTemplate = StatusFrameTemplate()});
        gameplay = &object.AddComponent<GameplayPage>(GameplayPageDef{
            .baseUI = baseUI,
            .timerGO = timerGO,
            .timerText = timerText,
            .survivorsCountText = countText,
            .levelPassedText = levelPassedText,
            .startText = startText,
            .survivorsStatusPanel = panel,
            .bloodScreen = blood,
            .bonusTimeText = bonusText,
        });
        // This is the page's first enabling. The test on enabling reads its results straight away,
        // with no call of its own before them.
        object.SetActive(true);
    }
    void SetPageActive(bool active) { gameplay->GetGameObject().SetActive(active); }
    // Survivors share one name and colour, as the tests tell them apart by index. The pointers do
    // not own them.
    std::vector<Survivor*> MakeSurvivors(int count) {
        std::vector<Survivor*> made;
        for (int i = 0; i < count; ++i) made.push_back(&MakeSurvivor("Survivor", Color::Green()));
        return made;
    }

    GameObject* baseUI = nullptr;
    GameObject* timerGO = nullptr;
    Text* timerText = nullptr;
    Text* countText = nullptr;
    Image* startText = nullptr;
    Image* levelPassedText = nullptr;
    Image* blood = nullptr;
    Text* bonusText = nullptr;
    SurvivorsStatusPanel* panel = nullptr;
    GameplayPage* gameplay = nullptr;
};

TEST_F(GameplayPageTest, TheTimerShowsMinutesAndSecondsWithoutHours) {
    struct Case {
        float seconds;
        const char* shown;
    };
    // 3725 s is 1 h 2 min 5 s, and the hour is dropped to leave 02:05. The last case and 0.999
    // belong together: 0.999 must stay 00:00 while 59.9999 must become 01:00, so neither cutting
    // off the fraction nor rounding to the nearest second passes both.
    for (Case c : {Case{75.4f, "01:15"}, Case{3600, "00:00"}, Case{0.999f, "00:00"},
                   Case{3725, "02:05"}, Case{59.9999f, "01:00"}}) {
        gameplay->SetTimerTime(c.seconds);
        EXPECT_EQ(timerText->GetText(), c.shown) << c.seconds;
    }
}

TEST_F(GameplayPageTest, TimeWonWhileTheTimerIsShownRisesBesideItAndFades) {
    // The timer has to be shown first, since time written while it is hidden earns no bonus. The
    // write of 50 is the first mark, and the drop to 49.8 moves the mark down without showing
    // anything.
    gameplay->ShowTimer(true);
    gameplay->SetTimerTime(50);
    gameplay->SetTimerTime(49.8f);
    EXPECT_FALSE(bonusText->GetGameObject().ActiveSelf()) << "the time running down wins nothing";
    // The jump is 64.6 - 49.8 = 14.8 s, which must read as 15: the shown bonus is rounded, not cut
    // to 14.
    gameplay->SetTimerTime(64.6f);  // a task's 15 s, less the 0.2 s since the last tick
    ASSERT_TRUE(bonusText->GetGameObject().ActiveSelf());
    EXPECT_EQ(bonusText->GetText(), "+15 s");
    // The height is read once the bonus is up and before time runs, so the comparison is with
    // where this rise began.
    const float startY = RectTransform::Of(*bonusText)->AnchoredPosition().y;
    runtime.RunFor(GameplayPage::BonusRiseTime / 2);
    EXPECT_GT(RectTransform::Of(*bonusText)->AnchoredPosition().y, startY) << "it rises";
    // One and a half rise times have now passed, which is enough for the text to hide itself.
    runtime.RunFor(GameplayPage::BonusRiseTime);
    EXPECT_FALSE(bonusText->GetGameObject().ActiveSelf()) << "and is gone";
}

TEST_F(GameplayPageTest, TimeWrittenWhileTheTimerIsHiddenShowsNoBonus) {
    gameplay->ShowTimer(false);
    // The jump from 10 to 40 would be a bonus of 30 s if the timer were shown. Nothing may be kept
    // from it for later, so showing the timer afterwards must not bring it up.
    gameplay->SetTimerTime(10);
    gameplay->SetTimerTime(40);
    gameplay->ShowTimer(true);
    gameplay->SetTimerTime(39.8f);  // the first shown write only sets the mark
    EXPECT_FALSE(bonusText->GetGameObject().ActiveSelf());
}

TEST_F(GameplayPageTest, TheAliveCountFollowsEveryDeath) {
    std::vector<Survivor*> survivors = MakeSurvivors(5);
    // These two die before the page has been given the list, so the first count has to come from
    // each survivor's state and not from deaths the page heard of.
    survivors[1]->Kill();
    survivors[3]->Kill();
    gameplay->CheckSurvivorsStatus(survivors);
    EXPECT_EQ(countText->GetText(), "3/5");
    EXPECT_EQ(panel->Frames().size(), 5u) << "one status frame per survivor";
    // From here the list is not passed again: the text has to change by itself as each survivor
    // dies.
    survivors[0]->Kill();
    EXPECT_EQ(countText->GetText(), "2/5");
    // Killing the same survivor again must leave the count at 2. A page that took one off for each
    // call would show 1/5.
    survivors[0]->Kill();
    EXPECT_EQ(countText->GetText(), "2/5") << "a body dies once";
    survivors[2]->Kill();
    survivors[4]->Kill();
    EXPECT_EQ(countText->GetText(), "0/5");
}

TEST_F(GameplayPageTest, EnablingHidesTheTimerShowsTheControlsAndClearsTheBloodScreen) {
    // Nothing has been called on the page yet, so these values come from the enabling at the end
    // of the fixture's constructor.
    EXPECT_FALSE(timerGO->ActiveSelf());
    EXPECT_TRUE(baseUI->ActiveSelf());
    EXPECT_FLOAT_EQ(blood->Alpha(), 0);
    EXPECT_FLOAT_EQ(blood->GetColor().r, BloodRed.r) << "the colour is kept";

    gameplay->ShowTimer(true);
    EXPECT_TRUE(timerGO->ActiveSelf());
    gameplay->HideBaseUI(true);
    EXPECT_FALSE(baseUI->ActiveSelf());
    // The timer, the controls and the blood screen are now all in the opposite state to the one
    // enabling gives, so the next cycle has something to reset in each.
    blood->SetAlpha(1);

    SetPageActive(false);
    SetPageActive(true);
    EXPECT_FALSE(timerGO->ActiveSelf());
    EXPECT_TRUE(baseUI->ActiveSelf());
    EXPECT_FLOAT_EQ(blood->Alpha(), 0);

    // Enabling has already shown the controls, so this checks that showing them again does no
    // harm.
    gameplay->HideBaseUI(false);
    EXPECT_TRUE(baseUI->ActiveSelf());
    gameplay->ShowTimer(false);
    EXPECT_FALSE(timerGO->ActiveSelf());
}

TEST_F(GameplayPageTest, ABannerFadesInHoldsFadesOutAndHides) {
    gameplay->ShowStartText();
    EXPECT_TRUE(startText->GetGameObject().ActiveSelf());
    // The alpha is 0 in the same frame as the call, so the banner does not flash at full strength
    // before its fade begins.
    EXPECT_FLOAT_EQ(startText->Alpha(), 0);
    // The checks fall at 0.25, 0.55, 2.45, 2.75 and 3.05 s: part way in, full, still full, part
    // way out, and hidden. They sit a little to either side of the steps, so the length of a frame
    // does not decide the result.
    runtime.RunFor(0.25f);
    EXPECT_GT(startText->Alpha(), 0.0f);
    EXPECT_LT(startText->Alpha(), 1.0f);
    runtime.RunFor(0.3f);
    EXPECT_FLOAT_EQ(startText->Alpha(), 1);
    runtime.RunFor(1.9f);  // 2.45 s in
    EXPECT_FLOAT_EQ(startText->Alpha(), 1);
    runtime.RunFor(0.3f);
    EXPECT_LT(startText->Alpha(), 1.0f);
    EXPECT_TRUE(startText->GetGameObject().ActiveSelf());
    runtime.RunFor(0.3f);
    EXPECT_FLOAT_EQ(startText->Alpha(), 0);
    EXPECT_FALSE(startText->GetGameObject().ActiveSelf());
    EXPECT_FALSE(levelPassedText->GetGameObject().ActiveSelf()) << "the other banner stays";
}

TEST_F(GameplayPageTest, ABannerShownAgainWhileFadingRestartsWithoutTheOldSteps) {
    gameplay->ShowLevelPassedText();
    runtime.RunFor(2.7f);  // fading out
    ASSERT_LT(levelPassedText->Alpha(), 1.0f);
    gameplay->ShowLevelPassedText();
    EXPECT_FLOAT_EQ(levelPassedText->Alpha(), 0);
    // This is 3.3 s after the first showing and 0.6 s after the second. If the old steps were
    // still queued, their hide would have run by now; instead the banner has finished its new fade
    // in.
    runtime.RunFor(0.6f);  // past where the first showing would have hidden it
    EXPECT_TRUE(levelPassedText->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(levelPassedText->Alpha(), 1);
    // The second showing is now 3.1 s old, so it ends on its own schedule.
    runtime.RunFor(2.5f);
    EXPECT_FALSE(levelPassedText->GetGameObject().ActiveSelf());
}

TEST_F(GameplayPageTest, DisablingThePageHidesTheBannersAndDropsTheirFades) {
    gameplay->ShowStartText();
    gameplay->ShowLevelPassedText();
    // At 0.2 s both banners are still fading in, so there are running tweens for the disabling to
    // drop.
    runtime.RunFor(0.2f);
    SetPageActive(false);
    EXPECT_FALSE(startText->GetGameObject().ActiveSelf());
    EXPECT_FALSE(levelPassedText->GetGameObject().ActiveSelf());
    EXPECT_FALSE(Tweening::IsTweening(*startText));
    EXPECT_FALSE(Tweening::IsTweening(*levelPassedText));
    // The alpha is kept as it was when the page went off. After a second of the enabled page it
    // must be the same, which shows that no fade was resumed.
    const float alpha = startText->Alpha();
    SetPageActive(true);
    runtime.RunFor(1);
    EXPECT_FALSE(startText->GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(startText->Alpha(), alpha);
}

TEST(GameplayPage, WorksWithOnlySomeOfItsWidgets) {
    Fixture ui;
    Text& count = MakeText("Count", ui.canvas, {0, 0}, {100, 40});
    GameObject& object = MakeRect("Gameplay", ui.canvas, {0, 0}, {800, 600}).GetGameObject();
    // The alive count is the one widget given, so every other pointer in the definition keeps its
    // default.
    auto& gameplay =
        object.AddComponent<GameplayPage>(GameplayPageDef{.survivorsCountText = &count});
    // A widget that was not given comes back as null, so callers of these getters have to check.
    EXPECT_EQ(gameplay.MoveJoystick(), nullptr);
    EXPECT_EQ(gameplay.LeaderBoard(), nullptr);
    EXPECT_EQ(gameplay.PowerUpPanel(), nullptr);
    EXPECT_EQ(gameplay.TasksList(), nullptr);
    EXPECT_EQ(gameplay.AlarmScreen(), nullptr);

    std::vector<Survivor*> survivors = {&MakeSurvivor("A", Color::Red()),
                                        &MakeSurvivor("B", Color::Blue())};
    gameplay.CheckSurvivorsStatus(survivors);
    EXPECT_EQ(count.GetText(), "2/2");
    // These calls have no widget to act on. The test is that they return and that the count still
    // works afterwards.
    gameplay.SetTimerTime(12);
    gameplay.ShowTimer(true);
    gameplay.HideBaseUI(true);
    gameplay.ShowStartText();
    gameplay.ShowLevelPassedText();
    survivors[0]->Kill();
    EXPECT_EQ(count.GetText(), "1/2");
    // Unlike Kill, this takes the survivor's object away. A frame is stepped, and then the recount
    // is asked for directly. The total stays 2, as it counts the survivors the page was given and
    // not those still present.
    Destroy(survivors[1]->GetGameObject());
    ui.runtime.Step();
    gameplay.OnSurvivorDied();
    EXPECT_EQ(count.GetText(), "0/2") << "a removed survivor is not alive";
}

}  // namespace
