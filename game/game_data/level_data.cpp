#include "game/game_data/level_data.h"

#include "game/game_data/saved_record_internal.h"

namespace Shadehold::GameData {

std::string ToJson(const LevelData& levelData) {
    nlohmann::ordered_json record;
    record["ID"] = levelData.ID;
    record["IsHunterPassed"] = levelData.IsHunterPassed;
    record["IsSurvivorPassed"] = levelData.IsSurvivorPassed;
    return record.dump();
}

std::optional<LevelData> ParseLevelData(std::string_view json, std::string& error) {
    auto record = Internal::ParseRecord(json, error);
    if (!record) return std::nullopt;
    LevelData levelData;
    if (!Internal::ReadMember(*record, "ID", levelData.ID, error) ||
        !Internal::ReadMember(*record, "IsHunterPassed", levelData.IsHunterPassed, error) ||
        !Internal::ReadMember(*record, "IsSurvivorPassed", levelData.IsSurvivorPassed, error)) {
        return std::nullopt;
    }
    return levelData;
}

}  // namespace Shadehold::GameData
