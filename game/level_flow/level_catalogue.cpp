/*
 * Turns the chapters' JSON and a list of level descriptions into the chapter and level objects of
 * the lobby. ParseChapterDefs checks what can be judged from the chapters alone; Build then checks
 * chapters and levels against each other and creates the objects. Both gather their problems and
 * go on, so one run can report several, and both hand back a result only when there are none.
 */
#include "game/level_flow/level_catalogue.h"

#include <algorithm>
#include <map>
#include <set>

#include "game/game_data/json_asset_reader.h"

namespace Shadehold::LevelOrganization {

using GameData::AssetErrors;
using GameData::AssetLoad;
using GameData::JsonObjectReader;
using GameData::NumberRule;

namespace {

constexpr NumberRule Price{.min = 0, .max = 1000000};
constexpr NumberRule SkinIndex{.min = 0, .max = 99};

}  // namespace

// Only text that cannot be parsed stops the work at once. After that a faulty chapter is still
// read and stored, which does no harm because the error test at the end discards the whole set.
AssetLoad<ChapterDefs> ParseChapterDefs(std::string_view text, std::string fileName) {
    AssetErrors errors(std::move(fileName));
    auto document = GameData::ParseJsonAsset(text, errors);
    if (!document) return GameData::FailedLoad<ChapterDefs>(errors);
    JsonObjectReader root(*document, "", errors);
    auto defs = std::make_unique<ChapterDefs>();
    if (const nlohmann::json* chapters = root.Array("chapters")) {
        if (chapters->empty()) errors.Add(root.PathOf("chapters"), "expected at least one chapter");
        for (size_t i = 0; i < chapters->size(); ++i) {
            JsonObjectReader chapter((*chapters)[i],
                                     GameData::JsonPathAppend(root.PathOf("chapters"), i), errors);
            ChapterDef def{
                .id = chapter.String("id"),
                .name = chapter.String("name"),
                .levelIcon = chapter.String("levelIcon"),
                .levelIconLocked = chapter.String("levelIconLocked"),
                .background = chapter.String("background"),
                .monsterSkinIndex = chapter.Int("monsterSkinIndex", SkinIndex),
                .lockedByDefault = chapter.Bool("lockedByDefault"),
                .price = chapter.Int("price", Price),
            };
            // For example, "cave_1" passes, while "Cave 1" fails for its capital letter and its
            // space. An empty ID is passed over by this test.
            if (!def.id.empty() && !Base::IsValidAssetId(def.id)) {
                errors.Add(chapter.PathOf("id"),
                           "an ID may hold only a-z, 0-9, '_' and '-', got \"" + def.id + "\"");
            }
            if (i == 0 && def.lockedByDefault) {
                errors.Add(chapter.PathOf("lockedByDefault"), "the first chapter must be open");
            }
            // This has to follow the reads above, since the reader is given no other list of the
            // members that are known.
            chapter.RejectUnknownMembers();
            defs->chapters.push_back(std::move(def));
        }
    }
    root.RejectUnknownMembers();
    if (!errors.Empty()) return GameData::FailedLoad<ChapterDefs>(errors);
    return {std::move(defs), {}};
}

AssetLoad<ChapterDefs> LoadChapterDefs(const std::filesystem::path& file) {
    return GameData::LoadAssetFile<ChapterDefs>(file, ParseChapterDefs);
}

AssetLoad<LevelCatalogue> LevelCatalogue::Build(ChapterDefs chapters,
                                                std::vector<CatalogueLevel> levels,
                                                const std::string& chaptersFile) {
    std::vector<std::string> problems;
    std::map<std::string, std::string, std::less<>> owners;  // ID -> where it was first given
    // The first owner of an ID stays in the map, so a third use is also reported against the
    // first. Chapters claim before levels do, so an ID shared by both is reported at the level.
    auto claim = [&](const std::string& id, const std::string& where) {
        auto [found, fresh] = owners.emplace(id, where);
        if (!fresh)
            problems.push_back(where + ": the ID \"" + id + "\" is also given by " + found->second);
    };
    for (size_t i = 0; i < chapters.chapters.size(); ++i) {
        claim(chapters.chapters[i].id, chaptersFile + ": /chapters/" + std::to_string(i) + "/id");
    }
    for (const CatalogueLevel& level : levels) claim(level.id, level.file);

    std::vector<std::vector<const CatalogueLevel*>> byChapter(chapters.chapters.size());
    for (const CatalogueLevel& level : levels) {
        // With three chapters the indexes 0 to 2 are accepted and 3 is refused. The negative test
        // comes first, before the cast to an unsigned type.
        if (level.chapter < 0 || size_t(level.chapter) >= byChapter.size()) {
            problems.push_back(level.file + ": chapter " + std::to_string(level.chapter) +
                               " does not exist (" + chaptersFile + " has " +
                               std::to_string(byChapter.size()) + ")");
            continue;
        }
        // These pointers lead into `levels`, which must not grow or be reordered until the
        // catalogue is built.
        byChapter[size_t(level.chapter)].push_back(&level);
    }
    for (size_t i = 0; i < byChapter.size(); ++i) {
        if (byChapter[i].empty()) {
            problems.push_back(chaptersFile + ": /chapters/" + std::to_string(i) +
                               ": no level names this chapter");
        }
    }
    if (!problems.empty()) return {nullptr, std::move(problems)};

    // The constructor is private, so std::make_unique cannot call it.
    std::unique_ptr<LevelCatalogue> catalogue(new LevelCatalogue());
    for (size_t i = 0; i < byChapter.size(); ++i) {
        std::vector<const CatalogueLevel*>& inChapter = byChapter[i];
        // Levels with equal order keep the sequence in which they were passed in: orders 2, 1, 1
        // become the first 1, the second 1, then 2.
        std::stable_sort(inChapter.begin(), inChapter.end(),
                         [](const auto* a, const auto* b) { return a->order < b->order; });
        std::vector<const LevelSO*> chapterLevels;
        for (const CatalogueLevel* level : inChapter) {
            // Each level has its own allocation, so the plain pointers given to the chapter stay
            // valid while _levels grows. They last as long as the catalogue does.
            catalogue->_levels.push_back(std::make_unique<LevelSO>(level->id, level->sceneName));
            chapterLevels.push_back(catalogue->_levels.back().get());
        }
        catalogue->_chapters.push_back(
            std::make_unique<ChapterSO>(std::move(chapters.chapters[i]), std::move(chapterLevels)));
    }
    return {std::move(catalogue), {}};
}

// IDs were proved unique in Build, so the first match is the only one; an unknown ID gives null.
const LevelSO* LevelCatalogue::FindLevel(std::string_view id) const {
    for (const auto& level : _levels) {
        if (level->ID() == id) return level.get();
    }
    return nullptr;
}

const ChapterSO* LevelCatalogue::FindChapter(std::string_view id) const {
    for (const auto& chapter : _chapters) {
        if (chapter->ID() == id) return chapter.get();
    }
    return nullptr;
}

}  // namespace Shadehold::LevelOrganization
