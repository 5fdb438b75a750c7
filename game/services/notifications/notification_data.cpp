/*
 * Places an authored time of day on the local calendar day of a given moment.
 */
#include "game/services/notifications/notification_data.h"

#include <cstdio>
#include <ctime>

namespace Brightkit {

std::optional<std::chrono::system_clock::time_point> NotificationData::DeliveryTime(
    std::chrono::system_clock::time_point today) const {
    int hours = 0, minutes = 0, seconds = 0, used = 0;
    // The %n stores the characters read without counting as a field: 17:30:00 gives three fields
    // and used 8, while a trailing character makes the lengths differ and is refused.
    if (std::sscanf(_def.deliveryTime.c_str(), "%2d:%2d:%2d%n", &hours, &minutes, &seconds,
                    &used) != 3 ||
        used != int(_def.deliveryTime.size()) || hours < 0 || hours > 23 || minutes < 0 ||
        minutes > 59 || seconds < 0 || seconds > 59)
        return std::nullopt;
    const std::time_t now = std::chrono::system_clock::to_time_t(today);
    std::tm local{};
    // Supplies the date; only the time fields are replaced below.
    localtime_r(&now, &local);
    local.tm_hour = hours;
    local.tm_min = minutes;
    local.tm_sec = seconds;
    local.tm_isdst = -1;  // the day's own daylight saving
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

}  // namespace Brightkit
