/*
 * Checks the desktop notification service: scheduling, delivery by clock, cancelling, the intent
 * read after a start from a notification, and the file that carries it all from one start to the
 * next. Each service made by the fixture works on the same file in a temporary folder, so
 * destroying one and making another plays a restart of the game. Time stands still until a test
 * moves the fixture's clock, which a running service sees at once. Tests that need a given file on
 * disk write it before the first start.
 */
#include "engine/notifications/desktop_notifications.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "tests/engine/storage/temp_folder.h"

namespace {

using namespace std::chrono_literals;
using Engine::DesktopNotifications;
using Engine::Notification;
using Engine::NotificationClock;
using Engine::NotificationStatus;

// The id has to match the channel name that the tests pass when sending, or the notification is
// not shown.
const Engine::NotificationChannel Reminders{.id = "reminders",
                                            .name = "Reminders",
                                            .description = "Come back",
                                            .importance = Engine::NotificationImportance::High};

class DesktopNotificationsTest : public testing::Test {
protected:
    // Plays one start of the game. The clock callback reads the fixture's time at each call, so
    // moving it also moves the time of services already running; it holds a pointer to the
    // fixture, so a service must not outlive the test.
    std::unique_ptr<DesktopNotifications> Start(bool openedFromNotification = false) {
        return std::make_unique<DesktopNotifications>(Engine::DesktopNotificationsDef{
            .file = File(), .openedFromNotification = openedFromNotification, .now = [this] {
                return now;
            }});
    }
    std::filesystem::path File() const { return folder.Path() / "saved" / "notifications.json"; }
    // A negative delay gives a fire time that has already passed.
    Notification Reminder(std::chrono::minutes in, std::string intent = "intent") const {
        return {.title = "Back?",
                .text = "The hunter waits",
                .smallIcon = "icon_0",
                .largeIcon = "icon_1",
                .color = Engine::Color::Blue(),
                .showTimestamp = true,
                .fireTime = now + in,
                .intentData = std::move(intent)};
    }
    void WriteFile(const std::string& text) const {
        // An output stream does not create folders, and no service may have run yet to make this
        // one.
        std::filesystem::create_directories(File().parent_path());
        std::ofstream(File()) << text;
    }

