#pragma once
// The texts of the reminder notification (authored), and a time of day that nothing reads.

#include <chrono>
#include <optional>
#include <string>

namespace Brightkit {

struct NotificationDataDef {
    std::string deliveryTime = "17:30:00";  // HH:MM:SS, local time
    std::string title{};
    std::string message{};
};

class NotificationData {
public:
    explicit NotificationData(NotificationDataDef def = {}) : _def(std::move(def)) {}

    // The local day of `today` at the time of day of the delivery text; empty when the text is
    // not a time of day.
    std::optional<std::chrono::system_clock::time_point> DeliveryTime(
        std::chrono::system_clock::time_point today = std::chrono::system_clock::now()) const;
    const std::string& Title() const { return _def.title; }
    const std::string& Message() const { return _def.message; }

private:
    NotificationDataDef _def;
};

}  // namespace Brightkit
