#pragma once
// The saved unlock state of one chapter, stored as compact JSON under the chapter's ID:
// {"ID":"chapter_1","IsUnlocked":true}

#include <optional>
#include <string>
#include <string_view>

namespace Shadehold::GameData {

struct ChapterData {
    std::string ID;           // the chapter's asset ID; also its store key
    bool IsUnlocked = false;  // unlocked by the player with keys

    friend bool operator==(const ChapterData&, const ChapterData&) = default;
};

std::string ToJson(const ChapterData& chapterData);
// The record of `json`, or empty with `error` set when it is not valid JSON or a member is
// missing or of the wrong type. Members beyond the two are ignored.
std::optional<ChapterData> ParseChapterData(std::string_view json, std::string& error);

}  // namespace Shadehold::GameData
