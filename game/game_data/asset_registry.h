#pragma once
// The game's data assets, loaded once from the assets folder and shared by pointer for the
// whole run. Loading is all or nothing: a registry exists only when every file loaded.

#include <filesystem>
#include <memory>

#include "game/game_data/config_loaders.h"

namespace Shadehold::GameData {

class AssetRegistry {
public:
    static constexpr const char* TuningFile = "tuning.json";
    static constexpr const char* NamesFile = "names.json";
    static constexpr const char* RatingFile = "rating.json";

    // Loads every file of `assetsFolder`; on any problem, no registry and every error of
    // every file.
    static AssetLoad<AssetRegistry> Load(const std::filesystem::path& assetsFolder);

    AssetRegistry(const AssetRegistry&) = delete;
    AssetRegistry& operator=(const AssetRegistry&) = delete;

    const GameConfig& Config() const { return *_tuning->gameConfig; }
    const TuningAssets& Tuning() const { return *_tuning; }
    const NamesList& BotsNames() const { return *_names; }
    const RatingCalculationConfig& RatingConfig() const { return *_rating; }

private:
    AssetRegistry(std::unique_ptr<TuningAssets> tuning, std::unique_ptr<NamesList> names,
                  std::unique_ptr<RatingCalculationConfig> rating)
        : _tuning(std::move(tuning)), _names(std::move(names)), _rating(std::move(rating)) {}

    std::unique_ptr<TuningAssets> _tuning;
    std::unique_ptr<NamesList> _names;
    std::unique_ptr<RatingCalculationConfig> _rating;
};

}  // namespace Shadehold::GameData
