// The return reward in the lobby as a player meets it: opened by a new notification (or the
// reward key), never over a running level, the pop-up stops the game, a tap on Collect pays the
// reward, and the coins fly to the score counter on the lobby page; the reminder is scheduled when
// the game leaves the foreground. The counter and the pop-up hold on a portrait and a landscape
// screen.

#include "content/game/reward_popup_builder.h"

#include <gtest/gtest.h>

#include "content/game/game_audio.h"
#include "engine/audio/audio_system.h"
#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/screen.h"
#include "engine/notifications/notifications.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/interface/lobby/levels_scroll_panel.h"
#include "game/interface/lobby/lobby_page.h"
#include "game/interface/lobby/player_name_panel.h"
#include "game/interface/overlay_page.h"
#include "game/level_flow/game_configurator.h"
#include "game/services/notifications/android_notification_controller.h"
#include "game/services/notifications/notification_reward_pop_up.h"
#include "game/services/reward_flying/reward_flying_counter_updater.h"
#include "game/services/reward_flying/reward_flying_system_manager.h"
#include "game/services/score_data.h"
#include "tests/content/game/game_test_util.h"
#include "tests/content/game/layout_test_util.h"

using namespace Shadehold;
using LayoutTest::ScreenRect;
// Taken from the controller itself, so the tests follow when the key is bound differently. It has
// to stay different from Tab, which one test expects to do nothing.
constexpr Engine::Key RewardKey = Brightkit::AndroidNotificationController::RewardKey;

namespace {

class ReturnRewardTest : public testing::Test {
protected:
    // Looked up anew on each call, inactive objects included, so it works while the pop-up is
    // hidden as well as while it is shown.
    NotificationRewardPopUp& PopUp() {
        auto* popUp = Engine::FindObjectOfType<NotificationRewardPopUp>(true);
        EXPECT_NE(popUp, nullptr);
        return *popUp;
    }
    // Visibility is read from the body and not from the pop-up's own object, which can be found in
    // either state.
    bool Shown() { return PopUp().Body()->ActiveInHierarchy(); }
    // Returns the raw text with its sprite tag, so a score of 1000 reads "1000 <sprite=0>".
    std::string Counter() {
        return Engine::FindObjectOfType<Brightkit::RewardFlyingCounterUpdater>()
            ->RewardTextCounter()
            ->GetText();
    }
    // A burst in flight is a child of the manager's transform, so the child count is the number of
    // bursts: 1 after a press, 0 once the coins have landed.
    int Bursts() {
        return Engine::FindObjectOfType<Brightkit::RewardFlyingSystemManager>()
            ->GetTransform()
            .ChildCount();
    }
    Engine::RecordingNotifications& Notifications() {
        return *_run.runtime.GetService<Engine::NotificationService>().Recording();
    }
    // The game goes to the background and comes back.
    void Return() {
        auto& application = _run.runtime.GetService<Engine::Application>();
        application.SetPaused(true);
        // One frame passes in the background. None is stepped after the return, so the caller must
        // run frames before it looks for the pop-up.
        _hand.Step();
        application.SetPaused(false);
    }
    // The key is down for one stepped frame. Its release is only queued and waits for the next
    // step, so a check right after this call sees the result of the press alone.
    void PressKey(Engine::Key key) {
        Engine::Input::Get().QueueKey(key, true);
        _hand.Step();
        Engine::Input::Get().QueueKey(key, false);
    }
    // The id is the same each time, so two notifications differ only in their data string. This
    // sets the intent without telling the game; the tests follow it with Return.
    void OpenedBy(std::string intentData) {
        Engine::NotificationIntent intent;
        intent.id = 3;
        intent.notification.intentData = std::move(intentData);
        Notifications().lastIntent = intent;
    }

    GameTest::Run _run{5};
    // Must be declared after the run: members are initialised in order of declaration, and this
    // one is built on the run's runtime.
    Engine::ScriptedInput _hand{_run.runtime};
};

TEST_F(ReturnRewardTest, ANewNotificationShowsThePopUpOnceAndCollectingPaysTheReward) {
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Counter(), "0 <sprite=0>");

    OpenedBy(R"({"title": "Notification 1", "data17": "200"})");
    Return();
    ASSERT_TRUE(GameTest::StepUntil(_hand, 90, [&] { return Shown(); }));
    EXPECT_EQ(Engine::Time::TimeScale(), 0);

