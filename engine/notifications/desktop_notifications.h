#pragma once
// The notification service of the desktop game: the phone's service emulated in one file of
// the data folder, so a later start sees what an earlier one scheduled.
// - A scheduled notification is delivered (status Delivered, a line in the log) at the first
//   call made once its fire time has come; a fire time already past delivers at the next call.
// - Started with openedFromNotification, the app reads as opened by a tap on the last delivered
//   notification (the latest fire time): its intent is kept for the whole run and the
//   notification leaves the tray, as a tapped one does. With none delivered there is no intent.
// - Sending on a channel never registered shows nothing (a warning; the status stays Unknown).
// - The permission is granted at once.
// - Identifiers go round to 1 after the largest int, skipping those still in use.
// Every change is written at once (to a side file, synced, then moved over the old one); a
// write that fails (a full disk) keeps the old file and warns. The file is read by the
// checked reader of notifications_file.h; a damaged one is set aside as `<file>.broken` with
// a warning naming each problem's place, and the service starts with none.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/notifications/notifications.h"
#include "engine/notifications/notifications_file.h"

namespace Engine {

struct DesktopNotificationsDef {
    std::filesystem::path file;
    bool openedFromNotification = false;
    // The wall clock that fire times are compared with.
    std::function<NotificationClock::time_point()> now = [] { return NotificationClock::now(); };
};

class DesktopNotifications final : public NotificationsBackend {
public:
    static constexpr const char* FileName = "notifications.json";

    explicit DesktopNotifications(DesktopNotificationsDef def);

    void RegisterChannel(const NotificationChannel& channel) override;
    int SendNotification(const Notification& notification, const std::string& channel) override;
    NotificationStatus CheckScheduledNotificationStatus(int id) override;
    void UpdateScheduledNotification(int id, const Notification& notification,
                                     const std::string& channel) override;
    void CancelDisplayedNotification(int id) override;
    void CancelScheduledNotification(int id) override;
    void CancelAllNotifications() override;
    std::optional<NotificationIntent> GetLastNotificationIntent() override { return _openedBy; }
    PermissionRequest RequestPermission() override;

    const std::filesystem::path& File() const { return _file; }

private:
    NotificationRecord* Find(int id);
    int TakeId();
    // Delivers every scheduled notification whose time has come; saves when one was.
    void DeliverDue();
    void Load();
    void Save() const;

    std::filesystem::path _file;
    std::function<NotificationClock::time_point()> _now;
    std::map<std::string, NotificationChannel> _channels;
    std::vector<NotificationRecord> _records;  // in the order they were sent
    int _nextId = 1;
    std::optional<NotificationIntent> _openedBy;
};

// Puts the desktop service in place for `runtime`, its file in `dataFolder`, fire times
// compared with the runtime's wall clock. `openedFromNotification`: the game was started by a
// tap on a notification (the --opened-from-notification option).
void UseDesktopNotifications(Runtime& runtime, const std::filesystem::path& dataFolder,
                             bool openedFromNotification);

}  // namespace Engine
