#pragma once
// The game's data assets read with the engine's checked JSON reader (engine/data): every
// problem names the file, the line and column and the JSON path of the value, and a load
// gives the whole asset or every problem found.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/json_reader.h"
#include "game/game_data/asset_load.h"

namespace Shadehold::GameData {

using AssetErrors = Engine::DataFileErrors;
using Engine::AnyNumber;
using Engine::DescribeJsonValue;
using Engine::JsonObjectReader;
using Engine::JsonPathAppend;
using Engine::NonNegative;
using Engine::NumberRule;
using Engine::Positive;
using Engine::Probability;

// Parses `text`; problems found later name the place of their value in it.
std::optional<nlohmann::json> ParseJsonAsset(std::string_view text, AssetErrors& errors);
// The whole text of `file`; a missing, unreadable or oversized file is reported.
std::optional<std::string> ReadAssetText(const std::filesystem::path& file, AssetErrors& errors);
// Reads and parses `file`; a missing or unreadable file is reported as well.
std::optional<nlohmann::json> ReadJsonAsset(const std::filesystem::path& file, AssetErrors& errors);

// The failed load of a file: no asset, and its problems.
template <class T>
AssetLoad<T> FailedLoad(const AssetErrors& errors) {
    return {nullptr, errors.Messages()};
}
// Reads `file` and hands its text and name to `parse`; a file that cannot be read fails
// with its problem.
template <class T, class Parse>
AssetLoad<T> LoadAssetFile(const std::filesystem::path& file, Parse&& parse) {
    AssetErrors errors(file.string());
    std::optional<std::string> text = ReadAssetText(file, errors);
    if (!text) return FailedLoad<T>(errors);
    return parse(*text, file.string());
}

}  // namespace Shadehold::GameData