    TempFolder folder;
    // A fixed moment, so that no result depends on the time of the machine.
    NotificationClock::time_point now = NotificationClock::time_point(1'800'000'000s);
};

TEST_F(DesktopNotificationsTest, AScheduledNotificationSurvivesARestartWithItsChannel) {
    const Notification reminder = Reminder(2min);
    int id = 0;
    {
        // The first service ends with this block, so the next one can know the notification only
        // from the file.
        auto service = Start();
        service->RegisterChannel(Reminders);
        id = service->SendNotification(reminder, "reminders");
        EXPECT_GT(id, 0);
        EXPECT_EQ(service->CheckScheduledNotificationStatus(id), NotificationStatus::Scheduled);
    }
    auto later = Start();
    EXPECT_EQ(later->CheckScheduledNotificationStatus(id), NotificationStatus::Scheduled);
    // No channel is registered in this run, so the send can succeed only with the stored one.
    const int next = later->SendNotification(Reminder(5min), "reminders");
    EXPECT_GT(next, id) << "identifiers are not given twice";
    EXPECT_EQ(later->CheckScheduledNotificationStatus(next), NotificationStatus::Scheduled)
        << "the channel registered by the earlier start is still there";
    EXPECT_EQ(later->CheckScheduledNotificationStatus(id + 100), NotificationStatus::Unknown);
}

TEST_F(DesktopNotificationsTest, ANotificationIsDeliveredWhenItsTimeHasCome) {
    auto service = Start();
    service->RegisterChannel(Reminders);
    const int soon = service->SendNotification(Reminder(2min), "reminders");
    const int past = service->SendNotification(Reminder(-1min), "reminders");
    EXPECT_EQ(service->CheckScheduledNotificationStatus(past), NotificationStatus::Delivered)
        << "a fire time already gone delivers at once";
    // One second short of the two minutes; the next step lands exactly on the fire time, which
    // already counts as delivered.
    now += 119s;
    EXPECT_EQ(service->CheckScheduledNotificationStatus(soon), NotificationStatus::Scheduled);
    now += 1s;
    EXPECT_EQ(service->CheckScheduledNotificationStatus(soon), NotificationStatus::Delivered);

    service->CancelScheduledNotification(soon);
    EXPECT_EQ(service->CheckScheduledNotificationStatus(soon), NotificationStatus::Delivered)
        << "a delivered one is no longer on the schedule";
    // Taking a delivered notification off the display makes the service forget it, so its status
    // becomes unknown.
    service->CancelDisplayedNotification(soon);
    EXPECT_EQ(service->CheckScheduledNotificationStatus(soon), NotificationStatus::Unknown);
}

TEST_F(DesktopNotificationsTest, AnUpdateReplacesTheScheduledNotificationUnderItsIdentifier) {
    auto service = Start();
    service->RegisterChannel(Reminders);
    const int id = service->SendNotification(Reminder(2min, "first"), "reminders");
    service->UpdateScheduledNotification(id, Reminder(10min, "second"), "reminders");
    // Past the first fire time of 2 minutes but before the new one of 10.
    now += 5min;
    EXPECT_EQ(service->CheckScheduledNotificationStatus(id), NotificationStatus::Scheduled)
        << "the new fire time counts";
    now += 5min;
    // Ends the first run before the second opens the same file. The intent data then shows that
    // the content was replaced along with the fire time.
    service.reset();
    auto opened = Start(true);
    ASSERT_TRUE(opened->GetLastNotificationIntent());
    EXPECT_EQ(opened->GetLastNotificationIntent()->notification.intentData, "second");
}

TEST_F(DesktopNotificationsTest, OpenedFromANotificationReadsTheLastDeliveredOneForTheWholeRun) {
    {
        auto service = Start();
        service->RegisterChannel(Reminders);
        service->SendNotification(Reminder(1min, "older"), "reminders");
        service->SendNotification(Reminder(2min, "newer"), "reminders");
        service->SendNotification(Reminder(60min, "not yet"), "reminders");
    }
    // Two fire times, 1 and 2 minutes, have now come while no service was running; the one at 60
    // minutes has not.
    now += 3min;
    EXPECT_FALSE(Start(false)->GetLastNotificationIntent()) << "a plain start";

    // Of the two that are due, the one with the later fire time is taken as the one the player
    // tapped.
    auto opened = Start(true);
    const auto intent = opened->GetLastNotificationIntent();
    ASSERT_TRUE(intent);
    EXPECT_EQ(intent->notification.intentData, "newer");
    EXPECT_EQ(intent->channel, "reminders");
    EXPECT_EQ(opened->CheckScheduledNotificationStatus(intent->id), NotificationStatus::Unknown)
        << "the tapped notification left the tray";
    // The intent is kept apart from the list of notifications, so clearing them all does not
    // change it during this run.
    opened->CancelAllNotifications();
    ASSERT_TRUE(opened->GetLastNotificationIntent());
    EXPECT_EQ(opened->GetLastNotificationIntent()->notification.intentData, "newer");
}

TEST_F(DesktopNotificationsTest, OpenedFromANotificationWithNoneDeliveredHasNoIntent) {
    {
        auto service = Start();
        service->RegisterChannel(Reminders);
        service->SendNotification(Reminder(2min), "reminders");
    }
    // Starts after the first service is gone, so it counts only what the second start logs.
    Engine::LogCapture log;
    EXPECT_FALSE(Start(true)->GetLastNotificationIntent());
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "none was delivered"), 1);
}

TEST_F(DesktopNotificationsTest, ANotificationOnAChannelNeverRegisteredIsNotShown) {
    auto service = Start();
    Engine::LogCapture log;
    // With a known channel this past fire time would be delivered at once, so the unknown status
    // comes from the channel alone.
    const int id = service->SendNotification(Reminder(-1min), "reminders");
    EXPECT_EQ(service->CheckScheduledNotificationStatus(id), NotificationStatus::Unknown);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "no channel"), 1);
}

TEST_F(DesktopNotificationsTest, ThePermissionIsGranted) {
    // The answer is there as soon as the call returns; nothing has to be waited for.
    EXPECT_EQ(Start()->RequestPermission().Status(), Engine::PermissionStatus::Allowed);
}

TEST_F(DesktopNotificationsTest, ADamagedFileIsSetAsideWithAWarningAndNoneAreKept) {
    // In turn: text that is no JSON, a record without most of its fields, an unknown version, a
    // string in place of a number, and an array at the top level. One bad record is enough to
    // refuse the whole file.
    const char* damaged[] = {
        "{ not json",
        R"({"version": 1, "nextId": 2, "channels": [], "notifications": [{"id": 1}]})",
        R"({"version": 7, "nextId": 2, "channels": [], "notifications": []})",
        R"({"version": 1, "nextId": "two", "channels": [], "notifications": []})",
        R"([1, 2, 3])",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        WriteFile(text);
        Engine::LogCapture log;
        // Started as if from a notification, so that a record kept by mistake could show up as an
        // intent.
        auto service = Start(true);
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "damaged"), 1);
        EXPECT_FALSE(service->GetLastNotificationIntent());
        EXPECT_EQ(service->CheckScheduledNotificationStatus(1), NotificationStatus::Unknown);
        std::ifstream aside(File().string() + ".broken");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), text)
            << "the damaged file is kept aside, not lost";
        // Removed so that the next case cannot pass on the file set aside by this one.
        std::filesystem::remove(File().string() + ".broken");
    }
}

