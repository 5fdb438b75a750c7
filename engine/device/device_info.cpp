/*
 * Finds a readable name for the machine and keeps it for the life of the process. ReadModel takes
 * the firmware's product name if it is usable, and otherwise scans the CPU listing for its first
 * non-empty model line. Model runs that lookup on the Linux system paths at its first call and
 * hands out the same string afterwards.
 */
#include "engine/device/device_info.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>

namespace Engine::Device {

namespace {

std::string Trim(std::string text) {
    // Takes unsigned char because std::isspace is undefined for negative values, which bytes above
    // 0x7F would be as plain char.
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

// What firmware writes when nobody filled the field in.
bool IsPlaceholder(std::string_view name) {
    constexpr std::array placeholders{"To be filled by O.E.M.", "System Product Name",
                                      "Default string", "Not Specified", "None"};
    return name.empty() ||
           std::find(placeholders.begin(), placeholders.end(), name) != placeholders.end();
}

}  // namespace

std::string ReadModel(const std::filesystem::path& productName,
                      const std::filesystem::path& cpuInfo) {
    std::string line;
    if (std::ifstream product(productName); product && std::getline(product, line)) {
        line = Trim(line);
        if (!IsPlaceholder(line)) return line;
    }
    if (std::ifstream cpu(cpuInfo); cpu) {
        while (std::getline(cpu, line)) {
            if (line.rfind("model name", 0) != 0) continue;
            // "model name : Foo 3000" yields "Foo 3000": the text after the first colon, trimmed.
            const size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            std::string model = Trim(line.substr(colon + 1));
            if (!model.empty()) return model;
        }
    }
    return "Unknown";
}

const std::string& Model() {
    static const std::string model =
        ReadModel("/sys/devices/virtual/dmi/id/product_name", "/proc/cpuinfo");
    return model;
}

int ApiLevel() {
    return 33;
}

}  // namespace Engine::Device
