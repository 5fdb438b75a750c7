#pragma once
// Static access to the one registered preferences store. The app registers its store at
// start; tests register one through a PreferencesScope. Using the facade with no store
// registered is a programmer error (asserts).

#include <memory>
#include <string>
#include <string_view>

#include "engine/storage/preferences_store.h"

namespace Engine {

class Preferences {
public:
    // Registers `store` (not owned; null unregisters). It must outlive its registration.
    static void Register(PreferencesStore* store);
    static PreferencesStore* Registered();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static bool Save();

private:
    static PreferencesStore& Store();
};

// Owns a store and keeps it registered while alive; the earlier registration comes back after.
class PreferencesScope {
public:
    explicit PreferencesScope(
        std::unique_ptr<PreferencesStore> store = PreferencesStore::OpenInMemory());
    ~PreferencesScope();
    PreferencesScope(const PreferencesScope&) = delete;
    PreferencesScope& operator=(const PreferencesScope&) = delete;

    PreferencesStore& Store() const { return *_store; }

private:
    std::unique_ptr<PreferencesStore> _store;
    PreferencesStore* _previous;
};

}  // namespace Engine
