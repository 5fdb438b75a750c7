#pragma once
// Text formats the pages share, written once, with invariant number formatting (no
// grouping, '.' as the decimal mark, '-' for negatives).

#include <string>

namespace Shadehold::UserInterface {

// "mm:ss" of a time span of `seconds` (the "mm\:ss" time-span format): the span is first
// rounded to whole milliseconds (half away from zero), then minutes and seconds are shown
// two digits each; hours are dropped and the sign is not shown. 75.4 → "01:15",
// 3600 → "00:00", 59.9995 → "01:00". Not-a-number and infinite spans show "00:00".
std::string FormatMinutesSeconds(float seconds);

// "{0:F1} m": one decimal, rounded half away from zero on the float's exact value
// (12.345 → "12.3 m", 0.25 → "0.3 m"). A value that rounds to zero shows "0.0 m" whatever
// its sign; NaN and infinities show "NaN m", "∞ m", "-∞ m".
std::string FormatDistance(float distance);

// "{0} <sprite=0>": an amount followed by the inline currency icon.
std::string FormatCurrency(int amount);
// "{0}/{1} <sprite=0>".
std::string FormatCurrencyOf(int amount, int total);

// "+{0} s": time won, whole seconds rounded half away from zero (15 → "+15 s").
std::string FormatBonusSeconds(float seconds);

// A power-up's line on its offer card: what it does, then how long ("Run faster for 10 s"),
// or "until used" for one that waits for its moment. An empty description shows only the time.
std::string FormatPowerUpLine(const std::string& description, bool infinite, float duration);

}  // namespace Shadehold::UserInterface