    Engine::ScriptedPointer& finger = _hand.Finger(0);
    ASSERT_TRUE(Engine::UI::TapButton(finger, *PopUp().ButtonGetReward()));
    _hand.RunUntilIdle(5);
    // Looked at before waiting for the pop-up to close, which proves that the burst starts with
    // the press and not with the closing.
    EXPECT_EQ(Bursts(), 1) << "the coins set off at the press";
    ASSERT_TRUE(GameTest::StepUntil(_hand, 120, [&] { return !Shown(); }));
    EXPECT_EQ(Engine::Time::TimeScale(), 1);
    // A ScoreData made here has no part in the pop-up, so reading 1000 from it shows that the
    // reward was stored and not only displayed.
    EXPECT_EQ(Brightkit::ScoreData().Score(), 1000) << "saved under Score";
    EXPECT_EQ(Counter(), "1000 <sprite=0>");
    // This wait has to come after the pop-up is gone, because the burst does not move while the
    // time scale is 0.
    EXPECT_TRUE(GameTest::StepUntil(_hand, 240, [&] { return Bursts() == 0; }))
        << "the burst flies once game time runs and then goes";

    // The last intent is still the one set above, so this repeats the first return exactly. The 90
    // frames match the limit given to the first appearance.
    Return();
    _hand.RunFrames(90);
    EXPECT_FALSE(Shown()) << "the same notification rewards once";
}

