// The desktop controls on the shipped game, headless: keys, the mouse and a gamepad reach the
// gameplay page's joystick, swipe area and power-up row the way a finger does, Escape walks
// back through the level's overlays and asks before it leaves the level for the lobby, and
// an open pop-up has the mouse and the focus to itself.

#include "content/desktop/desktop_controls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "content/game/ad_pages_builder.h"
#include "engine/ads/ad_network.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/joystick.h"
#include "game/characters/survivor/player_survivor.h"
#include "game/characters/survivor/survivor.h"
#include "game/game_data/game_data_storage.h"
#include "game/interface/finish/finish_page.h"
#include "game/interface/gameplay/gameplay_page.h"
#include "game/interface/gameplay/leave_confirm.h"
#include "game/interface/gameplay/power/power_up_button.h"
#include "game/interface/gameplay/power/power_up_panel.h"
#include "game/interface/gameplay/power/power_ups_screen.h"
#include "game/interface/gameplay/tutorial_screen.h"
#include "game/interface/leader_board.h"
#include "game/interface/lobby/lobby_page.h"
#include "game/interface/swipe_controller.h"
#include "game/interface/ui_system.h"
#include "game/level_flow/game_configurator.h"
#include "game/level_flow/hide_game_mode.h"
#include "game/level_flow/levels_manager.h"
#include "game/power_ups/power_up.h"
#include "game/services/ads/adv_controller.h"
#include "game/services/notifications/notification_reward_pop_up.h"
#include "tests/content/game/game_test_util.h"

using namespace Shadehold;
using Engine::GamepadAxis;
using Engine::Key;
using Engine::Vector2;
using Engine::Vector3;

namespace {

// A hide round on level_01 started from the lobby, its offer and tutorial closed with Escape.
class DesktopControlsTest : public testing::Test {
protected:
    // The members declared below are built before this body runs, so the game in run already
    // exists when the controls are installed and the UI system is asked for its pages.
    DesktopControlsTest() {
        controls = &Desktop::DesktopControls::Install();
        // Counts the requests to quit instead of acting on them. A test can then tell an Escape
        // that an overlay took, which leaves 0, from one that found nothing left to close in the
        // lobby, which gives 1.
        controls->OnQuit.Add([this] { ++quits; });
        ui = UserInterface::UISystem::Instance();
        page = ui->GameplayPage();
    }

    Engine::Input& In() { return run.runtime.GetService<Engine::Input>(); }
    // Press and release are queued together and one frame runs, so the key is no longer down when
    // this returns. Effects that take a frame longer need another hand.Step() from the caller.
    void Tap(Key key) {
        In().QueueKey(key, true);
        In().QueueKey(key, false);
        hand.Step();
    }
    bool StepUntil(int frames, const std::function<bool()>& done) {
        return GameTest::StepUntil(hand, frames, done);
    }

