/*
 * Keeps channels, notification records and the next free identifier in memory and writes all three
 * to one file after a change. No timer runs here: time is noticed only when a call passes through
 * DeliverDue, which compares fire times with the injected clock and marks records delivered.
 * Sending, status checks, updates and single cancels therefore start with it, so they act on
 * current states. The constructor loads the file first, and every later save replaces that file
 * with the state in memory.
 */
#include "engine/notifications/desktop_notifications.h"

#include <algorithm>
#include <limits>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/data/data_file.h"
#include "engine/data/json_reader.h"

namespace Engine {

namespace fs = std::filesystem;

DesktopNotifications::DesktopNotifications(DesktopNotificationsDef def)
    : _file(std::move(def.file)), _now(std::move(def.now)) {
    // The order matters: a notification that came due while the game was closed is still stored as
    // undelivered, so it must be loaded and then delivered before it can be picked as the tapped
    // one.
    Load();
    if (!def.openedFromNotification) return;
    DeliverDue();
    const NotificationRecord* last = nullptr;
    for (const NotificationRecord& record : _records) {
        // With equal fire times the later record wins because of >=: for times 10, 20, 20 the
        // third is chosen.
        if (record.delivered &&
            (!last || record.notification.fireTime >= last->notification.fireTime))
            last = &record;
    }
    if (!last) {
        Log::Warning("notifications: started from a notification, but none was delivered");
        return;
    }
    _openedBy = NotificationIntent{last->id, last->channel, last->notification};
    Log::Info("notifications: opened from notification {} \"{}\"", last->id,
              last->notification.title);
    // The id is copied because erasing shifts the records, after which `last` no longer points at
    // the chosen one. The intent above is a copy for the same reason.
    const int tapped = last->id;
    std::erase_if(_records, [tapped](const NotificationRecord& r) { return r.id == tapped; });
    Save();
}

void DesktopNotifications::RegisterChannel(const NotificationChannel& channel) {
    _channels[channel.id] = channel;
    Save();
}

int DesktopNotifications::SendNotification(const Notification& notification,
                                           const std::string& channel) {
    DeliverDue();
    // The id is used up even when the channel is unknown, so that path saves too, keeping the
    // advanced counter.
    const int id = TakeId();
    if (!_channels.contains(channel)) {
        Log::Warning("notifications: no channel \"{}\"; notification {} is not shown", channel, id);
        Save();
        return id;
    }
    _records.push_back({id, channel, notification, false});
    Save();
    Log::Info("notifications: {} \"{}\" scheduled", id, notification.title);
    return id;
}

NotificationStatus DesktopNotifications::CheckScheduledNotificationStatus(int id) {
    DeliverDue();
    const NotificationRecord* record = Find(id);
    if (!record) return NotificationStatus::Unknown;
    return record->delivered ? NotificationStatus::Delivered : NotificationStatus::Scheduled;
}

void DesktopNotifications::UpdateScheduledNotification(int id, const Notification& notification,
                                                       const std::string& channel) {
    // Runs before the lookup, so a notification that has just come due counts as delivered and is
    // refused below.
    DeliverDue();
    NotificationRecord* record = Find(id);
    if (!record || record->delivered) {
        Log::Warning("notifications: {} is not scheduled; nothing to update", id);
        return;
    }
    record->channel = channel;
    record->notification = notification;
    Save();
}

void DesktopNotifications::CancelDisplayedNotification(int id) {
    DeliverDue();
    // erase_if returns the number removed; an id that matches nothing causes no write.
    if (std::erase_if(_records,
                      [id](const NotificationRecord& r) { return r.id == id && r.delivered; }))
        Save();
}

void DesktopNotifications::CancelScheduledNotification(int id) {
    DeliverDue();
    if (std::erase_if(_records,
                      [id](const NotificationRecord& r) { return r.id == id && !r.delivered; }))
        Save();
}

void DesktopNotifications::CancelAllNotifications() {
    // Needs no delivery pass, as records go whatever their state. Channels and the id counter
    // stay.
    if (_records.empty()) return;
    _records.clear();
    Save();
}

PermissionRequest DesktopNotifications::RequestPermission() {
    return PermissionRequest(std::make_shared<const PermissionStatus>(PermissionStatus::Allowed));
}

int DesktopNotifications::TakeId() {
    // Identifiers go round after the largest int, as a phone's do, and skip those in use.
    const auto advance = [this] {
        // Compares before adding, so the int never overflows. Example: at the largest int with id
        // 1 in use, this call returns the largest int and the next returns 2.
        _nextId = _nextId == std::numeric_limits<int>::max() ? 1 : _nextId + 1;
    };
    while (Find(_nextId)) advance();
    const int id = _nextId;
    advance();
    return id;
}

// The pointer goes into the vector, so adding or erasing records invalidates it.
NotificationRecord* DesktopNotifications::Find(int id) {
    auto found = std::find_if(_records.begin(), _records.end(),
                              [id](const NotificationRecord& r) { return r.id == id; });
    return found == _records.end() ? nullptr : &*found;
}

void DesktopNotifications::DeliverDue() {
    // Read once, so one pass judges all records against the same moment; a fire time equal to it
    // is due.
    const NotificationClock::time_point now = _now();
    bool delivered = false;
    for (NotificationRecord& record : _records) {
        if (record.delivered || record.notification.fireTime > now) continue;
        record.delivered = true;
        delivered = true;
        Log::Info("notifications: {} delivered: \"{}\" - {}", record.id, record.notification.title,
                  record.notification.text);
    }
    if (delivered) Save();
}

void DesktopNotifications::Load() {
    std::error_code error;
    if (!fs::exists(_file, error)) return;
    DataFileErrors unread(_file.string());
    const std::optional<std::string> text = ReadDataText(_file, unread);
    // An unreadable file and one that fails parsing both end as a result without state, handled
    // together below.
    const NotificationsFileRead file = text
                                           ? ReadNotificationsFile(*text, _file.string())
                                           : NotificationsFileRead{std::nullopt, unread.Messages()};
    if (file.state) {
        _channels = file.state->channels;
        _records = file.state->records;
        _nextId = file.state->nextId;
        return;
    }
    fs::path aside = _file;
    aside += ".broken";
    fs::rename(_file, aside, error);
    Log::Warning("notifications: {} is damaged; set aside as {}, starting with none",
                 _file.string(), aside.string());
    for (const std::string& problem : file.errors) Log::Warning("notifications: {}", problem);
}

void DesktopNotifications::Save() const {
    // Writes the full state, so a later successful save also stores changes that an earlier failed
    // one left in memory.
    const NotificationsState state{_channels, _records, _nextId};
    if (auto problem = WriteDataFile(_file, NotificationsFileText(state))) {
        Log::Warning("notifications: {}; the old file is kept, the change only in memory",
                     *problem);
    }
}

void UseDesktopNotifications(Runtime& runtime, const std::filesystem::path& dataFolder,
                             bool openedFromNotification) {
    Runtime* owner = &runtime;
    // The lambda asks the runtime for its clock at each reading and holds a plain pointer, so the
    // runtime must outlive the backend.
    runtime.GetService<NotificationService>().SetBackend(std::make_unique<DesktopNotifications>(
        DesktopNotificationsDef{.file = dataFolder / DesktopNotifications::FileName,
                                .openedFromNotification = openedFromNotification,
                                .now = [owner] { return owner->WallClock()(); }}));
}

}  // namespace Engine
