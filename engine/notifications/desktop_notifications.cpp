/*
 * Stands in for system notifications on a desktop: channels and notifications live in memory and
 * in a JSON file, and delivery is a flag plus a log line. No timer is involved; DeliverDue
 * compares fire times with the supplied clock, and the calls that send, query, update or cancel a
 * single notification run it first so that they act on the current state. Changes are followed by
 * Save, which writes everything, and the constructor reads it back through Load.
 * UseDesktopNotifications installs the class as the service's backend.
 */
#include "engine/notifications/desktop_notifications.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace Engine {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Load refuses other versions, so raising this number makes existing files count as damaged and
// get set aside.
constexpr int FileVersion = 1;

// Fractions below a millisecond are cut off, so a fire time can come back from the file slightly
// changed.
int64_t ToMilliseconds(NotificationClock::time_point time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}
NotificationClock::time_point FromMilliseconds(int64_t milliseconds) {
    return NotificationClock::time_point(std::chrono::duration_cast<NotificationClock::duration>(
        std::chrono::milliseconds(milliseconds)));
}

// ChannelFrom requires each of these keys, so the two must change together. importance is saved as
// a number, which ties existing files to the order of the enum.
json ChannelJson(const NotificationChannel& c) {
    return {{"id", c.id},
            {"name", c.name},
            {"description", c.description},
            {"importance", int(c.importance)},
            {"canBypassDnd", c.canBypassDnd},
            {"canShowBadge", c.canShowBadge},
            {"enableLights", c.enableLights},
            {"enableVibration", c.enableVibration},
            {"vibrationPattern", c.vibrationPattern},
            {"lockScreenVisibility", c.lockScreenVisibility}};
}

// Throws on a missing key, a wrong type or an importance out of range. Load catches that and
// rejects the whole file, not just this channel.
NotificationChannel ChannelFrom(const json& j) {
    NotificationChannel c;
    c.id = j.at("id").get<std::string>();
    c.name = j.at("name").get<std::string>();
    c.description = j.at("description").get<std::string>();
    const int importance = j.at("importance").get<int>();
    if (importance < 0 || importance > int(NotificationImportance::High))
        throw std::out_of_range("importance " + std::to_string(importance));
    c.importance = NotificationImportance(importance);
    c.canBypassDnd = j.at("canBypassDnd").get<bool>();
    c.canShowBadge = j.at("canShowBadge").get<bool>();
    c.enableLights = j.at("enableLights").get<bool>();
    c.enableVibration = j.at("enableVibration").get<bool>();
    c.vibrationPattern = j.at("vibrationPattern").get<std::vector<long>>();
    c.lockScreenVisibility = j.at("lockScreenVisibility").get<int>();
    return c;
}

json NotificationJson(int id, const std::string& channel, const Notification& n, bool delivered) {
    // Without a colour the key is still written, as null, because NotificationFrom fails on a
    // missing key.
    json color = nullptr;
    if (n.color) color = {n.color->r, n.color->g, n.color->b, n.color->a};
    return {{"id", id},
            {"channel", channel},
            {"title", n.title},
            {"text", n.text},
            {"smallIcon", n.smallIcon},
            {"largeIcon", n.largeIcon},
            {"color", color},
            {"showTimestamp", n.showTimestamp},
            {"fireTime", ToMilliseconds(n.fireTime)},
            {"intentData", n.intentData},
            {"delivered", delivered}};
}

// Restores the content only; id, channel and delivered sit in the same JSON object but are read by
// Load.
Notification NotificationFrom(const json& j) {
    Notification n;
    n.title = j.at("title").get<std::string>();
    n.text = j.at("text").get<std::string>();
    n.smallIcon = j.at("smallIcon").get<std::string>();
    n.largeIcon = j.at("largeIcon").get<std::string>();
    if (const json& color = j.at("color"); !color.is_null()) {
        const auto rgba = color.get<std::array<float, 4>>();
        n.color = Color{rgba[0], rgba[1], rgba[2], rgba[3]};
    }
    n.showTimestamp = j.at("showTimestamp").get<bool>();
    n.fireTime = FromMilliseconds(j.at("fireTime").get<int64_t>());
    n.intentData = j.at("intentData").get<std::string>();
    return n;
}

}  // namespace

