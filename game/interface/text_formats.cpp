#include "game/interface/text_formats.h"

#include <fmt/format.h>

#include <cmath>
#include <string_view>

namespace Shadehold::UserInterface {

std::string FormatMinutesSeconds(float seconds) {
    if (!std::isfinite(seconds)) return "00:00";
    // The float widened to double is exact, so the millisecond rounding sees its true value.
    double milliseconds = std::trunc(std::abs(double(seconds)) * 1000.0 + 0.5);
    double totalSeconds = std::floor(milliseconds / 1000.0);
    int minutes = int(std::fmod(std::floor(totalSeconds / 60.0), 60.0));
    int secs = int(std::fmod(totalSeconds, 60.0));
    return fmt::format("{:02}:{:02}", minutes, secs);
}

std::string FormatDistance(float distance) {
    if (std::isnan(distance)) return "NaN m";
    if (std::isinf(distance)) return distance > 0 ? "∞ m" : "-∞ m";
    // distance × 10 is exact in double for every float, so std::round (half away from zero)
    // rounds the true value.
    double tenths = std::round(double(distance) * 10.0);
    bool negative = tenths < 0;
    // The tenths as digits, at least two, with the point before the last one.
    std::string digits = fmt::format("{:0>2.0f}", std::abs(tenths));
    std::string_view whole(digits.data(), digits.size() - 1);
    return fmt::format("{}{}.{} m", negative ? "-" : "", whole, digits.back());
}

std::string FormatCurrency(int amount) {
    return fmt::format("{} <sprite=0>", amount);
}

std::string FormatCurrencyOf(int amount, int total) {
    return fmt::format("{}/{} <sprite=0>", amount, total);
}

std::string FormatBonusSeconds(float seconds) {
    return fmt::format("+{} s", std::lround(seconds));
}

std::string FormatPowerUpLine(const std::string& description, bool infinite, float duration) {
    const std::string span =
        infinite ? std::string("until used") : fmt::format("for {} s", std::lround(duration));
    return description.empty() ? span : description + " " + span;
}

}  // namespace Shadehold::UserInterface
