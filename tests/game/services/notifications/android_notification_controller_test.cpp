/*
 * Checks the Android reminder controller against a recording notification service, so channels,
 * sent reminders, updates and cancellations can be read back as data. The fixture builds the
 * runtime, the event and the reminder data; a test sets the permission status or the opening
 * intent first, calls Start, then moves the clock, the frames or the pause state. That order
 * matters because the start itself asks for the permission and looks at the intent. Two times run
 * apart: the wall clock is a fixture variable, while frame time advances through the runtime. The
 * last test needs no fixture and parses a time of day.
 */
#include "game/services/notifications/android_notification_controller.h"

#include <gtest/gtest.h>

#include <regex>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/notifications/notifications.h"
#include "engine/storage/preferences.h"
#include "game/services/notification_event.h"
#include "game/services/notifications/notification_data.h"

namespace {

using namespace std::chrono_literals;
using Brightkit::AndroidNotificationController;
using Engine::NotificationStatus;
using Engine::PermissionStatus;

// Members are destroyed in reverse order of declaration, so the event and the data would go before
// the runtime. That is why the destructor empties the scenes itself, while both are still alive.
class AndroidNotificationControllerTest : public testing::Test {
protected:
    // The objects go before the assets they point into, as in a run.
    ~AndroidNotificationControllerTest() override { runtime.Scenes().DestroyEverything(); }
    AndroidNotificationControllerTest() {
        // The lambda reads the member at each call, so a test moves the wall clock by assigning to
        // it. Running frames leaves this clock where it is.
        runtime.SetWallClock([this] { return now; });
        event.OnNotify.Add([this] { ++raised; });
    }

    // The default of 33 lies just above the limit, so the permission is asked for. Each call makes
    // a new object and overwrites the pointer to the previous one.
    AndroidNotificationController& Start(int sdkLevel = 33) {
        object = &Engine::GameObject::Create("Notifications");
        return object->AddComponent<AndroidNotificationController>(
            Brightkit::AndroidNotificationControllerDef{
                .notificationEvent = &event, .notificationData = &data, .sdkLevel = [sdkLevel] {
                    return sdkLevel;
                }});
    }
    // Looked up afresh at each call, because a test may replace the backend and a kept reference
    // would then point at the old recording.
    Engine::RecordingNotifications& Service() {
        return *runtime.GetService<Engine::NotificationService>().Recording();
    }
    void Pause(bool paused) { runtime.GetService<Engine::Application>().SetPaused(paused); }
    // The identifier is the same for every intent, so two openings differ only in their data
    // string. Call it before Start or Return, which make the controller look at the intent.
    void OpenedBy(std::string intentData) {
        Service().lastIntent = Engine::NotificationIntent{
            .id = 7, .channel = "ChannelId", .notification = {.intentData = std::move(intentData)}};
    }
    // Leaves the app and comes back.
    void Return() {
        Pause(true);
        Pause(false);
    }