    // Does for the gamepad what Tap does for keys. The tests that use it first queue
    // QueueConnected(true).
    void TapPad(Engine::GamepadButton button) {
        In().GamepadQueue().QueueButton(button, true);
        In().GamepadQueue().QueueButton(button, false);
        hand.Step();
    }
    // Starts the round through the lobby's event instead of a press on its button. One frame later
    // the level must exist, while the power-up offer may still stand over it, so closing that is
    // left to the caller.
    bool StartHideRound() {
        ui->LobbyPage()->OnHideLevelStart.Invoke(
            run.game.asset->Assets().catalogue->FindLevel("level_01"));
        hand.Step();
        auto* level = LevelOrganization::LevelsManager::Instance()->CurrentLevel();
        // Null both when no level is loaded and when the level runs another mode. Body() and the
        // waits for the player dereference this pointer, so a test has to assert on the result
        // before it goes on.
        mode =
            level ? dynamic_cast<GameModeLogic::HideGameMode*>(level->CurrentGameMode()) : nullptr;
        return mode != nullptr;
    }
    // True when the player stands in the level, free to act.
    bool StartLevel() {
        if (!StartHideRound()) return false;
        auto* offer = page->PowerUpsScreen();
        // The offer has to be open here, since the Escape that follows is meant for it. With
        // nothing to close, the same key would go on to the tutorial or raise the leave question.
        if (!offer->GetGameObject().ActiveSelf()) return false;
        Tap(Key::Escape);
        EXPECT_FALSE(offer->GetGameObject().ActiveSelf()) << "Escape closed the offer";
        auto* tutorial = page->TutorialScreen();
        // The tutorial may not be shown, so Escape is pressed only if it is. Pressed over a free
        // level it would open the leave question and stop game time, and the wait below would then
        // run out.
        if (tutorial->GetGameObject().ActiveSelf()) {
            Tap(Key::Escape);
            hand.Step();
            EXPECT_TRUE(tutorial->Skipped()) << "Escape is the tutorial's closing tap";
        }
        // Gives the player up to 600 frames, ten seconds at 60 frames a second, to become active,
        // and goes on as soon as that happens.
        if (!StepUntil(600, [&] { return mode->PlayerSurvivor()->IsActive; })) return false;
        Body().InvisibilityModeEnabled = true;  // the hunter is not what these tests are about
        return true;
    }
    // Usable only after StartHideRound has returned true, because mode is null until then.
    Characters::Survivor::Survivor& Body() { return *mode->PlayerSurvivor()->Survivor(); }
    // Searches the page's children at each call and keeps no pointer. Tests also call it after an
    // answer has been given, to read that IsShown() has become false.
    UserInterface::Gameplay::LeaveConfirm& Question() {
        auto* question =
            page->GetGameObject().GetComponentInChildren<UserInterface::Gameplay::LeaveConfirm>();
        EXPECT_NE(question, nullptr);
        return *question;
    }

