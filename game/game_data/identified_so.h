#pragma once
// A data asset with a persistent string ID. Level and chapter IDs are the keys of their saved
// records and the level ID the analytics level ID, so IDs are unique across the catalogue and
// never change once shipped.

#include <algorithm>
#include <string>
#include <string_view>

namespace Shadehold::Base {

// Whether `id` can be an asset ID: non-empty, only a-z, 0-9, '_' and '-', so that it can key
// saved data and name a scene without quoting anywhere.
inline bool IsValidAssetId(std::string_view id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

class IdentifiedSO {
public:
    explicit IdentifiedSO(std::string id) : _id(std::move(id)) {}
    virtual ~IdentifiedSO() = default;
    IdentifiedSO(const IdentifiedSO&) = delete;
    IdentifiedSO& operator=(const IdentifiedSO&) = delete;

    const std::string& ID() const { return _id; }

private:
    std::string _id;
};

}  // namespace Shadehold::Base
