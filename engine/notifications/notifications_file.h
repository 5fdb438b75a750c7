#pragma once
// The file the desktop notification service keeps its state in (notifications.json): the
// channels, the notifications with their state, and the next identifier to hand out.
//
//   {"version": 1, "nextId": 3,
//    "channels": [{"id", "name", "description", "importance" 0-4, "canBypassDnd",
//                  "canShowBadge", "enableLights", "enableVibration",
//                  "vibrationPattern" [milliseconds, each 0 to 3600000],
//                  "lockScreenVisibility" -1 to 1}],
//    "notifications": [{"id" 1 to 2147483647, "channel", "title", "text", "smallIcon",
//                       "largeIcon", "color" null or [r, g, b, a] each 0 to 1,
//                       "showTimestamp", "fireTime" milliseconds since 1970 up to the latest
//                       time the clock holds (in 2262), "intentData", "delivered"}]}
//
// It is read by the engine's checked JSON reader: every field required, unknown ones and
// identifiers given twice refused, each problem named with file, line, column and path.

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/notifications/notifications.h"

namespace Engine {

struct NotificationRecord {
    int id = 0;
    std::string channel{};
    Notification notification{};
    bool delivered = false;

    friend bool operator==(const NotificationRecord&, const NotificationRecord&) = default;
};

struct NotificationsState {
    std::map<std::string, NotificationChannel> channels{};
    std::vector<NotificationRecord> records{};  // in the order they were sent
    int nextId = 1;                             // tried first for the next notification

    friend bool operator==(const NotificationsState&, const NotificationsState&) = default;
};

// The latest fire time the file holds: past it, milliseconds overflow the clock's ticks.
inline constexpr std::int64_t LatestFireTimeMilliseconds =
    std::chrono::duration_cast<std::chrono::milliseconds>(NotificationClock::duration::max())
        .count();

// The state, or every problem of the text (`fileName` names it in the messages).
struct NotificationsFileRead {
    std::optional<NotificationsState> state;
    std::vector<std::string> errors;  // empty when `state` is set
};
NotificationsFileRead ReadNotificationsFile(std::string_view text, const std::string& fileName);

// The text of the file; it reads back as the same state when every value is within the
// bounds above.
std::string NotificationsFileText(const NotificationsState& state);

}  // namespace Engine
