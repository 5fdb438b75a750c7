#pragma once
// The saved progress of one level, stored as compact JSON under the level's ID:
// {"ID":"lvl_1","IsHunterPassed":false,"IsSurvivorPassed":true}

#include <string>
#include <string_view>
#include <vector>

namespace Shadehold::GameData {

struct LevelData {
    std::string ID;                 // the level's asset ID; also its store key
    bool IsHunterPassed = false;    // passed in seek mode
    bool IsSurvivorPassed = false;  // passed in hide mode

    friend bool operator==(const LevelData&, const LevelData&) = default;
};

std::string ToJson(const LevelData& levelData);
// The record of `json`, read over `defaults`: every member present with the right type is
// taken, a missing or wrong-typed one keeps its default, text that is not a JSON object gives
// `defaults` whole. Each problem is added to `problems`. Members beyond the three are ignored.
LevelData ParseLevelData(std::string_view json, LevelData defaults,
                         std::vector<std::string>& problems);

}  // namespace Shadehold::GameData
