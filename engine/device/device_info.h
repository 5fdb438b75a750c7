#pragma once
// Facts about the machine the game runs on, for analytics and the notification service.

#include <filesystem>
#include <string>

namespace Engine::Device {

// The machine's product name where the system reports one (the firmware's product name),
// else the CPU model, else "Unknown". Read once and kept.
const std::string& Model();

// The same from given files (tests): the first non-empty, trimmed line of `productName`
// that is not a placeholder the firmware leaves, else the "model name" of `cpuInfo`.
std::string ReadModel(const std::filesystem::path& productName,
                      const std::filesystem::path& cpuInfo);

// The phone system's API level the notification code asks for; the desktop reports the level
// at which a notification permission is needed (33).
int ApiLevel();

}  // namespace Engine::Device