DesktopNotifications::DesktopNotifications(DesktopNotificationsDef def)
    : _file(std::move(def.file)), _now(std::move(def.now)) {
    Load();
    if (!def.openedFromNotification) return;
    // Notifications that fell due while the program was closed must count as delivered before one
    // is picked. The pick is the delivered one with the latest fire time, and on a tie the one
    // later in the list: times 100, 200, 200 select the third.
    DeliverDue();
    const Record* last = nullptr;
    for (const Record& record : _records) {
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
    // The id is copied out because erase_if shifts the records while it runs, and last points into
    // them.
    const int tapped = last->id;
    std::erase_if(_records, [tapped](const Record& r) { return r.id == tapped; });
    Save();
}

// An id that is already registered gets its channel replaced; records refer to channels by id and
// stay as they are.
void DesktopNotifications::RegisterChannel(const NotificationChannel& channel) {
    _channels[channel.id] = channel;
    Save();
}

// An unknown channel still uses up an identifier, and saving the raised _nextId keeps it from
// being issued again after a restart. No record exists for it, so its status is Unknown.
int DesktopNotifications::SendNotification(const Notification& notification,
                                           const std::string& channel) {
    DeliverDue();
    const int id = _nextId++;
    if (!_channels.contains(channel)) {
        Log::Warning("notifications: no channel \"{}\"; notification {} is not shown", channel, id);
        Save();
        return id;
    }
    // Stored as undelivered even if the fire time has passed; the next call that runs DeliverDue
    // delivers it.
    _records.push_back({id, channel, notification, false});
    Save();
    Log::Info("notifications: {} \"{}\" scheduled", id, notification.title);
    return id;
}

NotificationStatus DesktopNotifications::CheckScheduledNotificationStatus(int id) {
    DeliverDue();
    const Record* record = Find(id);
    if (!record) return NotificationStatus::Unknown;
    return record->delivered ? NotificationStatus::Delivered : NotificationStatus::Scheduled;
}

// Because DeliverDue runs first, a notification that has just fallen due counts as delivered and
// is left unchanged. An update keeps the identifier.
void DesktopNotifications::UpdateScheduledNotification(int id, const Notification& notification,
                                                       const std::string& channel) {
    DeliverDue();
    Record* record = Find(id);
    if (!record || record->delivered) {
        Log::Warning("notifications: {} is not scheduled; nothing to update", id);
        return;
    }
    record->channel = channel;
    record->notification = notification;
    Save();
}

// One that is due by now has just been marked delivered and can be removed here, while
// CancelScheduledNotification would leave it. The file is written only if something was erased.
void DesktopNotifications::CancelDisplayedNotification(int id) {
    DeliverDue();
    if (std::erase_if(_records, [id](const Record& r) { return r.id == id && r.delivered; }))
        Save();
}

void DesktopNotifications::CancelScheduledNotification(int id) {
    DeliverDue();
    if (std::erase_if(_records, [id](const Record& r) { return r.id == id && !r.delivered; }))
        Save();
}

// Removes scheduled and delivered records alike. Channels and _nextId stay, so old identifiers are
// not reused.
void DesktopNotifications::CancelAllNotifications() {
    if (_records.empty()) return;
    _records.clear();
    Save();
}

// There is nobody to ask, so the request is created with its answer already set.
PermissionRequest DesktopNotifications::RequestPermission() {
    return PermissionRequest(std::make_shared<const PermissionStatus>(PermissionStatus::Allowed));
}

// The pointer leads into _records and holds only until the vector changes; null means no such
// record.
DesktopNotifications::Record* DesktopNotifications::Find(int id) {
    auto found = std::find_if(_records.begin(), _records.end(),
                              [id](const Record& r) { return r.id == id; });
    return found == _records.end() ? nullptr : &*found;
}

// The clock is read once, so all records are compared with the same moment, and a fire time equal
// to it counts as due. The saved flag prevents a second delivery after a restart.
void DesktopNotifications::DeliverDue() {
    const NotificationClock::time_point now = _now();
    bool delivered = false;
    for (Record& record : _records) {
        if (record.delivered || record.notification.fireTime > now) continue;
        record.delivered = true;
        delivered = true;
        Log::Info("notifications: {} delivered: \"{}\" - {}", record.id, record.notification.title,
                  record.notification.text);
    }
    if (delivered) Save();
}

// A missing file leaves everything empty. The content is built in local variables and moved into
// the members at the end, so an exception halfway leaves no partly loaded state.
void DesktopNotifications::Load() {
    std::error_code error;
    if (!fs::exists(_file, error)) return;
    try {
        std::ifstream in(_file, std::ios::binary);
        const json root = json::parse(in);
        if (root.at("version").get<int>() != FileVersion)
            throw std::runtime_error("unknown version " + root.at("version").dump());
        std::map<std::string, NotificationChannel> channels;
        for (const json& c : root.at("channels")) {
            NotificationChannel channel = ChannelFrom(c);
            channels[channel.id] = std::move(channel);
        }
        std::vector<Record> records;
        int nextId = root.at("nextId").get<int>();
        for (const json& n : root.at("notifications")) {
            Record record{n.at("id").get<int>(), n.at("channel").get<std::string>(),
                          NotificationFrom(n), n.at("delivered").get<bool>()};
            if (record.id <= 0) throw std::out_of_range("identifier " + std::to_string(record.id));
            const bool repeated = std::any_of(records.begin(), records.end(),
                                              [&](const Record& r) { return r.id == record.id; });
            if (repeated)
                throw std::runtime_error("identifier " + std::to_string(record.id) + " twice");
            // Keeps the counter above the identifiers in use even if the stored one is too low:
            // nextId 3 with a record 7 gives 8.
            nextId = std::max(nextId, record.id + 1);
            records.push_back(std::move(record));
        }
        _channels = std::move(channels);
        _records = std::move(records);
        _nextId = std::max(nextId, 1);
    } catch (const std::exception& problem) {
        // Without the rename the next Save would overwrite the damaged file. The stream was closed
        // when the exception left the try block, so it does not hold the file open.
        fs::path aside = _file;
        aside += ".broken";
        fs::rename(_file, aside, error);
        Log::Warning("notifications: {} is damaged ({}); set aside as {}, starting with none",
                     _file.string(), problem.what(), aside.string());
    }
}

void DesktopNotifications::Save() const {
    json channels = json::array();
    for (const auto& [id, channel] : _channels) channels.push_back(ChannelJson(channel));
    json notifications = json::array();
    for (const Record& r : _records)
        notifications.push_back(NotificationJson(r.id, r.channel, r.notification, r.delivered));
    const json root = {{"version", FileVersion},
                       {"nextId", _nextId},
                       {"channels", channels},
                       {"notifications", notifications}};

    // The data goes to a side file that then replaces the real one, so an interrupted write leaves
    // the previous file intact. Failures are logged, not thrown, and the next Save writes the full
    // state again.
    std::error_code error;
    if (_file.has_parent_path()) fs::create_directories(_file.parent_path(), error);
    fs::path side = _file;
    side += ".new";
    {
        // The inner block closes the stream before the rename, which Windows can refuse for an
        // open file.
        std::ofstream out(side, std::ios::binary | std::ios::trunc);
        out << root.dump(2) << '\n';
        if (!out) {
            Log::Warning("notifications: cannot write {}; kept in memory only", side.string());
            return;
        }
    }
    fs::rename(side, _file, error);
    if (error)
        Log::Warning("notifications: cannot replace {} ({}); kept in memory only", _file.string(),
                     error.message());
}

void UseDesktopNotifications(Runtime& runtime, const std::filesystem::path& dataFolder,
                             bool openedFromNotification) {
    // The backend keeps a plain pointer, so runtime must outlive it. Asking for WallClock on each
    // call, not once here, picks up a clock that is replaced later.
    Runtime* owner = &runtime;
    runtime.GetService<NotificationService>().SetBackend(std::make_unique<DesktopNotifications>(
        DesktopNotificationsDef{.file = dataFolder / DesktopNotifications::FileName,
                                .openedFromNotification = openedFromNotification,
                                .now = [owner] { return owner->WallClock()(); }}));
}

}  // namespace Engine
