#pragma once
// The saved progress of one level, stored as compact JSON under the level's ID:
// {"ID":"lvl_1","IsHunterPassed":false,"IsSurvivorPassed":true}

#include <optional>
#include <string>
#include <string_view>

namespace Shadehold::GameData {

struct LevelData {
    std::string ID;                 // the level's asset ID; also its store key
    bool IsHunterPassed = false;    // passed in seek mode
    bool IsSurvivorPassed = false;  // passed in hide mode

    friend bool operator==(const LevelData&, const LevelData&) = default;
};

std::string ToJson(const LevelData& levelData);
// The record of `json`, or empty with `error` set when it is not valid JSON or a member is
// missing or of the wrong type. Members beyond the three are ignored.
std::optional<LevelData> ParseLevelData(std::string_view json, std::string& error);

}  // namespace Shadehold::GameData
