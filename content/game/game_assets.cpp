/*
 * Loads the asset groups one after another into a single GameAssets and gathers their errors in
 * one list, so one failed load doesn't hide the next. The catalogue needs the level plans and the
 * power-ups need the catalogue, so a step is skipped when the one it depends on failed. The assets
 * are handed over only if the list ends empty.
 */
#include "content/game/game_assets.h"

#include "content/levels/level_catalogue_loader.h"
#include "content/levels/level_loader.h"

namespace Shadehold::Content {

namespace {
template <class T>
std::unique_ptr<T> Take(GameData::AssetLoad<T> load, std::vector<std::string>& errors) {
    errors.insert(errors.end(), load.errors.begin(), load.errors.end());
    return std::move(load.asset);
}
}  // namespace

std::vector<const LevelOrganization::ChapterSO*> GameAssets::Chapters() const {
    std::vector<const LevelOrganization::ChapterSO*> chapters;
    if (!catalogue) return chapters;
    for (const auto& chapter : catalogue->Chapters()) chapters.push_back(chapter.get());
    return chapters;
}

GameData::AssetLoad<GameAssets> LoadGameAssets(const std::filesystem::path& assetsFolder) {
    std::vector<std::string> errors;
    auto assets = std::make_unique<GameAssets>();
    assets->registry = Take(GameData::AssetRegistry::Load(assetsFolder), errors);

    LevelDirectory levels = LoadLevelDirectory(assetsFolder / "levels");
    for (const LevelLoadError& error : levels.errors) errors.push_back(error.ToString());
    if (levels.errors.empty()) {
        assets->catalogue =
            Take(BuildLevelCatalogue(assetsFolder / LevelOrganization::LevelCatalogue::ChaptersFile,
                                     levels.plans),
                 errors);
    }
    // The plans are moved out only here because the catalogue above still reads them.
    assets->levels = std::move(levels.plans);

    assets->characterTuning = Take(LoadCharacterTuning(assetsFolder / CharacterTuningFile), errors);
    if (assets->catalogue) {
        assets->powerUps =
            Take(PowerUps::LoadPowerUpAssets(assetsFolder / PowerUps::PowerUpAssets::File,
                                             *assets->catalogue),
                 errors);
    }
    assets->ads =
        Take(Brightkit::Ads::LoadAdsSettings(assetsFolder / Brightkit::Ads::AdsSettingsAsset::File),
             errors);
    if (!errors.empty()) return {nullptr, std::move(errors)};
    // Must follow the error check: after a failed tuning load there may be no object to
    // dereference.
    assets->templates = MakeCharacterTemplates(*assets->characterTuning);
    return {std::move(assets), {}};
}

}  // namespace Shadehold::Content
