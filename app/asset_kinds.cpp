#include "app/asset_kinds.h"

#include <fmt/format.h>

#include "game/game_data/asset_registry.h"
#include "game/game_data/config_loaders.h"

namespace Shadehold::App {

namespace fs = std::filesystem;
using namespace GameData;

namespace {

// The check of one kind loaded by `load`, summarised by `summary` when it loaded.
template <class T, class Summary>
AssetCheck Check(AssetLoad<T> load, Summary summary) {
    if (!load.Ok()) return {{}, std::move(load.errors)};
    return {summary(*load.asset), {}};
}

}  // namespace

const std::vector<AssetKind>& AssetKinds() {
    static const std::vector<AssetKind> kinds = {
        {"tuning",
         [](const fs::path& folder) {
             return Check(LoadTuning(folder / AssetRegistry::TuningFile),
                          [](const TuningAssets& t) {
                              return fmt::format("1 game config, {} character configs",
                                                 t.CharacterConfigCount());
                          });
         }},
        {"names",
         [](const fs::path& folder) {
             return Check(LoadNamesList(folder / AssetRegistry::NamesFile), [](const NamesList& n) {
                 return fmt::format("{} names", n.Names().size());
             });
         }},
        {"rating",
         [](const fs::path& folder) {
             return Check(LoadRatingConfig(folder / AssetRegistry::RatingFile),
                          [](const RatingCalculationConfig&) { return std::string("ok"); });
         }},
    };
    return kinds;
}

}  // namespace Shadehold::App