    // Declared first because hand is built from run.runtime. Members are destroyed in reverse
    // order, so the runtime also outlives the input that drives it. The raw pointers below own
    // nothing.
    GameTest::Run run{7};
    Engine::ScriptedInput hand{run.runtime};
    Desktop::DesktopControls* controls = nullptr;
    UserInterface::UISystem* ui = nullptr;
    UserInterface::Gameplay::GameplayPage* page = nullptr;
    GameModeLogic::HideGameMode* mode = nullptr;
    int quits = 0;
};

TEST_F(DesktopControlsTest, KeysAndTheLeftStickPushTheJoystickAndTheBodyWalks) {
    ASSERT_TRUE(StartLevel());
    Engine::UI::Joystick& joystick = *page->MoveJoystick();
    const Vector3 start = Body().GetTransform().Position();
    // Only the press is queued, so W counts as held through all 30 frames until its release is
    // queued further down.
    In().QueueKey(Key::W, true);
    hand.RunFrames(30);
    EXPECT_TRUE(joystick.IsHeld());
    EXPECT_EQ(joystick.Direction(), Vector2(0, 1));
    EXPECT_GT(glm::length(Body().GetTransform().Position() - start), 0.5f) << "it walked";
    In().QueueKey(Key::Left, true);
    hand.Step();
    // W alone gives (0, 1) and Left adds (-1, 0). The sum (-1, 1) has length 1.4142, and scaled
    // back to length 1 its x is -1 / 1.4142 = -0.7071, so a diagonal is no faster than a straight
    // push.
    EXPECT_NEAR(joystick.Direction().x, -0.70710678f, 1e-4f) << "W and Left: a diagonal";
    // Both keys have to be up before the gamepad part. A key still held would go on pushing the
    // joystick and hide what the stick does.
    In().QueueKey(Key::W, false);
    In().QueueKey(Key::Left, false);
    hand.Step();
    EXPECT_FALSE(joystick.IsHeld());

    In().GamepadQueue().QueueConnected(true);
    In().GamepadQueue().QueueAxis(GamepadAxis::LeftX, 0.1f);  // within the dead zone
    hand.RunFrames(2);
    EXPECT_FALSE(joystick.IsHeld());
    In().GamepadQueue().QueueAxis(GamepadAxis::LeftX, 0.6f);
    hand.RunFrames(2);
    // Beyond the dead zone the value arrives as it was sent, without rescaling. Stretching the
    // range above a dead zone of 0.2, for example, would turn 0.6 into (0.6 - 0.2) / 0.8 = 0.5 and
    // fail here.
    EXPECT_EQ(joystick.Direction(), Vector2(0.6f, 0));
    In().GamepadQueue().QueueAxis(GamepadAxis::LeftX, 0);
    hand.RunFrames(2);
    EXPECT_FALSE(joystick.IsHeld());
}

TEST_F(DesktopControlsTest, TheMouseAndTheRightStickDragTheSwipeAreaAndTheBodyTurns) {
    ASSERT_TRUE(StartLevel());
    UserInterface::SwipeController& swipe = *page->SwipeController();
    const Vector3 facing = Body().GetTransform().Forward();
    In().QueueMouseMotion({200, 0});
    hand.Step();
    EXPECT_FALSE(swipe.Touched) << "the mouse alone turns nothing";
    // With the button down, ten motions of 20 make the same 200 that had no effect above, so the
    // button is what makes the difference.
    In().QueueMouseButton(Engine::MouseButton::Right, true);
    for (int frame = 0; frame < 10; ++frame) {
        In().QueueMouseMotion({20, 0});
        hand.Step();
    }
    EXPECT_TRUE(swipe.Touched);
    const Vector3 turned = Body().GetTransform().Forward();
    // The dot product of two unit vectors is the cosine of the angle between them. 0.999 belongs
    // to about 2.6 degrees, so a smaller turn does not count.
    EXPECT_LT(glm::dot(facing, turned), 0.999f) << "the body turned";
    In().QueueMouseButton(Engine::MouseButton::Right, false);
    hand.Step();
    EXPECT_FALSE(swipe.Touched);

    // Tab switches the capture on here and off again below. The right button is already up, so the
    // swipe that follows can come only from the capture.
    Tap(Key::Tab);
    EXPECT_TRUE(In().MouseCaptured());
    In().QueueMouseMotion({20, 0});
    hand.Step();
    EXPECT_TRUE(swipe.Touched) << "a captured mouse turns without a button";
    Tap(Key::Tab);
    hand.Step();
    EXPECT_FALSE(In().MouseCaptured());
    EXPECT_FALSE(swipe.Touched);

    // Measured afresh, because the captured mouse has moved since turned was taken and the stick's
    // turn must be judged by itself.
    const Vector3 before = Body().GetTransform().Forward();
    In().GamepadQueue().QueueConnected(true);
    In().GamepadQueue().QueueAxis(GamepadAxis::RightX, -1);
    hand.RunFrames(10);
    EXPECT_TRUE(swipe.Touched);
    const Vector3 after = Body().GetTransform().Forward();
    // The y of the cross product carries the sign of a turn about the vertical axis. Opposite
    // turns give opposite signs and so a product below 0. A body that did not turn at all gives 0,
    // which fails too.
    EXPECT_LT(glm::cross(before, after).y * glm::cross(facing, turned).y, 0)
        << "the stick to the left turns the other way from the mouse to the right";
    In().GamepadQueue().QueueAxis(GamepadAxis::RightX, 0);
    hand.Step();
    EXPECT_FALSE(swipe.Touched);
}

TEST_F(DesktopControlsTest, ANumberKeyFiresItsPowerUpButton) {
    // Stored before the round starts, so that the row is built with a speed button in it. Two are
    // given so that one is left to count after the use.
    GameData::GameDataStorage::SetPowerUpCount("speed", 2);
    ASSERT_TRUE(StartLevel());
    const auto& items = page->PowerUpPanel()->Items();
    // The row does not take presses as soon as the level stands. A key sent earlier could be lost
    // and look like a failure of the key mapping.
    ASSERT_TRUE(StepUntil(120, [&] { return page->PowerUpPanel()->IsInteractable(); }));
    size_t speed = 0;
    while (speed < items.size() && items[speed]->PowerUp()->ID() != "speed") ++speed;
    // Catches both ways the search can be of no use: speed equals items.size() when no button has
    // that ID, and an index of 9 or more has no key from 1 to 9.
    ASSERT_LT(speed, std::min<size_t>(items.size(), 9));
    const auto anyActive = [&] {
        return std::any_of(items.begin(), items.end(),
                           [](const auto& item) { return item->PowerUp()->Active; });
    };
    // Counts on the digit keys following one another in Key. With three buttons this is Digit1 +
    // 3, the 4 key, while the last button answers to 3.
    Tap(Key(int(Key::Digit1) + int(items.size())));  // past the last button
    EXPECT_FALSE(anyActive());
    Tap(Key(int(Key::Digit1) + int(speed)));
    // Index 0 belongs to the 1 key. The whole row is checked, so a key that fired a neighbour, or
    // more than one button, is caught as well.
    for (size_t index = 0; index < items.size(); ++index) {
        EXPECT_EQ(items[index]->PowerUp()->Active, index == speed) << index;
    }
    // One of the two was used. The key past the end of the row must not have spent any.
    EXPECT_EQ(GameData::GameDataStorage::GetPowerUpCount("speed"), 1);
}

TEST_F(DesktopControlsTest, TheGamepadsBGoesBackAndAPressesTheFocusedButton) {
    In().GamepadQueue().QueueConnected(true);
    ASSERT_TRUE(StartHideRound());
    auto* offer = page->PowerUpsScreen();
    ASSERT_TRUE(offer->GetGameObject().ActiveSelf());
    TapPad(Engine::GamepadButton::B);
    EXPECT_FALSE(offer->GetGameObject().ActiveSelf()) << "B closed the offer";
    if (page->TutorialScreen()->GetGameObject().ActiveSelf()) {
        TapPad(Engine::GamepadButton::B);
        hand.Step();
    }
    // Waits for the row and not for the player as StartLevel does, since A can only focus and
    // press buttons that are interactable.
    ASSERT_TRUE(StepUntil(600, [&] { return page->PowerUpPanel()->IsInteractable(); }));
    Body().InvisibilityModeEnabled = true;

    // The power-up row's buttons are the pressable ones: A focuses the first, then presses it.
    const auto& items = page->PowerUpPanel()->Items();
    ASSERT_GE(items.size(), 2u);
    const auto activeCount = [&] {
        return std::count_if(items.begin(), items.end(),
                             [](const auto& item) { return item->PowerUp()->Active; });
    };
    TapPad(Engine::GamepadButton::A);
    // Kept only to compare identities after the focus has moved.
    const Engine::UI::Button* first = controls->Focus().Focused();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(activeCount(), 0) << "the first A only focuses";
    TapPad(Engine::GamepadButton::A);
    EXPECT_EQ(activeCount(), 1);
    TapPad(Engine::GamepadButton::DPadRight);
    // The pressed one is greyed out while its power-up runs: the focus goes to the next.
    EXPECT_NE(controls->Focus().Focused(), first);
    TapPad(Engine::GamepadButton::A);
    // The first power-up is still running, so a second press on another button makes two. Had the
    // focus stayed on the greyed button, the count would still be 1.
    EXPECT_EQ(activeCount(), 2);
}

TEST_F(DesktopControlsTest, EscapeClosesAnOpenAdPageOnceItMayBeClosed) {
    auto* pages = Engine::FindObjectOfType<Content::AdPages>(true);
    auto* ads = Brightkit::AdvController::Instance();
    ASSERT_NE(pages, nullptr);
    ASSERT_NE(ads, nullptr);
    // A fill rate of 1 lets the simulated network answer requests with an ad. The call returns a
    // message, and an empty one means that the settings were accepted.
    ASSERT_TRUE(
        run.runtime.GetService<Engine::AdsService>().OverrideSimulation({.fillRate = 1}).empty());
    ASSERT_TRUE(StepUntil(600, [&] { return ads->IsRewardedAdReady(); }));
    ads->ShowRewarded();
    hand.Step();
    ASSERT_TRUE(pages->FullScreenPage()->ActiveInHierarchy());
    // A rewarded ad has its close button from the start, so Escape can act at once. An
    // interstitial would first have to run down its countdown.
    Tap(Key::Escape);
    hand.RunFrames(5);
    EXPECT_FALSE(pages->FullScreenPage()->ActiveInHierarchy()) << "closed by its button";
    EXPECT_EQ(quits, 0) << "the lobby stays: Escape went to the ad";
}

TEST_F(DesktopControlsTest, EscapeClosesTheLeaderboardThenLeavesTheFinishPage) {
    ASSERT_TRUE(StartLevel());
    mode->OnPlayerExit();  // the escape's end: the round is won
    UserInterface::LeaderBoard* board = page->LeaderBoard();
    ASSERT_TRUE(StepUntil(600, [&] { return board->GetGameObject().ActiveInHierarchy(); }));
    hand.RunFrames(30);  // the pop-up grows before its button is pressable
    Tap(Key::Escape);
    UserInterface::Finish::FinishPage* finish = ui->FinishPage();
    // The finish page comes up some frames after the board has gone. The second Escape waits for
    // it, or it would arrive while neither is there to take it.
    ASSERT_TRUE(StepUntil(120, [&] { return finish->GetGameObject().ActiveInHierarchy(); }));
    EXPECT_FALSE(board->GetGameObject().ActiveInHierarchy());
    Tap(Key::Escape);
    hand.RunUntilIdle(5);
    hand.Step();
    EXPECT_EQ(LevelOrganization::LevelsManager::Instance()->CurrentLevel(), nullptr);
    EXPECT_TRUE(ui->LobbyPage()->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(quits, 0);
}

TEST_F(DesktopControlsTest, EscapeAsksBeforeLeavingAndASecondEscapeLeavesThenQuits) {
    ASSERT_TRUE(StartLevel());
    // StartLevel has closed the offer and the tutorial, so this Escape finds no overlay to close
    // and raises the question.
    Tap(Key::Escape);
    UserInterface::Gameplay::LeaveConfirm& leave = Question();
    EXPECT_TRUE(leave.IsShown()) << "asked first";
    EXPECT_NE(LevelOrganization::LevelsManager::Instance()->CurrentLevel(), nullptr);
    EXPECT_EQ(Engine::Time::TimeScale(), 0) << "the round waits";
    Tap(Key::Escape);
    hand.Step();
    EXPECT_EQ(LevelOrganization::LevelsManager::Instance()->CurrentLevel(), nullptr);
    EXPECT_TRUE(ui->LobbyPage()->GetGameObject().ActiveInHierarchy());
    // The scale is shared by the whole game. Left at 0 after the question, it would keep game time
    // standing in the lobby and in the next round.
    EXPECT_EQ(Engine::Time::TimeScale(), 1);
    EXPECT_EQ(quits, 0);
    Tap(Key::Escape);
    EXPECT_EQ(quits, 1);
}

TEST_F(DesktopControlsTest, StayResumesTheRoundWhereItStood) {
    ASSERT_TRUE(StartLevel());
    // Queued ahead of Escape and taken in by the same frame. No release follows, so W stays down
    // all the while the question is open.
    In().QueueKey(Key::W, true);
    Tap(Key::Escape);
    ASSERT_TRUE(Question().IsShown());
    const Vector3 at = Body().GetTransform().Position();
    const double played = Engine::Time::GameTime();
    hand.RunFrames(60);
    // Exact equality is meant: at a time scale of 0 each frame adds nothing, so even a tiny drift
    // would be a fault in the pause.
    EXPECT_EQ(Engine::Time::GameTime(), played) << "game time stood still";
    EXPECT_EQ(Body().GetTransform().Position(), at) << "W held walks nowhere under the question";
    EXPECT_FALSE(page->MoveJoystick()->IsHeld());

    // The tap also shows that the buttons work while the time scale is 0, since the answer has to
    // come through before game time moves again.
    ASSERT_TRUE(Engine::UI::TapButton(hand.Finger(0), *Question().StayButton()));
    hand.RunUntilIdle(5);
    EXPECT_FALSE(Question().IsShown());
    EXPECT_EQ(Engine::Time::TimeScale(), 1);
    hand.RunFrames(30);
    EXPECT_GT(Engine::Time::GameTime(), played);
    // W was never pressed a second time. The walk resumes from the key still being held, and the
    // distance is measured from where the body stood under the question.
    EXPECT_GT(glm::length(Body().GetTransform().Position() - at), 0.3f) << "W walks again";
    EXPECT_NE(LevelOrganization::LevelsManager::Instance()->CurrentLevel(), nullptr);
    In().QueueKey(Key::W, false);
}

TEST_F(DesktopControlsTest, TheGamepadAsksWithBAndItsFocusKeepsToTheQuestion) {
    In().GamepadQueue().QueueConnected(true);
    ASSERT_TRUE(StartLevel());
    TapPad(Engine::GamepadButton::B);
    ASSERT_TRUE(Question().IsShown());
    TapPad(Engine::GamepadButton::A);
    EXPECT_EQ(controls->Focus().Focused(), Question().StayButton())
        << "the first focus is Stay, not a power-up button under the panel";
    // Leave lies to the right of Stay. Going there and back moves the focus without pressing
    // anything, so the A that follows answers with Stay.
    TapPad(Engine::GamepadButton::DPadRight);
    EXPECT_EQ(controls->Focus().Focused(), Question().LeaveButton());
    TapPad(Engine::GamepadButton::DPadLeft);
    TapPad(Engine::GamepadButton::A);
    EXPECT_FALSE(Question().IsShown()) << "A pressed Stay";
    EXPECT_NE(LevelOrganization::LevelsManager::Instance()->CurrentLevel(), nullptr);

    // After Stay the sequence starts over: the first B asks again and only the second one leaves.
    TapPad(Engine::GamepadButton::B);
    TapPad(Engine::GamepadButton::B);
    hand.Step();
    EXPECT_EQ(LevelOrganization::LevelsManager::Instance()->CurrentLevel(), nullptr)
        << "a second B leaves";
    EXPECT_EQ(quits, 0);
}

TEST_F(DesktopControlsTest, AnOpenPopUpFreesTheCapturedMouseAndTabOpensNoPopUp) {
    // A rewarded ad ready keeps the power-up offer up until it is closed.
    ASSERT_TRUE(
        run.runtime.GetService<Engine::AdsService>().OverrideSimulation({.fillRate = 1}).empty());
    ASSERT_TRUE(
        StepUntil(600, [&] { return Brightkit::AdvController::Instance()->IsRewardedAdReady(); }));
    Tap(Key::Tab);  // wanted in the lobby; captured only while a level's controls show
    EXPECT_FALSE(In().MouseCaptured());
    ASSERT_TRUE(StartHideRound());
    // Without a loaded ad the offer closes itself within three frames, so finding it open after
    // them shows that the ad is keeping it up.
    hand.RunFrames(3);
    ASSERT_TRUE(page->PowerUpsScreen()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(In().MouseCaptured()) << "the offer's buttons take clicks";
    Tap(Key::Escape);
    if (page->TutorialScreen()->GetGameObject().ActiveSelf()) {
        EXPECT_FALSE(In().MouseCaptured());
        Tap(Key::Escape);
        hand.Step();
    }
    ASSERT_TRUE(StepUntil(600, [&] { return mode->PlayerSurvivor()->IsActive; }));
    hand.Step();
    // The Tab pressed in the lobby takes effect only now. The wish outlasts the offer and the
    // tutorial, and the mouse is captured once no overlay needs its clicks.
    EXPECT_TRUE(In().MouseCaptured()) << "playing";

    // Off and on again, which leaves the capture as it was while sending Tab twice during play.
    Tap(Key::Tab);
    Tap(Key::Tab);
    EXPECT_TRUE(In().MouseCaptured());
    auto* reward = Engine::FindObjectOfType<NotificationRewardPopUp>(true);
    ASSERT_NE(reward, nullptr);
    EXPECT_FALSE(reward->IsShown());
    EXPECT_FALSE(reward->IsWaiting()) << "Tab raised no return reward";

    Tap(Key::Escape);
    ASSERT_TRUE(Question().IsShown());
    EXPECT_FALSE(In().MouseCaptured()) << "the question's buttons take clicks";
    // Answered by a direct call, so no click, key or further Tab can be what brings the capture
    // back.
    Question().Stay();
    hand.Step();
    EXPECT_TRUE(In().MouseCaptured()) << "back to the round as it was played";
}

TEST_F(DesktopControlsTest, EscapeInANameBeingTypedEndsTheTypingAndNoMore) {
    auto* field = Engine::FindObjectOfType<Engine::UI::InputField>();
    ASSERT_NE(field, nullptr);
    field->ActivateInputField();  // as a click on it does
    hand.Step();
    ASSERT_TRUE(field->IsFocused());
    Tap(Key::Escape);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(quits, 0) << "the lobby stays";
    // The second Escape comes a frame after the typing has ended. That it now quits shows the
    // first was used up by the field and not merely ignored.
    hand.Step();
    Tap(Key::Escape);
    EXPECT_EQ(quits, 1);
}

}  // namespace