TEST_F(ReturnRewardTest, TheScoreCounterIsToldApartFromTheCoins) {
    // The coins' counter shows the coin picture; the score's "<sprite=0>" must name another.
    Engine::UI::Text* score =
        Engine::FindObjectOfType<Brightkit::RewardFlyingCounterUpdater>()->RewardTextCounter();
    ASSERT_NE(score, nullptr);
    EXPECT_NE(score->SpriteSheet(), Engine::UI::Text::DefaultSpriteSheet)
        << "the default sheet's first icon is the coin";
    // The caption is a sibling of the counter's text, hence the step up to the parent before the
    // search by name.
    const Engine::Transform* caption = score->GetTransform().Parent()->Find("Caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetGameObject().GetComponent<Engine::UI::Text>()->GetText(), "Score");
}

TEST_F(ReturnRewardTest, TheRewardKeyBringsUpThePopUpWithoutANotificationAndTabDoesNot) {
    PressKey(Engine::Key::Tab);
    EXPECT_FALSE(Shown()) << "Tab is the mouse capture's";
    // No intent was set in this test, so only the key can have brought the pop-up up.
    PressKey(RewardKey);
    EXPECT_TRUE(Shown());
    ASSERT_TRUE(Engine::UI::TapButton(_hand.Finger(0), *PopUp().ButtonGetReward()));
    ASSERT_TRUE(GameTest::StepUntil(_hand, 120, [&] { return !Shown(); }));
    EXPECT_EQ(Counter(), "1000 <sprite=0>");
}

TEST_F(ReturnRewardTest, ANotificationDuringALevelWaitsForTheLobby) {
    Engine::ScriptedPointer& finger = _hand.Finger(0);
    UserInterface::UISystem& ui = *UserInterface::UISystem::Instance();
    ASSERT_TRUE(GameTest::StartFromLobby(_hand, finger, ui, false));
    // The level must really be running before the notification arrives, or staying hidden would
    // prove nothing.
    ASSERT_TRUE(GameTest::PassOfferAndTutorial(_hand, finger, *ui.GameplayPage()));

    OpenedBy(R"({"title": "Notification 1", "data42": "200"})");
    Return();
    // A second raise on top of the one from the notification; the end of the test shows that the
    // two are merged.
    PressKey(RewardKey);
    _hand.RunFrames(90);
    EXPECT_FALSE(Shown()) << "not over the running level";
    EXPECT_EQ(Engine::Time::TimeScale(), 1) << "the level plays on";
    // A time scale of 1 alone does not show that the clock moves, so game time is compared across
    // ten frames.
    const double played = Engine::Time::GameTime();
    _hand.RunFrames(10);
    EXPECT_GT(Engine::Time::GameTime(), played);

    LevelOrganization::LevelsManager::Instance()->OnSkipButtonClick();
    _hand.Step();
    ASSERT_TRUE(ui.LobbyPage()->GetGameObject().ActiveInHierarchy());
    // The limit is 5 here against 90 in the first test: the reward is already waiting and needs
    // only the lobby.
    ASSERT_TRUE(GameTest::StepUntil(_hand, 5, [&] { return Shown(); })) << "back in the lobby";
    EXPECT_EQ(Engine::Time::TimeScale(), 0);
    ASSERT_TRUE(Engine::UI::TapButton(finger, *PopUp().ButtonGetReward()));
    ASSERT_TRUE(GameTest::StepUntil(_hand, 120, [&] { return !Shown(); }));
    // Had the raises been paid separately the score would reach 2000. The 30 frames below then
    // give a second pop-up time to appear if one were still queued.
    EXPECT_EQ(Counter(), "1000 <sprite=0>") << "the two raises waited as one";
    _hand.RunFrames(30);
    EXPECT_FALSE(Shown());
}

TEST_F(ReturnRewardTest, TheCoinsChimeThroughTheRunsAudio) {
    const Brightkit::AudioData* coin =
        Content::GameAudio::Instance()->Manager().GetJingle(Brightkit::AudioDataManager::Coin);
    ASSERT_NE(coin, nullptr);
    auto& audio = _run.runtime.GetService<Engine::AudioSystem>();
    // Sees only the voices audible at the moment of the call, so it is polled while frames run.
    // The gain must equal the authored volume exactly: the right clip played quieter does not
    // count.
    auto chimed = [&] {
        for (const Engine::AudibleVoice& voice : audio.Audible()) {
            if (voice.clip == coin->AudioClip && voice.gain == coin->Volume) return true;
        }
        return false;
    };
    PressKey(RewardKey);
    ASSERT_TRUE(Engine::UI::TapButton(_hand.Finger(0), *PopUp().ButtonGetReward()));
    EXPECT_TRUE(GameTest::StepUntil(_hand, 240, chimed)) << "the run's coin jingle, at its volume";
}

TEST_F(ReturnRewardTest, LeavingTheGameSchedulesTheAuthoredReminder) {
    // No frame is stepped afterwards, so the reminder has to be sent during the pause call itself.
    _run.runtime.GetService<Engine::Application>().SetPaused(true);
    // Stops the test before element 0 of an empty list is read.
    ASSERT_EQ(Notifications().sent.size(), 1u);
    EXPECT_EQ(Notifications().sent[0].notification.title, Content::NotificationTitle);
    EXPECT_EQ(Notifications().sent[0].notification.text, Content::NotificationMessage);
    EXPECT_EQ(Notifications().sent[0].channel, "ChannelId");
    EXPECT_EQ(Notifications().channels.size(), 1u);
}

class ReturnRewardLayoutTest : public ReturnRewardTest,
                               public testing::WithParamInterface<Engine::Vector2> {
protected:
    // The base fixture has already built the lobby at the earlier screen size, so this also covers
    // a resize. The frames let the layout follow the new size before rectangles are read.
    ReturnRewardLayoutTest() {
        Engine::Screen::SetSize(int(GetParam().x), int(GetParam().y));
        _hand.RunFrames(3);
    }
};

TEST_P(ReturnRewardLayoutTest, TheCounterAndThePopUpStandOnTheScreen) {
    UserInterface::UISystem& ui = *UserInterface::UISystem::Instance();
    UserInterface::Lobby::LobbyPage& page = *ui.LobbyPage();
    auto& counter = *Engine::FindObjectOfType<Brightkit::RewardFlyingCounterUpdater>();
    LayoutTest::ExpectApartOnTheScreen({
        {"score counter", ScreenRect(counter)},
        {"name", ScreenRect(*Engine::FindObjectOfType<UserInterface::Lobby::PlayerNamePanel>())},
        {"overlay", ScreenRect(*ui.OverlayPage())},
        {"keys status", ScreenRect(*page.KeysStatusText())},
        {"carousel", ScreenRect(*page.LevelsScrollPanel())},
        {"previous", ScreenRect(*page.PrevChapterButton())},
        {"next", ScreenRect(*page.NextChapterButton())},
    });

    // Opened directly, without a notification or key, as only the layout matters here. The step
    // lays the pop-up out before it is measured.
    PopUp().Activate();
    _hand.Step();
    // Relies on the builder making the panel the body's first child; another child put before it
    // would be measured instead.
    const Engine::UI::Image& panel = *PopUp()
                                          .Body()
                                          ->GetTransform()
                                          .GetChild(0)
                                          .GetGameObject()
                                          .GetComponent<Engine::UI::Image>();
    LayoutTest::ExpectApartOnTheScreen({{"pop-up", ScreenRect(panel)}});
    EXPECT_TRUE(Engine::UI::TapButton(_hand.Finger(0), *PopUp().ButtonGetReward()))
        << "the button is reachable";
}

INSTANTIATE_TEST_SUITE_P(Screens, ReturnRewardLayoutTest,
                         testing::Values(Engine::Vector2(1280, 720), Engine::Vector2(720, 1280)),
                         [](const testing::TestParamInfo<Engine::Vector2>& info) {
                             // 1280 x 720 is named Landscape and 720 x 1280 Portrait. gtest needs
                             // the names to be unique, so a second size of either orientation
                             // would need another scheme.
                             return info.param.x > info.param.y ? "Landscape" : "Portrait";
                         });

}  // namespace
