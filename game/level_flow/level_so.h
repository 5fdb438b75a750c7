#pragma once
// One level of the catalogue: its ID (the saved-progress key and the analytics level ID) and
// the scene that holds it.

#include <string>

#include "game/game_data/identified_so.h"

namespace Shadehold::LevelOrganization {

class LevelSO final : public Base::IdentifiedSO {
public:
    LevelSO(std::string id, std::string sceneName)
        : IdentifiedSO(std::move(id)), _sceneName(std::move(sceneName)) {}

    const std::string& SceneName() const { return _sceneName; }

private:
    std::string _sceneName;
};

}  // namespace Shadehold::LevelOrganization
