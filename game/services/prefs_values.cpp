/*
 * Reads and writes go straight to the preferences store; nothing is cached, so two objects with
 * the same key see each other's writes.
 */
#include "game/services/prefs_values.h"

#include "engine/storage/preferences.h"

namespace Brightkit {

PrefsBool::PrefsBool(std::string prefsName, bool defaultValue) : _prefsName(std::move(prefsName)) {
    // Writes only when the key is absent, so a value saved earlier survives the default.
    if (!IsExist()) Set(defaultValue);
}

bool PrefsBool::Get() const {
    // A stored integer other than 1, such as 2, reads false.
    return Engine::Preferences::GetInt(_prefsName, 0) == 1;
}

void PrefsBool::Set(bool value) {
    Engine::Preferences::SetInt(_prefsName, value ? 1 : 0);
    Engine::Preferences::Save();
}

bool PrefsBool::IsExist() const {
    return Engine::Preferences::HasKey(_prefsName);
}

std::string PrefsString::Get() const {
    return Engine::Preferences::GetString(_prefsName);
}

void PrefsString::Set(const std::string& value) {
    Engine::Preferences::SetString(_prefsName, value);
    Engine::Preferences::Save();
}

}  // namespace Brightkit
