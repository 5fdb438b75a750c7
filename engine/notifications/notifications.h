#pragma once
// Local notifications of the phone: channels, scheduled notifications with their status, the
// notification whose tap opened the app, and the permission to show any. The game calls the
// NotificationService of the current runtime (Runtime::GetService<NotificationService>()); its
// back end does the work. The default back end records every call for tests; the desktop game
// installs DesktopNotifications (desktop_notifications.h), which keeps them in a file.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/service.h"
#include "engine/math/color.h"

namespace Engine {

class Runtime;

// How loudly a channel's notifications come in; High pops up over other apps.
enum class NotificationImportance { None = 0, Min = 1, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
    std::string id{};
    std::string name{};
    std::string description{};
    NotificationImportance importance = NotificationImportance::Default;
    bool canBypassDnd = false;
    bool canShowBadge = false;
    bool enableLights = false;
    bool enableVibration = false;
    std::vector<long> vibrationPattern{};  // milliseconds off, on, off...; empty: none
    int lockScreenVisibility = 0;          // -1 secret, 0 private, 1 public

    friend bool operator==(const NotificationChannel&, const NotificationChannel&) = default;
};

using NotificationClock = std::chrono::system_clock;

struct Notification {
    std::string title{};
    std::string text{};
    std::string smallIcon{};  // names of the app's icon resources
    std::string largeIcon{};
    std::optional<Color> color{};
    bool showTimestamp = false;
    NotificationClock::time_point fireTime{};  // shown once, at this time
    // Handed back with the intent when a tap on this notification opens the app.
    std::string intentData{};

    friend bool operator==(const Notification&, const Notification&) = default;
};

// Status of a notification by the identifier its send returned.
enum class NotificationStatus { Unavailable = -1, Unknown = 0, Scheduled = 1, Delivered = 2 };

// The notification whose tap opened the app.
struct NotificationIntent {
    int id = 0;
    std::string channel{};
    Notification notification{};
};

enum class PermissionStatus { NotRequested, Allowed, Denied, DeniedDontAskAgain, RequestPending };

// The answer to one permission request; it may still be pending and change later.
class PermissionRequest {
public:
    explicit PermissionRequest(std::shared_ptr<const PermissionStatus> status)
        : _status(std::move(status)) {}
    PermissionStatus Status() const { return _status ? *_status : PermissionStatus::NotRequested; }

private:
    std::shared_ptr<const PermissionStatus> _status;
};

class NotificationsBackend {
public:
    virtual ~NotificationsBackend() = default;
    // Registering a channel of a known id replaces it.
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    // Schedules `notification` on a registered channel; the identifier is positive.
    virtual int SendNotification(const Notification& notification, const std::string& channel) = 0;
    virtual NotificationStatus CheckScheduledNotificationStatus(int id) = 0;
    // Replaces a scheduled notification, keeping its identifier.
    virtual void UpdateScheduledNotification(int id, const Notification& notification,
                                             const std::string& channel) = 0;
    // Takes a delivered notification off the screen.
    virtual void CancelDisplayedNotification(int id) = 0;
    // Takes a notification off the schedule before it is delivered.
    virtual void CancelScheduledNotification(int id) = 0;
    // Every notification of the app, scheduled and delivered.
    virtual void CancelAllNotifications() = 0;
    // The same answer for the whole run of the app: cancelling does not clear it.
    virtual std::optional<NotificationIntent> GetLastNotificationIntent() = 0;
    virtual PermissionRequest RequestPermission() = 0;
};

// Keeps every call for tests; identifiers count from 1, each sent one reads as scheduled until
// a test sets its status.
class RecordingNotifications final : public NotificationsBackend {
public:
    struct Sent {
        int id = 0;
        std::string channel{};
        Notification notification{};
    };

    void RegisterChannel(const NotificationChannel& channel) override {
        channels.push_back(channel);
    }
    int SendNotification(const Notification& notification, const std::string& channel) override;
    NotificationStatus CheckScheduledNotificationStatus(int id) override;
    void UpdateScheduledNotification(int id, const Notification& notification,
                                     const std::string& channel) override;
    void CancelDisplayedNotification(int id) override { cancelledDisplayed.push_back(id); }
    void CancelScheduledNotification(int id) override { cancelledScheduled.push_back(id); }
    void CancelAllNotifications() override { ++cancelAllCount; }
    std::optional<NotificationIntent> GetLastNotificationIntent() override { return lastIntent; }
    PermissionRequest RequestPermission() override;

    // Sets the status a later check reads for `id`.
    void SetStatus(int id, NotificationStatus status);

    std::vector<NotificationChannel> channels;
    std::vector<Sent> sent;     // in order
    std::vector<Sent> updates;  // in order
    std::vector<int> cancelledDisplayed;
    std::vector<int> cancelledScheduled;
    int cancelAllCount = 0;
    int permissionRequests = 0;
    std::optional<NotificationIntent> lastIntent;
    // What every request answers; a test may change it while a request is pending.
    std::shared_ptr<PermissionStatus> permission =
        std::make_shared<PermissionStatus>(PermissionStatus::Allowed);

private:
    std::vector<std::pair<int, NotificationStatus>> _statuses;
};

class NotificationService final : public Service {
public:
    explicit NotificationService(Runtime&) : _backend(std::make_unique<RecordingNotifications>()) {}

    // Null puts a fresh recording back end in place.
    void SetBackend(std::unique_ptr<NotificationsBackend> backend);
    NotificationsBackend& Backend() const { return *_backend; }
    // The recording back end when it is the one in place, else null.
    RecordingNotifications* Recording() const {
        return dynamic_cast<RecordingNotifications*>(_backend.get());
    }

private:
    std::unique_ptr<NotificationsBackend> _backend;
};

}  // namespace Engine
