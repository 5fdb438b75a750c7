#pragma once
// Keeps one reminder notification scheduled while the app is in the background, and rewards the
// player once for every distinct notification that opened the app.
// - Start (first enable): above API level 32 the notification permission is asked for and
//   waited on (frame by frame while pending, then until allowed: a denial stops the start
//   here); then the reminder's fire time is fixed at now + 2 minutes, the channel registered,
//   every notification of the app cancelled and the opening notification checked.
// - Leaving the foreground, and destruction, schedule the reminder again (sent, or replaced
//   while scheduled, or sent anew once delivered); returning checks the opening notification.
//   The fire time stays the one fixed at start, even once it has passed.
// - An opening notification whose intent text differs from the one saved under the prefs key
//   is saved, raises the channel 1000 ms of real time later and clears the notifications; the
//   same intent again does nothing.
// - The reward key (F2) raises the channel at once: a keyboard shortcut to the return reward.
//   Not Tab, which the desktop game gives the mouse capture.

#include <chrono>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/device/device_info.h"
#include "engine/input/key.h"
#include "engine/notifications/notifications.h"
#include "engine/sequence/sequence.h"
#include "game/services/prefs_values.h"

class NotificationEvent;

namespace Brightkit {

class NotificationData;

struct AndroidNotificationControllerDef {
    const NotificationEvent* notificationEvent = nullptr;  // outlives the controller
    const NotificationData* notificationData = nullptr;    // outlives the controller
    std::string notificationPrefs = "notificationPrefs";
    std::string channelID = "ChannelId";
    // The phone system's API level.
    std::function<int()> sdkLevel = &Engine::Device::ApiLevel;
};

class AndroidNotificationController final : public Engine::Component {
public:
    // Levels above this one ask for the permission.
    static constexpr int LastLevelWithoutPermission = 32;
    static constexpr std::chrono::minutes ReminderDelay{2};
    static constexpr int EventDelayMilliseconds = 1000;
    static constexpr const char* ChannelName = "Notification_Channel";
    static constexpr const char* ChannelDescription = "Reminder Notifications";
    // The keyboard shortcut that raises the channel.
    static constexpr Engine::Key RewardKey = Engine::Key::F2;

    explicit AndroidNotificationController(AndroidNotificationControllerDef def = {});

    // Fixes the reminder's fire time and registers the channel.
    void Initialize();
    void UpdateNotification();
    // Fills the notification being built and returns it; the text argument is not used (the
    // texts come from the notification data).
    const Engine::Notification& NotificationSettings(
        const std::string& notificationText, Engine::NotificationClock::time_point deliveryTime);
    void DetectOpenAppByNotification();
    void CleanNotification();
    void SendEventWithDelay();
    int GetSDKLevel() const;
    Engine::PermissionRequest RequestPermission();

    int NotificationIdentifier() const { return _notificationIdentifier; }
    Engine::NotificationClock::time_point DeliveryTime() const { return _deliveryTime; }

    // The application's pause state changed (Engine::Application::OnPause).
    void OnApplicationPause(bool paused);

    void OnEnable() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    Engine::Sequence Launch();
    Engine::Sequence RaiseAfterDelay();
    void Raise() const;

    const NotificationEvent* _notificationEvent;
    const NotificationData* _notificationData;
    PrefsString _notificationPrefs;
    Engine::Notification _notification;
    std::string _channelID;
    int _notificationIdentifier = 0;
    Engine::NotificationClock::time_point _deliveryTime{};
    std::function<int()> _sdkLevel;
    bool _started = false;
};

}  // namespace Brightkit