TEST_F(DesktopNotificationsTest, ADamagedFileIsNamedWithThePlaceOfEachProblem) {
    WriteFile("{\"version\": 1, \"nextId\": 1e84, \"channels\": [], \"notifications\": []}");
    Engine::LogCapture log;
    // The service is dropped at once, so the warning must come from the constructor. Column 26 is
    // where the value of nextId begins, counted from 1.
    Start();
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning,
                        File().string() +
                            ":1:26: /nextId: expected an integer in [1, 2147483647], got 1e+84"),
              1);
}

// The identifiers go round after the largest int and skip those still in use: never a
// negative one, neither handed out nor saved.
TEST_F(DesktopNotificationsTest, IdentifiersGoRoundAfterTheLargestInt) {
    WriteFile(R"({"version": 1, "nextId": 2147483647, "channels": [], "notifications": []})");
    auto service = Start();
    service->RegisterChannel(Reminders);
    service->SendNotification(Reminder(1min), "reminders");  // takes 2147483647
    // The counter stood at the largest int and that identifier is now taken, so the next one is 1.
    const int round = service->SendNotification(Reminder(1min), "reminders");
    EXPECT_EQ(round, 1);
    EXPECT_EQ(service->SendNotification(Reminder(1min), "reminders"), 2);
    service.reset();
    auto later = Start();
    EXPECT_EQ(later->CheckScheduledNotificationStatus(2147483647), NotificationStatus::Scheduled);
    EXPECT_EQ(later->CheckScheduledNotificationStatus(1), NotificationStatus::Scheduled);
    // Frees 2, yet the next send gives 3: the counter goes on from where the earlier run saved it
    // and does not fill gaps behind it.
    later->CancelScheduledNotification(2);
    EXPECT_EQ(later->SendNotification(Reminder(1min), "reminders"), 3);
}

TEST_F(DesktopNotificationsTest, IdentifiersInUseAreSkippedAfterGoingRound) {
    // The counter points at 1 while a stored record holds 1. Its fire time lies far after the
    // fixture's clock, so it is still scheduled and its identifier in use.
    WriteFile(R"({"version": 1, "nextId": 1, "channels": [], "notifications": [)"
              R"({"id": 1, "channel": "reminders", "title": "", "text": "", "smallIcon": "",)"
              R"( "largeIcon": "", "color": null, "showTimestamp": false,)"
              R"( "fireTime": 4102444800000, "intentData": "", "delivered": false}]})");
    auto service = Start();
    service->RegisterChannel(Reminders);
    EXPECT_EQ(service->SendNotification(Reminder(1min), "reminders"), 2);
}

// The side file is the full device: the write fails as on a full disk, after the old file
// was read. The old file stays whole and the change lives on in memory.
TEST_F(DesktopNotificationsTest, AFailedWriteKeepsTheOldFile) {
    {
        // This start has to write its file before the link below is made, as every later write
        // goes to the full device.
        auto first = Start();
        first->RegisterChannel(Reminders);
    }
    std::ifstream before(File());
    const std::string old(std::istreambuf_iterator<char>(before), {});
    std::filesystem::create_symlink("/dev/full", File().string() + ".new");
    Engine::LogCapture log;
    // Reads the channel from the old file, which is why the send below is accepted without
    // registering it again.
    auto service = Start();
    const int id = service->SendNotification(Reminder(1min), "reminders");
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "No space left on device"), 1);
    EXPECT_EQ(service->CheckScheduledNotificationStatus(id), NotificationStatus::Scheduled);
    std::ifstream after(File());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(after), {}), old);
    EXPECT_EQ(Start()->CheckScheduledNotificationStatus(id), NotificationStatus::Unknown)
        << "a later start reads the old file";
}

TEST_F(DesktopNotificationsTest, TheDesktopGameComparesFireTimesWithTheRuntimesWallClock) {
    Engine::Runtime runtime;
    // The service is given no clock of its own here; moving the fixture's time reaches it through
    // the runtime.
    runtime.SetWallClock([this] { return now; });
    Engine::UseDesktopNotifications(runtime, folder.Path(), false);
    Engine::NotificationsBackend& service =
        runtime.GetService<Engine::NotificationService>().Backend();
    service.RegisterChannel(Reminders);
    const int id = service.SendNotification(Reminder(1min), "reminders");
    // The file lies directly in the given folder under the service's own name, not at the
    // fixture's path.
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / DesktopNotifications::FileName));
    EXPECT_EQ(service.CheckScheduledNotificationStatus(id), NotificationStatus::Scheduled);
    now += 1min;
    EXPECT_EQ(service.CheckScheduledNotificationStatus(id), NotificationStatus::Delivered);
}

}  // namespace
