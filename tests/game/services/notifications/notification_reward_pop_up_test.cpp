/*
 * Follows the reward pop-up from the raised event to the paid score. Raising the event shows the
 * body and sets the time scale to zero; pressing the button starts the coin flight, then pays the
 * score, and at last hides the body and lets time run again. The fixture records each flight and
 * keeps the score, so a test can check every stage by running the frames up to just before and
 * just after it. The last test builds its own objects to cover a pop-up tied to a page.
 */
#include "game/services/notifications/notification_reward_pop_up.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/storage/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/services/notification_event.h"
#include "game/services/reward_flying_event.h"
#include "game/services/score_data.h"

namespace {

// Holds the arguments of one raise of the flying event, in their order, so they can be checked
// after the press.
struct Flight {
    Engine::Vector3 position;
    float reward;
    bool isWorldPosition;
};

// The pop-up holds pointers to the event, the flying event and the score, which are declared after
// the runtime and so destroyed before it; the destructor therefore clears the scenes first.
class NotificationRewardPopUpTest : public testing::Test {
protected:
    // The objects go before the assets they point into, as in a run.
    ~NotificationRewardPopUpTest() override { runtime.Scenes().DestroyEverything(); }
    NotificationRewardPopUpTest() {
        Engine::GameObject& root =
            Engine::GameObject::CreateWith<Engine::UI::RectTransform>("PopUp");
        body = &Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Body",
                                                                          &root.GetTransform());
        button =
            &Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Get", &body->GetTransform())
                 .AddComponent<Engine::UI::Button>();
        start = &Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Start",
                                                                           &body->GetTransform());
        start->GetTransform().SetPosition({300, 400, 0});
        // The pop-up sits on the root, not on the body, so hiding the body leaves the component
        // active and able to hear the event.
        body->SetActive(false);
        flying.OnRewardFlying.Add([this](Engine::Vector3 p, float r, bool w) {
            flights.push_back({p, r, w});
        });
        popUp = &root.AddComponent<NotificationRewardPopUp>(
            NotificationRewardPopUpDef{.notificationEvent = &event,
                                       .rewardFlyingEvent = &flying,
                                       .scoreData = &score,
                                       .buttonGetReward = button,
                                       .body = body,
                                       .coinsStartPoint = start});
        // A starting score other than zero shows that the reward is added: 50 + 1000 gives the
        // 1050 expected later.
        score.SetScore(50);
    }

    Engine::Runtime runtime;
    Engine::PreferencesScope preferences;
    NotificationEvent event;
    Brightkit::RewardFlyingEvent flying;
    Brightkit::ScoreData score;
    std::vector<Flight> flights;
    Engine::GameObject* body = nullptr;
    Engine::GameObject* start = nullptr;
    Engine::UI::Button* button = nullptr;
    NotificationRewardPopUp* popUp = nullptr;
};

TEST_F(NotificationRewardPopUpTest, TheChannelShowsThePopUpAndStopsGameTime) {
    event.Raise();
    EXPECT_TRUE(body->ActiveSelf());
    EXPECT_TRUE(button->Interactable());
    EXPECT_EQ(Engine::Time::TimeScale(), 0);
    // A second of frames with a time scale of zero must leave game time exactly where it was.
    const double before = Engine::Time::GameTime();
    runtime.RunFor(1);
    EXPECT_EQ(Engine::Time::GameTime(), before);
}

TEST_F(NotificationRewardPopUpTest, TheButtonPaysTheRewardAndTheGameStaysStoppedUntil1point2s) {
    event.Raise();
    runtime.Step();
    button->Press();
    EXPECT_FALSE(button->Interactable()) << "one press collects once";
    ASSERT_EQ(flights.size(), 1u);
    EXPECT_EQ(flights[0].position, Engine::Vector3(300, 400, 0));
    // The flight carries no amount; the score is paid separately, a moment later.
    EXPECT_EQ(flights[0].reward, 0);
    EXPECT_FALSE(flights[0].isWorldPosition);

    // Brackets the payment at 0.2 s after the press: still 50 at 0.18 s, 1050 by 0.22 s. The
    // delays must run on unscaled time, since game time is stopped here.
    runtime.RunFor(0.18f);
    EXPECT_EQ(score.Score(), 50);
    runtime.RunFor(0.04f);
    EXPECT_EQ(score.Score(), 1050);
    EXPECT_EQ(Engine::Preferences::GetFloat("Score"), 1050) << "saved";

    // Now 1.17 s after the press, still short of the 1.2 s; the next 0.05 s reaches 1.22 s and
    // passes it.
    runtime.RunFor(0.95f);
    EXPECT_EQ(Engine::Time::TimeScale(), 0);
    EXPECT_TRUE(body->ActiveSelf());
    runtime.RunFor(0.05f);
    EXPECT_EQ(Engine::Time::TimeScale(), 1);
    EXPECT_FALSE(body->ActiveSelf());
}

TEST_F(NotificationRewardPopUpTest, ADisabledPopUpListensToNothing) {
    popUp->SetEnabled(false);
    event.Raise();
    EXPECT_FALSE(body->ActiveSelf());
    EXPECT_EQ(Engine::Time::TimeScale(), 1);
    popUp->SetEnabled(true);
    // Raised anew after enabling, to show that the pop-up listens again.
    event.Raise();
    EXPECT_TRUE(body->ActiveSelf());
}

TEST_F(NotificationRewardPopUpTest, OverAHiddenPageTheRaiseWaitsUntilThePageShows) {
    // Removes the fixture's own pop-up, which listens to the same event and would stop time at the
    // raise. The fixture's button, start and pop-up pointers must not be used after this.
    runtime.Scenes().DestroyEverything();
    Engine::GameObject& page = Engine::GameObject::Create("Lobby");
    Engine::GameObject& root = Engine::GameObject::Create("PopUp");
    body = &Engine::GameObject::Create("Body", &root.GetTransform());
    body->SetActive(false);
    // The page is a separate object, not a parent, so hiding it does not deactivate the pop-up.
    // The members left out serve the button press, which this test does not reach.
    root.AddComponent<NotificationRewardPopUp>(
        NotificationRewardPopUpDef{.notificationEvent = &event, .body = body, .showsOver = &page});
    runtime.Step();

    page.SetActive(false);  // a level runs
    event.Raise();
    runtime.RunFor(1);
    EXPECT_FALSE(body->ActiveSelf()) << "not over the level";
    EXPECT_EQ(Engine::Time::TimeScale(), 1) << "the level's time runs on";
    page.SetActive(true);
    // The waiting raise is taken up in a frame, so showing the page needs one step before the body
    // appears.
    runtime.Step();
    EXPECT_TRUE(body->ActiveSelf()) << "once the page is back";
    EXPECT_EQ(Engine::Time::TimeScale(), 0);
    EXPECT_FALSE(root.GetComponent<NotificationRewardPopUp>()->IsWaiting());
}

}  // namespace
