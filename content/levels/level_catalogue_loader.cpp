/*
 * Joins the chapter definitions of one JSON file with the level plans into one catalogue.
 * LoadLevelCatalogue reads the level folder first and hands its plans to BuildLevelCatalogue,
 * which loads the chapters and passes both to LevelCatalogue::Build. When a load step fails, a
 * null asset goes back with the error texts and the later steps do not run.
 */
#include "content/levels/level_catalogue_loader.h"

#include "content/levels/level_loader.h"

namespace Shadehold::Content {

using GameData::AssetLoad;
using LevelOrganization::CatalogueLevel;
using LevelOrganization::LevelCatalogue;

AssetLoad<LevelCatalogue> BuildLevelCatalogue(const std::filesystem::path& chaptersFile,
                                              const std::vector<LevelPlan>& plans) {
    auto chapters = LevelOrganization::LoadChapterDefs(chaptersFile);
    if (!chapters.Ok()) return {nullptr, std::move(chapters.errors)};
    std::vector<CatalogueLevel> levels;
    levels.reserve(plans.size());
    for (const LevelPlan& plan : plans) {
        levels.push_back({.id = plan.id,
                          .sceneName = plan.id,
                          .chapter = plan.chapter,
                          .order = plan.order,
                          .file = plan.file});
    }
    return LevelCatalogue::Build(std::move(*chapters.asset), std::move(levels),
                                 chaptersFile.string());
}

AssetLoad<LevelCatalogue> LoadLevelCatalogue(const std::filesystem::path& assetsFolder) {
    LevelDirectory directory = LoadLevelDirectory(assetsFolder / "levels");
    if (!directory.errors.empty()) {
        // The level errors become plain text here, each with its file and position, since the
        // result carries strings.
        std::vector<std::string> errors;
        for (const LevelLoadError& error : directory.errors) errors.push_back(error.ToString());
        return {nullptr, std::move(errors)};
    }
    return BuildLevelCatalogue(assetsFolder / LevelCatalogue::ChaptersFile, directory.plans);
}

}  // namespace Shadehold::Content
