/*
 * Converts a chapter's saved state to JSON and back; the reader reports trouble through the
 * problem list and still returns a usable record.
 */
#include "game/game_data/chapter_data.h"

#include "game/game_data/saved_record_internal.h"

namespace Shadehold::GameData {

std::string ToJson(const ChapterData& chapterData) {
    // The ordered type writes the members in the order they are added here.
    nlohmann::ordered_json record;
    record["ID"] = chapterData.ID;
    record["IsUnlocked"] = chapterData.IsUnlocked;
    return record.dump();
}

ChapterData ParseChapterData(std::string_view json, ChapterData defaults,
                             std::vector<std::string>& problems) {
    std::string error;
    auto record = Internal::ParseRecord(json, error);
    if (!record) {
        problems.push_back(error);
        // Unparsable text leaves the defaults untouched and adds one problem.
        return defaults;
    }
    Internal::ReadMember(*record, "ID", defaults.ID, problems);
    Internal::ReadMember(*record, "IsUnlocked", defaults.IsUnlocked, problems);
    return defaults;
}

}  // namespace Shadehold::GameData
