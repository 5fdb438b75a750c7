#pragma once
// Programmer errors assert; the handler can be replaced so tests can catch them.

#include <functional>
#include <string_view>

namespace Engine {

using AssertHandler = std::function<void(std::string_view condition, std::string_view message,
                                         std::string_view file, int line)>;

// Installs a handler and returns the previous one. The default logs an error and aborts.
AssertHandler SetAssertHandler(AssertHandler handler);
[[noreturn]] void AssertFailed(std::string_view condition, std::string_view message,
                               std::string_view file, int line);

}  // namespace Engine

#define SHADEHOLD_ASSERT(condition, message)                                      \
    do {                                                                          \
        if (!(condition)) ::Engine::AssertFailed(#condition, message, __FILE__, __LINE__); \
    } while (false)
