#pragma once
// The kinds of data asset the game loads, as one table: `shadehold check-assets` and the
// start-up status walk it. Adding a kind is adding one entry.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Shadehold::App {

struct AssetCheck {
    std::string summary;              // one line, e.g. "34 names"; empty on errors
    std::vector<std::string> errors;  // every problem, with file and JSON path or line
    bool Ok() const { return errors.empty(); }
};

struct AssetKind {
    std::string_view name;
    // Loads and validates this kind's files in the assets folder.
    std::function<AssetCheck(const std::filesystem::path& assetsFolder)> check;
};

const std::vector<AssetKind>& AssetKinds();

}  // namespace Shadehold::App
