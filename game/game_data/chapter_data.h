#pragma once
// The saved unlock state of one chapter, stored as compact JSON under the chapter's ID:
// {"ID":"chapter_1","IsUnlocked":true}

#include <string>
#include <string_view>
#include <vector>

namespace Shadehold::GameData {

struct ChapterData {
    std::string ID;           // the chapter's asset ID; also its store key
    bool IsUnlocked = false;  // unlocked by the player with keys

    friend bool operator==(const ChapterData&, const ChapterData&) = default;
};

std::string ToJson(const ChapterData& chapterData);
// The record of `json`, read over `defaults` as ParseLevelData does. Members beyond the two
// are ignored.
ChapterData ParseChapterData(std::string_view json, ChapterData defaults,
                             std::vector<std::string>& problems);

}  // namespace Shadehold::GameData
