// Any bytes as each data asset: a complete asset or errors naming the file, never a crash.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/game_data/config_loaders.h"

namespace {

template <class Load>
void Check(const Load& load) {
    if (load.Ok() != load.errors.empty()) std::abort();  // an asset or errors, never both
    for (const auto& error : load.errors) {
        if (!error.starts_with("fuzz.json")) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Shadehold::GameData;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Check(ParseTuning(text, "fuzz.json"));
    Check(ParseNamesList(text, "fuzz.json"));
    Check(ParseRatingConfig(text, "fuzz.json"));
    return 0;
}
