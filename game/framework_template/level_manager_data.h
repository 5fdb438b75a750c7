#pragma once
// The framework's saved level index ("Level", 0 when absent) and random-mode switch
// ("LevelRandomMode", 1 = on), with the authored list of level templates. This is the only
// writer of "Level"; the ads controller's level rules read it.

#include <vector>

#include "engine/core/template.h"

namespace Brightkit {

struct LevelManagerDataDef {
    std::vector<Engine::Template> levelArray{};
};

class LevelManagerData {
public:
    static constexpr const char* LEVEL_KEY_NAME = "Level";
    static constexpr const char* LEVEL_RANDOM_MODE_KEY = "LevelRandomMode";

    explicit LevelManagerData(LevelManagerDataDef def = {})
        : _levelArray(std::move(def.levelArray)) {}

    // Reads the saved index, never the field; a write sets the field and saves the index.
    int LevelIndex() const;
    void SetLevelIndex(int value);
    bool LevelRandomMode() const;
    void SetLevelRandomMode(bool value);
    const std::vector<Engine::Template>& LevelArray() const { return _levelArray; }

    void SaveLevels();
    // Both fields and both keys to 0.
    void Clear();
    void SaveLevelRandomMode(bool isRandom) { SetLevelRandomMode(isRandom); }

    int maxLevelIndex = 0;

private:
    int _levelIndex = 0;
    bool _levelRandomMode = false;
    std::vector<Engine::Template> _levelArray;
};

}  // namespace Brightkit
