/*
 * Keeps the level index and the random-mode switch in the engine's preferences. Getters read the
 * stored values, while setters also update a field and save at once; SaveLevels writes from the
 * fields.
 */
#include "game/framework_template/level_manager_data.h"

#include "engine/storage/preferences.h"

namespace Brightkit {

using Engine::Preferences;

int LevelManagerData::LevelIndex() const {
    return Preferences::GetInt(LEVEL_KEY_NAME, 0);
}

void LevelManagerData::SetLevelIndex(int value) {
    _levelIndex = value;
    Preferences::SetInt(LEVEL_KEY_NAME, value);
    Preferences::Save();
}

bool LevelManagerData::LevelRandomMode() const {
    // Any stored number other than 1 reads as off.
    return Preferences::GetInt(LEVEL_RANDOM_MODE_KEY, 0) == 1;
}

void LevelManagerData::SetLevelRandomMode(bool value) {
    _levelRandomMode = value;
    Preferences::SetInt(LEVEL_RANDOM_MODE_KEY, value ? 1 : 0);
    Preferences::Save();
}

void LevelManagerData::SaveLevels() {
    Preferences::SetInt(LEVEL_KEY_NAME, _levelIndex);
    Preferences::SetInt(LEVEL_RANDOM_MODE_KEY, _levelRandomMode ? 1 : 0);
    Preferences::Save();
}

void LevelManagerData::Clear() {
    _levelIndex = 0;
    _levelRandomMode = false;
    // The fields are reset first because SaveLevels takes its values from them.
    SaveLevels();
}

}  // namespace Brightkit
