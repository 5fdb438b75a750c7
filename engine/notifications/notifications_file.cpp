/*
 * Turns a NotificationsState into JSON text and back. Reading parses the text, then walks the
 * document with JsonObjectReader objects that share one DataFileErrors, so a single pass gathers
 * the problems of the whole document. The state is handed out only if that list is still empty at
 * the end; until then partly read channels and records are mere working values. Writing builds the
 * same member names from the state, so a member added on one side has to be added on the other
 * too.
 */
#include "engine/notifications/notifications_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/data/json_reader.h"

namespace Engine {

namespace {

using nlohmann::json;

// The reader accepts exactly this number, so raising it makes files written before unreadable
// unless the version check learns to take them.
constexpr int FileVersion = 1;
constexpr NumberRule Identifier{.min = 1, .max = std::numeric_limits<int>::max()};
// The upper bound is one hour; it also fits a 32-bit long, to which the values are narrowed.
constexpr NumberRule VibrationMilliseconds{.min = 0, .max = 3600000};

// The cast cuts off anything finer than a millisecond: 1.9996 s after the epoch becomes 1999.
std::int64_t ToMilliseconds(NotificationClock::time_point time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}
// Only for milliseconds within [0, LatestFireTimeMilliseconds], which the clock holds.
NotificationClock::time_point FromMilliseconds(std::int64_t milliseconds) {
    // On a nanosecond clock this multiplies by 1000000, so 1500 becomes 1500000000 ticks; past the
    // limit the product would overflow.
    return NotificationClock::time_point(std::chrono::duration_cast<NotificationClock::duration>(
        std::chrono::milliseconds(milliseconds)));
}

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

json RecordJson(const NotificationRecord& r) {
    const Notification& n = r.notification;
    // Stays null for a notification without a colour, so the member is still written; the reader
    // requires it.
    json color = nullptr;
    // Four plain numbers in braces make a JSON array, whereas the braced name and value pairs
    // below make an object.
    if (n.color) color = {n.color->r, n.color->g, n.color->b, n.color->a};
    return {{"id", r.id},
            {"channel", r.channel},
            {"title", n.title},
            {"text", n.text},
            {"smallIcon", n.smallIcon},
            {"largeIcon", n.largeIcon},
            {"color", color},
            {"showTimestamp", n.showTimestamp},
            {"fireTime", ToMilliseconds(n.fireTime)},
            {"intentData", n.intentData},
            {"delivered", r.delivered}};
}

NotificationChannel ReadChannel(JsonObjectReader in) {
    NotificationChannel c;
    c.id = in.Text("id");
    c.name = in.Text("name");
    c.description = in.Text("description");
    // The range is checked before the cast, so an accepted number is one of the enum's named
    // values, 0 to 4.
    c.importance = NotificationImportance(
        in.Int("importance", {.min = 0, .max = double(NotificationImportance::High)}));
    c.canBypassDnd = in.Bool("canBypassDnd");
    c.canShowBadge = in.Bool("canShowBadge");
    c.enableLights = in.Bool("enableLights");
    c.enableVibration = in.Bool("enableVibration");
    if (const json* pattern = in.Array("vibrationPattern")) {
        const std::string path = in.PathOf("vibrationPattern");
        for (size_t i = 0; i < pattern->size(); ++i) {
            // A bad entry is left out and the loop goes on, so later entries are checked too; the
            // recorded fault keeps the shortened pattern from being used.
            if (auto ms = ReadJsonInteger((*pattern)[i], JsonPathAppend(path, i),
                                          VibrationMilliseconds, in.Errors()))
                c.vibrationPattern.push_back(long(*ms));
        }
    }
    c.lockScreenVisibility = in.Int("lockScreenVisibility", {.min = -1, .max = 1});
    // Stands after the last read: a new member needs its read above this call.
    in.RejectUnknownMembers();
    return c;
}

// An empty result can mean null, a missing member or a malformed one; the caller need not tell
// them apart, because the faults are in the shared error list.
std::optional<Color> ReadColor(JsonObjectReader& in) {
    const json* value = in.Value("color");
    if (!value || value->is_null()) return std::nullopt;
    const std::string path = in.PathOf("color");
    if (!value->is_array() || value->size() != 4) {
        in.Errors().Add(path, "expected null or [r, g, b, a], got " + DescribeJsonValue(*value));
        return std::nullopt;
    }
    float channel[4] = {};
    for (size_t i = 0; i < 4; ++i) {
        // A bad component counts as 0 just to let the rest be checked: in [1, 2, 0.5, 1] the 2 is
        // out of range, and the last two are still read.
        channel[i] = ReadJsonFloat((*value)[i], JsonPathAppend(path, i), Probability, in.Errors())
                         .value_or(0.0f);
    }
    return Color{channel[0], channel[1], channel[2], channel[3]};
}

NotificationRecord ReadRecord(JsonObjectReader in) {
    NotificationRecord r;
    r.id = in.Int("id", Identifier);
    r.channel = in.Text("channel");
    Notification& n = r.notification;
    n.title = in.Text("title");
    n.text = in.Text("text");
    n.smallIcon = in.Text("smallIcon");
    n.largeIcon = in.Text("largeIcon");
    n.color = ReadColor(in);
    n.showTimestamp = in.Bool("showTimestamp");
    // The bound has to hold before FromMilliseconds runs. On a nanosecond clock it is
    // 9223372036854, small enough for a double to hold exactly.
    n.fireTime = FromMilliseconds(
        in.Int64("fireTime", {.min = 0, .max = double(LatestFireTimeMilliseconds)}));
    n.intentData = in.Text("intentData");
    r.delivered = in.Bool("delivered");
    in.RejectUnknownMembers();
    return r;
}

}  // namespace

NotificationsFileRead ReadNotificationsFile(std::string_view text, const std::string& fileName) {
    DataFileErrors errors(fileName);
    const std::optional<json> document = ParseDataJson(text, errors);
    if (!document) return {std::nullopt, errors.Messages()};

    JsonObjectReader root(*document, "", errors);
    NotificationsState state;
    // Comparing counts shows whether reading the version itself failed. If it did, that fault
    // stands alone, without a second message about an unknown version, and the remaining members
    // are still checked.
    const size_t faultsBefore = errors.Count();
    const int version = root.Int("version");
    // Nothing else of a file of another version is read: its fields may mean other things.
    if (errors.Count() == faultsBefore && version != FileVersion) {
        errors.Add(
            root.PathOf("version"),
            fmt::format("version {} is not known (this game writes {})", version, FileVersion));
        return {std::nullopt, errors.Messages()};
    }
    state.nextId = root.Int("nextId", Identifier);
    if (const json* channels = root.Array("channels")) {
        for (size_t i = 0; i < channels->size(); ++i) {
            const std::string path = JsonPathAppend(root.PathOf("channels"), i);
            NotificationChannel channel =
                ReadChannel(JsonObjectReader((*channels)[i], path, errors));
            // Checked before the insertion, since emplace leaves the first channel in place and
            // drops the second without a word.
            if (state.channels.contains(channel.id)) {
                errors.Add(JsonPathAppend(path, "id"),
                           fmt::format("channel \"{}\" is given twice", channel.id));
            }
            state.channels.emplace(channel.id, std::move(channel));
        }
    }
    if (const json* notifications = root.Array("notifications")) {
        for (size_t i = 0; i < notifications->size(); ++i) {
            const std::string path = JsonPathAppend(root.PathOf("notifications"), i);
            NotificationRecord record =
                ReadRecord(JsonObjectReader((*notifications)[i], path, errors));
            const bool repeated =
                std::any_of(state.records.begin(), state.records.end(),
                            [&](const NotificationRecord& r) { return r.id == record.id; });
            // Valid identifiers start at 1, so a record with a lower one already has its own fault
            // and is not reported as a repeat as well.
            if (repeated && record.id > 0) {
                errors.Add(JsonPathAppend(path, "id"),
                           fmt::format("identifier {} is given twice", record.id));
            }
            state.records.push_back(std::move(record));
        }
    }
    root.RejectUnknownMembers();
    // All or nothing: one fault anywhere discards the whole state, including the entries that read
    // well.
    if (!errors.Empty()) return {std::nullopt, errors.Messages()};
    return {std::move(state), {}};
}

std::string NotificationsFileText(const NotificationsState& state) {
    // Starts as an explicit array because a default json value is null: with no channels the file
    // must hold [], not null.
    json channels = json::array();
    // The map yields channels sorted by id, while the records below keep the order they were sent
    // in, which reading restores.
    for (const auto& [id, channel] : state.channels) channels.push_back(ChannelJson(channel));
    json notifications = json::array();
    for (const NotificationRecord& r : state.records) notifications.push_back(RecordJson(r));
    const json root = {{"version", FileVersion},
                       {"nextId", state.nextId},
                       {"channels", channels},
                       {"notifications", notifications}};
    // Strings the game was handed may hold any bytes; invalid UTF-8 is written replaced.
    return root.dump(2, ' ', false, json::error_handler_t::replace) + '\n';
}

}  // namespace Engine
