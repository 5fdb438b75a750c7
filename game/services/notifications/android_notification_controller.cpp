/*
 * Launch runs once as a sequence, from the first enable, and prepares the channel, the fire time
 * and the first check for an opening notification. After that the pause callback drives the work:
 * pausing leads to UpdateNotification, which sends or replaces the reminder, and resuming leads to
 * DetectOpenAppByNotification, which may start the delayed raise. Both paths go through the same
 * backend, and the intent text written into a reminder is what the check later compares with the
 * saved one.
 */
#include "game/services/notifications/android_notification_controller.h"

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/sequence/wait.h"
#include "game/services/notification_event.h"
#include "game/services/notifications/notification_data.h"

namespace Brightkit {

namespace {

Engine::NotificationsBackend& Notifications() {
    return Engine::Runtime::Current().GetService<Engine::NotificationService>().Backend();
}

// A random number in the middle makes every reminder's intent text its own.
std::string IntentData() {
    // A draw of 42 gives {"title": "Notification 1", "data42": "200"}. The whole text is compared
    // when the app is opened, so the changed number is what makes a later reminder count as a new
    // one.
    return std::string(R"({"title": "Notification 1", "data)") +
           std::to_string(Engine::Random::Range(0, 10000)) + R"(": "200"})";
}

}  // namespace

AndroidNotificationController::AndroidNotificationController(AndroidNotificationControllerDef def)
    : _notificationEvent(def.notificationEvent),
      _notificationData(def.notificationData),
      _notificationPrefs(std::move(def.notificationPrefs)),
      _channelID(std::move(def.channelID)),
      _sdkLevel(std::move(def.sdkLevel)) {}

void AndroidNotificationController::OnEnable() {
    if (_started) return;
    // Set before the subscription and not cleared afterwards, so enabling the component again
    // neither adds a second pause listener nor starts a second Launch.
    _started = true;
    Engine::Runtime::Current().GetService<Engine::Application>().OnPause.Add(
        this, &AndroidNotificationController::OnApplicationPause);
    Engine::StartSequence(*this, Launch());
}

void AndroidNotificationController::OnDestroy() {
    // Without a start there is no listener to remove, and without a current runtime the services
    // used below cannot be reached.
    if (!_started || !Engine::Runtime::HasCurrent()) return;
    Engine::Runtime::Current().GetService<Engine::Application>().OnPause.Remove(
        this, &AndroidNotificationController::OnApplicationPause);
    UpdateNotification();
}

void AndroidNotificationController::OnUpdate() {
    if (Engine::Input::Get().KeyPressed(RewardKey)) Raise();
}

void AndroidNotificationController::OnApplicationPause(bool paused) {
    if (paused)
        UpdateNotification();
    else
        DetectOpenAppByNotification();
}

Engine::Sequence AndroidNotificationController::Launch() {
    // Level 33 asks for the permission; level 32 skips both loops and goes straight to Initialize.
    if (GetSDKLevel() > LastLevelWithoutPermission) {
        const Engine::PermissionRequest request = RequestPermission();
        while (request.Status() == Engine::PermissionStatus::RequestPending)
            co_await Engine::WaitFrames(1);
        // Any status other than Allowed keeps the sequence here, read again once a frame, so the
        // steps below wait for as long as that lasts.
        while (request.Status() != Engine::PermissionStatus::Allowed)
            co_await Engine::WaitFrames(1);
    }
    Initialize();
    CleanNotification();
    DetectOpenAppByNotification();
}

void AndroidNotificationController::Initialize() {
    // A start at 10:00:00 fixes 10:02:00; a pause at 10:01:30 then schedules the reminder 30
    // seconds ahead, not 2 minutes.
    _deliveryTime = Engine::Time::Now() + ReminderDelay;
    Notifications().RegisterChannel({.id = _channelID,
                                     .name = ChannelName,
                                     .description = ChannelDescription,
                                     .importance = Engine::NotificationImportance::High,
                                     .canBypassDnd = false,
                                     .canShowBadge = false,
                                     .enableLights = false,
                                     .enableVibration = false,
                                     .vibrationPattern = {},
                                     .lockScreenVisibility = 0});
}

void AndroidNotificationController::UpdateNotification() {
    // The cancel comes before the status is read, so in the Unavailable case the old notifications
    // are gone and nothing is sent in their place.
    CleanNotification();
    Engine::NotificationsBackend& service = Notifications();
    switch (service.CheckScheduledNotificationStatus(_notificationIdentifier)) {
        case Engine::NotificationStatus::Unknown:
            // Fills _notification, which the send below reads. The id that comes back is kept
            // because the next call checks the status under it.
            NotificationSettings({}, _deliveryTime);
            _notificationIdentifier = service.SendNotification(_notification, _channelID);
            break;
        case Engine::NotificationStatus::Scheduled:
            NotificationSettings({}, _deliveryTime);
            service.UpdateScheduledNotification(_notificationIdentifier, _notification, _channelID);
            break;
        case Engine::NotificationStatus::Delivered:
            service.CancelDisplayedNotification(_notificationIdentifier);
            service.CancelScheduledNotification(_notificationIdentifier);
            NotificationSettings({}, _deliveryTime);
            _notificationIdentifier = service.SendNotification(_notification, _channelID);
            break;
        case Engine::NotificationStatus::Unavailable:
            break;
    }
}

const Engine::Notification& AndroidNotificationController::NotificationSettings(
    const std::string&, Engine::NotificationClock::time_point deliveryTime) {
    // The whole struct is replaced, so no field of the previous reminder stays behind. Without
    // notification data the title and text are empty. The returned reference is to this member, so
    // the next call changes what it shows.
    _notification = Engine::Notification{
        .title = _notificationData ? _notificationData->Title() : std::string(),
        .text = _notificationData ? _notificationData->Message() : std::string(),
        .smallIcon = "icon_0",
        .largeIcon = "icon_1",
        .color = Engine::Color{0, 0, 1, 1},
        .showTimestamp = true,
        .fireTime = deliveryTime,
        .intentData = IntentData()};
    return _notification;
}

void AndroidNotificationController::DetectOpenAppByNotification() {
    const std::optional<Engine::NotificationIntent> intent =
        Notifications().GetLastNotificationIntent();
    if (!intent) return;
    const std::string& data = intent->notification.intentData;
    if (data == _notificationPrefs.Get()) return;
    // Saved before the delayed raise is started, so a resume during the delay finds the same text
    // and returns above instead of starting a second raise.
    _notificationPrefs.Set(data);
    Engine::Log::Info("notifications: the app was opened by notification {}", intent->id);
    SendEventWithDelay();
    CleanNotification();
}

void AndroidNotificationController::CleanNotification() {
    Notifications().CancelAllNotifications();
}

void AndroidNotificationController::SendEventWithDelay() {
    Engine::StartSequence(*this, RaiseAfterDelay());
}

Engine::Sequence AndroidNotificationController::RaiseAfterDelay() {
    co_await Engine::DelayMilliseconds(EventDelayMilliseconds);
    Raise();
}

void AndroidNotificationController::Raise() const {
    if (_notificationEvent) _notificationEvent->Raise();
}

int AndroidNotificationController::GetSDKLevel() const {
    // Calling an empty std::function would throw, so the device's own level stands in for it.
    return _sdkLevel ? _sdkLevel() : Engine::Device::ApiLevel();
}

Engine::PermissionRequest AndroidNotificationController::RequestPermission() {
    return Notifications().RequestPermission();
}

}  // namespace Brightkit
