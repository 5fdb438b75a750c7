// Any bytes as a saved level record and a saved chapter record, read through the store as
// the game reads them: a record filed under the key it was stored under, which writes back
// as exactly what was read, never a crash. Run it with -close_fd_mask=3: every damaged
// record logs a warning.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/preferences.h"
#include "game/game_data/game_data_storage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Shadehold::GameData;
    // One in-memory store for the whole run; each input overwrites the same two keys.
    static Engine::PreferencesScope saved;
    const std::string_view stored(reinterpret_cast<const char*>(data), size);
    Engine::Preferences::SetString("level_01", stored);
    Engine::Preferences::SetString("chapter_1", stored);

    const LevelData level = GameDataStorage::GetLevelData("level_01");
    const ChapterData chapter = GameDataStorage::GetChapterData("chapter_1");
    if (level.ID != "level_01" || chapter.ID != "chapter_1") std::abort();

    // What was read is written back whole and reads again unchanged, with nothing to warn of.
    std::vector<std::string> problems;
    if (ParseLevelData(ToJson(level), {}, problems) != level) std::abort();
    if (ParseChapterData(ToJson(chapter), {}, problems) != chapter) std::abort();
    if (!problems.empty()) std::abort();
    GameDataStorage::SetLevelData(level);
    if (GameDataStorage::GetLevelData("level_01") != level) std::abort();
    return 0;
}
