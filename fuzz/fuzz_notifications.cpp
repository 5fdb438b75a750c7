// Any bytes as notifications.json, through the reader the desktop notification service uses:
// a state or errors naming the file, never a crash; a state read is written back and reads
// back as the same state, in the same text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/notifications/notifications_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Engine;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const NotificationsFileRead read = ReadNotificationsFile(text, "fuzz.json");
    if (read.state.has_value() == !read.errors.empty()) std::abort();  // one or the other
    for (const auto& error : read.errors) {
        if (!error.starts_with("fuzz.json")) std::abort();
    }
    if (!read.state) return 0;
    const std::string written = NotificationsFileText(*read.state);
    const NotificationsFileRead again = ReadNotificationsFile(written, "fuzz.json");
    if (!again.state || !(*again.state == *read.state)) std::abort();
    if (NotificationsFileText(*again.state) != written) std::abort();
    return 0;
}
