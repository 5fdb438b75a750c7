/*
 * Hands each message to the innermost capture, then prints it to standard error if its level
 * reaches the print level. Captures form a stack linked through _outer, so they must be destroyed
 * in reverse order of creation.
 */
#include "engine/core/log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace Engine {
namespace {

LogCapture* g_capture = nullptr;
LogLevel g_printLevel = LogLevel::Info;

spdlog::logger& Logger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto made = spdlog::stderr_color_mt("shadehold");
        made->set_pattern("[%l] %v");
        return made;
    }();
    return *logger;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    if (g_capture) {
        g_capture->_entries.push_back({level, std::string(message)});
    }
    if (static_cast<int>(level) < static_cast<int>(g_printLevel)) return;
    switch (level) {
        // The message is passed as an argument, not as the format, so braces in it are printed
        // unchanged.
        case LogLevel::Info: Logger().info("{}", message); break;
        case LogLevel::Warning: Logger().warn("{}", message); break;
        case LogLevel::Error: Logger().error("{}", message); break;
    }
}

void Log::SetPrintLevel(LogLevel level) { g_printLevel = level; }

LogCapture::LogCapture() : _outer(g_capture) { g_capture = this; }
LogCapture::~LogCapture() { g_capture = _outer; }

int LogCapture::Count(LogLevel level, std::string_view needle) const {
    int count = 0;
    for (const LogEntry& entry : _entries) {
        // An empty needle matches at position 0, so it counts every entry of the level.
        if (entry.level == level && entry.message.find(needle) != std::string::npos) ++count;
    }
    return count;
}

}  // namespace Engine
