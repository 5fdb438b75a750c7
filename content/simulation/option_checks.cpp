/*
 * Each function hands CLI11 a lambda that judges the text of one option: an empty string accepts
 * it, and a non-empty one is the error message. The second constructor argument describes the
 * accepted values. None of the lambdas changes the text.
 */
#include "content/simulation/option_checks.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdint>
#include <filesystem>

namespace Shadehold::Simulation {

CLI::Validator NumberInRange(double min, double max) {
    return CLI::Validator(
        [min, max](std::string& text) {
            double value = 0;
            const bool number = CLI::detail::lexical_cast(text, value);
            if (number && value >= min && value <= max) return std::string();
            return fmt::format("{} is not in range {} to {}", text, min, max);
        },
        fmt::format("in [{} - {}]", min, max));
}

CLI::Validator SeedNumber() {
    return CLI::Validator(
        [](std::string& text) {
            uint64_t value = 0;
            const auto [end, status] =
                std::from_chars(text.data(), text.data() + text.size(), value);
            // The end check refuses "12x", where from_chars stops after 12, and the status refuses
            // 2^64, which overflows.
            if (!text.empty() && status == std::errc() && end == text.data() + text.size()) {
                return std::string();
            }
            return fmt::format("{} is not a seed: a whole number from 0 to {}", text, UINT64_MAX);
        },
        fmt::format("0 to {}", UINT64_MAX));
}

CLI::Validator ExistingFolder() {
    return CLI::Validator(
        [](std::string& text) {
            std::error_code failed;
            // With an error code, a failed lookup returns false instead of throwing.
            if (std::filesystem::is_directory(text, failed)) return std::string();
            return fmt::format("no such folder {}", text);
        },
        "FOLDER");
}

}  // namespace Shadehold::Simulation
