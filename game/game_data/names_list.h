#pragma once
// Names for the hunter bot and the survivor bots. Read-only once made.

#include <string>
#include <vector>

namespace Shadehold::GameData {

class NamesList {
public:
    explicit NamesList(std::vector<std::string> names = {}) : _names(std::move(names)) {}
    NamesList(const NamesList&) = delete;
    NamesList& operator=(const NamesList&) = delete;

    const std::vector<std::string>& Names() const { return _names; }

private:
    std::vector<std::string> _names;
};

}  // namespace Shadehold::GameData
