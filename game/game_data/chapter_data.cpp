#include "game/game_data/chapter_data.h"

#include "game/game_data/saved_record_internal.h"

namespace Shadehold::GameData {

std::string ToJson(const ChapterData& chapterData) {
    nlohmann::ordered_json record;
    record["ID"] = chapterData.ID;
    record["IsUnlocked"] = chapterData.IsUnlocked;
    return record.dump();
}

std::optional<ChapterData> ParseChapterData(std::string_view json, std::string& error) {
    auto record = Internal::ParseRecord(json, error);
    if (!record) return std::nullopt;
    ChapterData chapterData;
    if (!Internal::ReadMember(*record, "ID", chapterData.ID, error) ||
        !Internal::ReadMember(*record, "IsUnlocked", chapterData.IsUnlocked, error)) {
        return std::nullopt;
    }
    return chapterData;
}

}  // namespace Shadehold::GameData
