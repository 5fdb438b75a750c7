/*
 * Implements the recording back end, which answers from what it was told rather than from a
 * schedule: sends fill a list, checks read it unless a status was set by hand, and no clock moves
 * a status on. SetBackend swaps the service's back end and never leaves it null.
 */
#include "engine/notifications/notifications.h"

#include <algorithm>

namespace Engine {

int RecordingNotifications::SendNotification(const Notification& notification,
                                             const std::string& channel) {
    const int id = int(sent.size()) + 1;
    sent.push_back({id, channel, notification});
    return id;
}

NotificationStatus RecordingNotifications::CheckScheduledNotificationStatus(int id) {
    // A status set by hand wins, even for an id that was never sent.
    for (const auto& [known, status] : _statuses) {
        if (known == id) return status;
    }
    const bool wasSent =
        std::any_of(sent.begin(), sent.end(), [id](const Sent& s) { return s.id == id; });
    return wasSent ? NotificationStatus::Scheduled : NotificationStatus::Unknown;
}

void RecordingNotifications::UpdateScheduledNotification(int id, const Notification& notification,
                                                         const std::string& channel) {
    updates.push_back({id, channel, notification});
}

PermissionRequest RecordingNotifications::RequestPermission() {
    ++permissionRequests;
    // Shares the pointer, so changing the value behind `permission` shows in requests already
    // handed out.
    return PermissionRequest(permission);
}

void RecordingNotifications::SetStatus(int id, NotificationStatus status) {
    for (auto& [known, stored] : _statuses) {
        if (known == id) {
            stored = status;
            return;
        }
    }
    _statuses.emplace_back(id, status);
}

void NotificationService::SetBackend(std::unique_ptr<NotificationsBackend> backend) {
    _backend = backend ? std::move(backend) : std::make_unique<RecordingNotifications>();
}

}  // namespace Engine
