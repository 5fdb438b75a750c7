#pragma once
// What loading one data file gives: either the whole asset or, when anything is wrong, no
// asset and every problem found: nothing is half-loaded.

#include <memory>
#include <string>
#include <vector>

namespace Shadehold::GameData {

template <class T>
struct AssetLoad {
    std::unique_ptr<T> asset;         // null when anything was wrong
    std::vector<std::string> errors;  // empty when `asset` is set
    bool Ok() const { return asset != nullptr; }
};

}  // namespace Shadehold::GameData
