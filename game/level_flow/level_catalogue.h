#pragma once
// The catalogue of chapters and levels the lobby offers: chapters.json gives the chapters in
// lobby order; each level file names its chapter and its place in it. Built all or nothing,
// with every problem named (file and JSON path).
//
// chapters.json: {"chapters": [{id, name, levelIcon, levelIconLocked, background,
//   monsterSkinIndex, lockedByDefault, price}, ...]}; at least one chapter, the first open by
//   default; IDs of a-z, 0-9, '_' and '-' (they are saved-data keys), unique across chapters
//   and levels; every chapter holds at least one level.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_data/config_loaders.h"
#include "game/level_flow/chapter_so.h"
#include "game/level_flow/level_so.h"

namespace Shadehold::LevelOrganization {

struct ChapterDefs {
    std::vector<ChapterDef> chapters;  // in lobby order
};

GameData::AssetLoad<ChapterDefs> ParseChapterDefs(std::string_view text, std::string fileName);
GameData::AssetLoad<ChapterDefs> LoadChapterDefs(const std::filesystem::path& file);

// A level as its file describes it.
struct CatalogueLevel {
    std::string id;
    std::string sceneName;
    int chapter = 0;   // index into the chapters
    int order = 0;     // place in the chapter
    std::string file;  // for messages
};

class LevelCatalogue {
public:
    static constexpr const char* ChaptersFile = "chapters.json";

    // Puts each level into its chapter by order. `chaptersFile` names the chapters' file in
    // messages.
    static GameData::AssetLoad<LevelCatalogue> Build(ChapterDefs chapters,
                                                     std::vector<CatalogueLevel> levels,
                                                     const std::string& chaptersFile);

    LevelCatalogue(const LevelCatalogue&) = delete;
    LevelCatalogue& operator=(const LevelCatalogue&) = delete;

    // In lobby order.
    const std::vector<std::unique_ptr<ChapterSO>>& Chapters() const { return _chapters; }
    int LevelCount() const { return int(_levels.size()); }
    const LevelSO* FindLevel(std::string_view id) const;
    const ChapterSO* FindChapter(std::string_view id) const;

private:
    LevelCatalogue() = default;

    std::vector<std::unique_ptr<LevelSO>> _levels;
    std::vector<std::unique_ptr<ChapterSO>> _chapters;
};

}  // namespace Shadehold::LevelOrganization
