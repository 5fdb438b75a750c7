/*
 * Converts one level's progress to a JSON object and back. Reading never fails outright: it starts
 * from the caller's defaults and overwrites only what the text supplies.
 */
#include "game/game_data/level_data.h"

#include "game/game_data/saved_record_internal.h"

namespace Shadehold::GameData {

std::string ToJson(const LevelData& levelData) {
    // The ID must be valid UTF-8, because dump throws on other bytes.
    nlohmann::ordered_json record;
    record["ID"] = levelData.ID;
    record["IsHunterPassed"] = levelData.IsHunterPassed;
    record["IsSurvivorPassed"] = levelData.IsSurvivorPassed;
    return record.dump();
}

LevelData ParseLevelData(std::string_view json, LevelData defaults,
                         std::vector<std::string>& problems) {
    std::string error;
    auto record = Internal::ParseRecord(json, error);
    if (!record) {
        problems.push_back(error);
        return defaults;
    }
    // `defaults` is this function's own copy, so it doubles as the result.
    // {"ID":"lvl_1","IsHunterPassed":1} replaces the ID, keeps both flags and adds two problems.
    Internal::ReadMember(*record, "ID", defaults.ID, problems);
    Internal::ReadMember(*record, "IsHunterPassed", defaults.IsHunterPassed, problems);
    Internal::ReadMember(*record, "IsSurvivorPassed", defaults.IsSurvivorPassed, problems);
    return defaults;
}

}  // namespace Shadehold::GameData
