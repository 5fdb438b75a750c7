/*
 * Forwards static preference calls to the store that one process-wide pointer names. Register
 * swaps that pointer without taking ownership, and reads and writes reach it through Store(). A
 * PreferencesScope swaps its own store in and later restores the pointer it found, so nested
 * scopes must end in reverse order.
 */
#include "engine/storage/preferences.h"

#include "engine/core/assert.h"

namespace Engine {
namespace {
PreferencesStore* g_registered = nullptr;
}  // namespace

void Preferences::Register(PreferencesStore* store) {
    g_registered = store;
}
PreferencesStore* Preferences::Registered() {
    return g_registered;
}

PreferencesStore& Preferences::Store() {
    SHADEHOLD_ASSERT(g_registered != nullptr, "no preferences store is registered");
    return *g_registered;
}

// A value of another type also yields the default: after SetFloat("a", 1), GetInt("a", 5) returns
// 5.
int Preferences::GetInt(std::string_view key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}
float Preferences::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
void Preferences::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}
void Preferences::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
void Preferences::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
bool Preferences::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void Preferences::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void Preferences::DeleteAll() {
    Store().DeleteAll();
}
// Setters return nothing; a write refused since the last save makes this false even if the commit
// succeeds.
bool Preferences::Save() {
    return Store().Save();
}

PreferencesScope::PreferencesScope(std::unique_ptr<PreferencesStore> store)
    : _store(std::move(store)), _previous(Preferences::Registered()) {
    SHADEHOLD_ASSERT(_store != nullptr, "a preferences scope needs a store");
    Preferences::Register(_store.get());
}

PreferencesScope::~PreferencesScope() {
    // Runs before `_store` is destroyed, so the pointer never outlives this scope's store.
    Preferences::Register(_previous);
}

}  // namespace Engine
