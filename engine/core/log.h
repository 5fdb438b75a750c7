#pragma once
// The engine's debug log: information, warning and error level.
// Messages go to standard error through spdlog; a LogCapture records them for tests.

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

namespace Log {
void Write(LogLevel level, std::string_view message);

template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
}
template <class... Args>
void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
}
// Lowest level that is printed (captures see everything). Default: Info.
void SetPrintLevel(LogLevel level);
}  // namespace Log

struct LogEntry {
    LogLevel level;
    std::string message;
};

// Records every message written while it is alive (innermost capture only). Not copyable.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return _entries; }
    // Number of entries of this level whose text contains `needle`.
    int Count(LogLevel level, std::string_view needle = {}) const;

private:
    friend void Log::Write(LogLevel, std::string_view);
    std::vector<LogEntry> _entries;
    LogCapture* _outer;
};

}  // namespace Engine
