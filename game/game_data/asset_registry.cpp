/*
 * Loads the three data files, merges their error lists and builds the registry only when the
 * merged list is empty.
 */
#include "game/game_data/asset_registry.h"

namespace Shadehold::GameData {

AssetLoad<AssetRegistry> AssetRegistry::Load(const std::filesystem::path& assetsFolder) {
    // All three files are loaded before any result is judged, so one run reports the problems of
    // each.
    auto tuning = LoadTuning(assetsFolder / TuningFile);
    auto names = LoadNamesList(assetsFolder / NamesFile);
    auto rating = LoadRatingConfig(assetsFolder / RatingFile);
    AssetLoad<AssetRegistry> result;
    for (auto* errors : {&tuning.errors, &names.errors, &rating.errors}) {
        result.errors.insert(result.errors.end(), errors->begin(), errors->end());
    }
    if (result.errors.empty()) {
        result.asset.reset(new AssetRegistry(std::move(tuning.asset), std::move(names.asset),
                                             std::move(rating.asset)));
    }
    return result;
}

}  // namespace Shadehold::GameData
