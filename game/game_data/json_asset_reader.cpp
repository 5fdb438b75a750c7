/*
 * Passes the game's asset reading on to the engine's checked JSON reader, with every step adding
 * its problems to the caller's error list.
 */
#include "game/game_data/json_asset_reader.h"

namespace Shadehold::GameData {

std::optional<nlohmann::json> ParseJsonAsset(std::string_view text, AssetErrors& errors) {
    return Engine::ParseDataJson(text, errors);
}

std::optional<std::string> ReadAssetText(const std::filesystem::path& file, AssetErrors& errors) {
    return Engine::ReadDataText(file, errors);
}

std::optional<nlohmann::json> ReadJsonAsset(const std::filesystem::path& file,
                                            AssetErrors& errors) {
    auto text = ReadAssetText(file, errors);
    // The read has already reported its problem, so parsing is skipped.
    if (!text) return std::nullopt;
    return ParseJsonAsset(*text, errors);
}

}  // namespace Shadehold::GameData
