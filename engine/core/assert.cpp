#include "engine/core/assert.h"

#include <cstdlib>
#include <stdexcept>

#include "engine/core/log.h"

namespace Engine {
namespace {
AssertHandler g_handler;
}

AssertHandler SetAssertHandler(AssertHandler handler) {
    AssertHandler previous = std::move(g_handler);
    g_handler = std::move(handler);
    return previous;
}

void AssertFailed(std::string_view condition, std::string_view message, std::string_view file,
                  int line) {
    if (g_handler) g_handler(condition, message, file, line);
    // A handler that returns (instead of throwing) still must not let the program go on.
    Log::Error("assertion failed: {} ({}) at {}:{}", condition, message, file, line);
    std::abort();
}

}  // namespace Engine
