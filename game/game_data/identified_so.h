#pragma once
// A data asset with a persistent string ID. Level and chapter IDs are the keys of their saved
// records and the level ID the analytics level ID, so IDs are unique across the catalogue and
// never change once shipped.

#include <string>

namespace Shadehold::Base {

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
