// Any bytes as a level file: the loader gives a plan or an error, never a crash.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "content/levels/level_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto result = Shadehold::Content::ParseLevelPlan(text, "fuzz.json");
    if (result.Ok()) {
        const auto& plan = result.Plan();
        // A plan the loader accepts keeps its own promises.
        if (plan.rows < 3 || plan.columns < 3 || plan.survivorSpawns.size() < 2 ||
            plan.tasks.empty() || !(plan.cellSize > 0))
            std::abort();
    } else {
        // Every fault of a text has a place in it.
        const auto& error = result.Error();
        if (error.file != "fuzz.json" || error.message.empty() || error.line < 1 ||
            error.column < 1)
            std::abort();
    }
    return 0;
}
