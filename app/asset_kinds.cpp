/*
 * Builds one fixed table that pairs the name of each asset kind with a check taking the assets
 * folder. A check runs that kind's loader and turns the outcome into either a one-line summary or
 * a list of errors. Entries whose loader returns an AssetLoad go through Check, while levels and
 * characters get other results and fill their AssetCheck by hand. The checks share no state and
 * hand back only text, so a caller can run them in any order.
 */
#include "app/asset_kinds.h"

#include <fmt/format.h>

#include <set>

#include "content/characters/character_tuning.h"
#include "content/levels/level_catalogue_loader.h"
#include "content/levels/level_loader.h"
#include "game/game_data/asset_registry.h"
#include "game/game_data/config_loaders.h"
#include "game/power_ups/power_up_assets.h"
#include "game/services/ads/ads_settings_asset.h"

namespace Shadehold::App {

namespace fs = std::filesystem;
using namespace GameData;

namespace {

// The check of one kind loaded by `load`, summarised by `summary` when it loaded.
template <class T, class Summary>
AssetCheck Check(AssetLoad<T> load, Summary summary) {
    // The summary function runs only on a successful load, so it may use the asset without testing
    // it. The errors can be moved out because load was taken by value.
    if (!load.Ok()) return {{}, std::move(load.errors)};
    return {summary(*load.asset), {}};
}

}  // namespace

const std::vector<AssetKind>& AssetKinds() {
    // Built on the first call and then returned by reference, so callers may keep it. The names
    // are string views, so they must outlive the table, as literals do.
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
        {"levels",
         [](const fs::path& folder) {
             Content::LevelDirectory levels = Content::LoadLevelDirectory(folder / "levels");
             AssetCheck check;
             for (const Content::LevelLoadError& error : levels.errors) {
                 check.errors.push_back(error.ToString());
             }
             // Without this, a folder with no level files would pass as "0 levels in 0 chapters".
             // When files failed to load, their own errors already explain the missing plans.
             if (levels.plans.empty() && check.errors.empty()) {
                 check.errors.push_back((folder / "levels").string() + ": no level files");
             }
             // One bad level file fails the whole kind, even if other plans loaded.
             if (!check.Ok()) return check;
             // Counts distinct chapter numbers: plans in chapters 1, 1 and 2 give "3 levels in 2
             // chapters".
             std::set<int> chapters;
             for (const Content::LevelPlan& plan : levels.plans) chapters.insert(plan.chapter);
             check.summary =
                 fmt::format("{} levels in {} chapters", levels.plans.size(), chapters.size());
             return check;
         }},
        {"characters",
         [](const fs::path& folder) {
             std::vector<std::string> errors = Content::CheckCharacterTuning(folder);
             // Braced initialisers are evaluated left to right, so the emptiness test reads the
             // vector before it is moved from.
             return AssetCheck{errors.empty() ? "ok" : "", std::move(errors)};
         }},
        {"catalogue",
         [](const fs::path& folder) {
             return Check(Content::LoadLevelCatalogue(folder),
                          [](const LevelOrganization::LevelCatalogue& c) {
                              return fmt::format("{} chapters, {} levels", c.Chapters().size(),
                                                 c.LevelCount());
                          });
         }},
        {"power-ups",
         [](const fs::path& folder) {
             // Power-up IDs share one key space with the catalogue's levels and chapters.
             auto catalogue = Content::LoadLevelCatalogue(folder);
             // The power-ups cannot be checked without a catalogue, so its errors fail this kind
             // as well as "catalogue".
             if (!catalogue.Ok()) return AssetCheck{{}, std::move(catalogue.errors)};
             return Check(PowerUps::LoadPowerUpAssets(folder / PowerUps::PowerUpAssets::File,
                                                      *catalogue.asset),
                          [](const PowerUps::PowerUpAssets& a) { return a.Summary(); });
         }},
        {"ads",
         [](const fs::path& folder) {
             return Check(
                 Brightkit::Ads::LoadAdsSettings(folder / Brightkit::Ads::AdsSettingsAsset::File),
                 [](const Brightkit::Ads::AdsSettingsAsset& a) { return a.Summary(); });
         }},
    };
    return kinds;
}

}  // namespace Shadehold::App