    Engine::Runtime runtime;
    Engine::PreferencesScope preferences;
    // A fixed instant lets fire times be compared exactly, as an offset from the start.
    Engine::NotificationClock::time_point start =
        Engine::NotificationClock::time_point(1'700'000'000s);
    Engine::NotificationClock::time_point now = start;
    NotificationEvent event;
    Brightkit::NotificationData data{{.title = "The hunter is waiting", .message = "Come back"}};
    Engine::GameObject* object = nullptr;
    int raised = 0;
};

TEST_F(AndroidNotificationControllerTest, ThePermissionIsAskedForOnlyAboveLevel32) {
    for (int level : {31, 32, 33, 34}) {
        SCOPED_TRACE(level);
        // Gives each round an empty recording; otherwise the counts of the earlier levels would
        // add up, and 34 would see two requests instead of one.
        runtime.GetService<Engine::NotificationService>().SetBackend(nullptr);
        Start(level);
        EXPECT_EQ(Service().permissionRequests, level > 32 ? 1 : 0);
        ASSERT_EQ(Service().channels.size(), 1u) << "allowed at once: the start goes on";
        // Going away makes the controller schedule a reminder, which lands in this round's
        // recording and is dropped with it.
        Engine::DestroyImmediate(*object);
    }
}

TEST_F(AndroidNotificationControllerTest, TheStartWaitsForThePermissionThenRegistersTheChannel) {
    *Service().permission = PermissionStatus::RequestPending;
    Start();
    // Several frames pass to show that a pending answer holds the start back, not merely a delay
    // of one frame.
    runtime.RunFrames(5);
    EXPECT_TRUE(Service().channels.empty());
    EXPECT_EQ(Service().cancelAllCount, 0);

    *Service().permission = PermissionStatus::Allowed;
    runtime.Step();
    ASSERT_EQ(Service().channels.size(), 1u);
    const Engine::NotificationChannel expected{.id = "ChannelId",
                                               .name = "Notification_Channel",
                                               .description = "Reminder Notifications",
                                               .importance = Engine::NotificationImportance::High,
                                               .lockScreenVisibility = 0};
    EXPECT_EQ(Service().channels.front(), expected);
    EXPECT_EQ(Service().cancelAllCount, 1) << "the app's notifications are cleaned at start";
}

TEST_F(AndroidNotificationControllerTest, ADeniedPermissionStopsTheStartButPausingStillSchedules) {
    *Service().permission = PermissionStatus::RequestPending;
    // With an unseen intent in place a completed start would raise the event, so the zero below
    // really shows that detection was skipped.
    OpenedBy("tapped");
    Start();
    runtime.Step();
    *Service().permission = PermissionStatus::Denied;
    // Two seconds is longer than the one second a reward waits, so a late raise would be caught
    // too.
    runtime.RunFor(2);
    EXPECT_TRUE(Service().channels.empty());
    EXPECT_EQ(raised, 0) << "opening by notification is not detected in this run";
    Pause(true);
    EXPECT_EQ(Service().sent.size(), 1u);
}

TEST_F(AndroidNotificationControllerTest, PausingSchedulesTheReminderTwoMinutesAfterTheStart) {
    AndroidNotificationController& controller = Start();
    // Moves the clock off the start so the two possible bases differ: counted from the start the
    // reminder fires at 120 s, counted from the pause it would be 150 s.
    now += 30s;
    Pause(true);
    ASSERT_EQ(Service().sent.size(), 1u);
    const auto& sent = Service().sent.front();
    EXPECT_EQ(sent.channel, "ChannelId");
    EXPECT_EQ(controller.NotificationIdentifier(), sent.id);
    const Engine::Notification& reminder = sent.notification;
    EXPECT_EQ(reminder.title, "The hunter is waiting");
    EXPECT_EQ(reminder.text, "Come back");
    EXPECT_EQ(reminder.smallIcon, "icon_0");
    EXPECT_EQ(reminder.largeIcon, "icon_1");
    EXPECT_EQ(reminder.color, (Engine::Color{0, 0, 1, 1}));
    EXPECT_TRUE(reminder.showTimestamp);
    EXPECT_EQ(reminder.fireTime, start + 2min);
    // The number after "data" varies, so the pattern captures it and the rest must match exactly.
    // Digits alone are accepted, which rules out a negative number.
    const std::regex intent(R"re(\{"title": "Notification 1", "data(\d+)": "200"\})re");
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(reminder.intentData, parts, intent)) << reminder.intentData;
    EXPECT_LE(std::stoi(parts[1]), 9999);
    EXPECT_EQ(Service().cancelAllCount, 2) << "cleaned at start and before scheduling";
}

TEST_F(AndroidNotificationControllerTest, ALaterPauseUpdatesOrSendsAgainByTheStatus) {
    AndroidNotificationController& controller = Start();
    Pause(true);
    Pause(false);
    // Kept because a later send replaces the controller's identifier, and the checks below need
    // the old one.
    const int first = controller.NotificationIdentifier();

    // Still scheduled: replaced under its identifier, the fire time the one of the start.
    now += 3min;
    Pause(true);
    Pause(false);
    ASSERT_EQ(Service().updates.size(), 1u);
    EXPECT_EQ(Service().updates[0].id, first);
    EXPECT_EQ(Service().updates[0].notification.fireTime, start + 2min)
        << "three minutes in, the fire time handed over has passed";
    // An update is recorded apart from a send, so this count stays at one.
    EXPECT_EQ(Service().sent.size(), 1u);

    // Delivered: taken off the screen and the schedule, and a new one sent.
    Service().SetStatus(first, NotificationStatus::Delivered);
    Pause(true);
    Pause(false);
    EXPECT_EQ(Service().cancelledDisplayed, std::vector<int>{first});
    EXPECT_EQ(Service().cancelledScheduled, std::vector<int>{first});
    ASSERT_EQ(Service().sent.size(), 2u);
    // The controller must follow the new reminder, or the next pause would ask for the status of
    // the cancelled one.
    EXPECT_EQ(controller.NotificationIdentifier(), Service().sent[1].id);
    EXPECT_NE(controller.NotificationIdentifier(), first);

    // Unavailable: nothing.
    Service().SetStatus(controller.NotificationIdentifier(), NotificationStatus::Unavailable);
    Pause(true);
    EXPECT_EQ(Service().sent.size(), 2u);
    EXPECT_EQ(Service().updates.size(), 1u);
}

TEST_F(AndroidNotificationControllerTest, TheReminderIsScheduledWhenTheControllerGoes) {
    Start();
    // No pause comes before this, so the one reminder sent can come only from the destruction.
    Engine::DestroyImmediate(*object);
    EXPECT_EQ(Service().sent.size(), 1u);
    Pause(true);
    EXPECT_EQ(Service().sent.size(), 1u) << "no longer listening";
}

TEST_F(AndroidNotificationControllerTest, ANewNotificationRewardsOnceASecondAfterOpening) {
    OpenedBy(R"({"title": "Notification 1", "data42": "200"})");
    Start();
    // Saved during the start, before any frame runs and before the reward is raised; this string
    // is what later openings are compared with.
    EXPECT_EQ(Engine::Preferences::GetString("notificationPrefs"),
              R"({"title": "Notification 1", "data42": "200"})");
    EXPECT_EQ(Service().cancelAllCount, 2) << "cleaned at start and after detecting";
    // The two runs bracket the delay of one second: nothing at 0.95 s, one raise by 1.05 s.
    runtime.RunFor(0.95f);
    EXPECT_EQ(raised, 0);
    runtime.RunFor(0.1f);
    EXPECT_EQ(raised, 1);

    Return();
    runtime.RunFor(2);
    EXPECT_EQ(raised, 1) << "the same notification again rewards nothing";

    // Only the data string differs from the saved one, and that is enough to count as a new
    // notification.
    OpenedBy("another");
    Return();
    runtime.RunFor(1.1f);
    EXPECT_EQ(raised, 2);
}

TEST_F(AndroidNotificationControllerTest, TheSavedIntentOfAnEarlierRunRewardsNothing) {
    // Must be stored before Start, which compares the intent with the saved string.
    Engine::Preferences::SetString("notificationPrefs", "seen");
    OpenedBy("seen");
    Start();
    runtime.RunFor(2);
    EXPECT_EQ(raised, 0);
}

TEST_F(AndroidNotificationControllerTest, TheRewardKeyRaisesTheChannelAtOnceAndTabNever) {
    Start();
    runtime.Step();
    Engine::Input::Get().QueueKey(Engine::Key::Tab, true);
    runtime.Step();
    EXPECT_EQ(raised, 0) << "Tab is the mouse capture's";
    Engine::Input::Get().QueueKey(Engine::Key::F2, true);
    runtime.Step();
    EXPECT_EQ(raised, 1);
    // No release is queued, so the key is still held in this frame; a check for a held key would
    // raise a second time.
    runtime.Step();
    EXPECT_EQ(raised, 1) << "only the frame the key went down";
}

TEST(NotificationData, TheDeliveryTimeIsTodayAtItsTimeOfDay) {
    // One instant serves both the call and the comparison, so midnight passing during the test
    // cannot make the days differ.
    const auto today = std::chrono::system_clock::now();
    const auto at = Brightkit::NotificationData({.deliveryTime = "17:30:00"}).DeliveryTime(today);
    ASSERT_TRUE(at);
    const std::time_t when = std::chrono::system_clock::to_time_t(*at);
    const std::time_t reference = std::chrono::system_clock::to_time_t(today);
    std::tm local{}, day{};
    localtime_r(&when, &local);
    localtime_r(&reference, &day);
    EXPECT_EQ(local.tm_hour, 17);
    EXPECT_EQ(local.tm_min, 30);
    EXPECT_EQ(local.tm_sec, 0);
    EXPECT_EQ(local.tm_yday, day.tm_yday);
    // Each entry breaks the format in its own way: no text, an hour out of range, missing seconds,
    // trailing text and no digits. Each must give an empty result rather than a guessed time.
    for (const char* odd : {"", "25:00:00", "17:30", "17:30:00 pm", "noon"}) {
        EXPECT_FALSE(Brightkit::NotificationData({.deliveryTime = odd}).DeliveryTime(today)) << odd;
    }
}

}  // namespace
