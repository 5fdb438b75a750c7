/*
 * Keeps the player's progress in the preferences store: counters, flags and the name under fixed
 * keys, level and chapter records as JSON text under their own IDs. No copy is held here, so a
 * getter returns what the store has at that moment. Both record getters go through ReadRecord,
 * which parses over defaults, ties the ID to the key and logs damage rather than failing. The
 * status line is built from the same getters plus the store's file and health.
 */
#include "game/game_data/game_data_storage.h"

#include <fmt/ranges.h>

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/storage/preferences.h"

namespace Shadehold::GameData {

using Engine::Preferences;

namespace {
constexpr std::string_view CoinsKey = "Coins";
constexpr std::string_view KeysKey = "Keys";
constexpr std::string_view RatingPointsKey = "rating_points";
constexpr std::string_view PlayerNameKey = "player_name";
constexpr std::string_view ChapterKey = "Chapter";
// The spelling is part of the saved data: with a corrected key, existing counts would no longer be
// found and would read as 0.
constexpr std::string_view LevelsPassedCountKey = "LevelsPasssedCount";
constexpr std::string_view FreeBoostersKey = "IsGetFreeBoosters";
constexpr std::string_view VibrationKey = "vibrationIsOn";
constexpr std::string_view LevelKey = "Level";
}  // namespace

int GameDataStorage::Coins() {
    return Preferences::GetInt(CoinsKey, 0);
}
void GameDataStorage::SetCoins(int coins) {
    Preferences::SetInt(CoinsKey, coins);
}
int GameDataStorage::Keys() {
    return Preferences::GetInt(KeysKey, 0);
}
void GameDataStorage::SetKeys(int keys) {
    Preferences::SetInt(KeysKey, keys);
}
int GameDataStorage::RatingPoints() {
    return Preferences::GetInt(RatingPointsKey, 0);
}
void GameDataStorage::SetRatingPoints(int points) {
    Preferences::SetInt(RatingPointsKey, points);
}
std::string GameDataStorage::PlayerName() {
    return Preferences::GetString(PlayerNameKey, "Player");
}
void GameDataStorage::SetPlayerName(std::string_view name) {
    Preferences::SetString(PlayerNameKey, name);
}
int GameDataStorage::CurrentChapter() {
    return Preferences::GetInt(ChapterKey, 0);
}
void GameDataStorage::SetCurrentChapter(int chapter) {
    Preferences::SetInt(ChapterKey, chapter);
}
int GameDataStorage::LevelsPassedCount() {
    return Preferences::GetInt(LevelsPassedCountKey, 0);
}
void GameDataStorage::SetLevelsPassedCount(int count) {
    Preferences::SetInt(LevelsPassedCountKey, count);
}
bool GameDataStorage::IsGetFreeBoosters() {
    // Compares with exactly 1, so a stored 2 reads as false here, while IsVibrationsOn would take
    // it as on.
    return Preferences::GetInt(FreeBoostersKey, 0) == 1;
}
void GameDataStorage::SetIsGetFreeBoosters(bool granted) {
    Preferences::SetInt(FreeBoostersKey, granted ? 1 : 0);
}
bool GameDataStorage::IsVibrationsOn() {
    return Preferences::GetInt(VibrationKey, 1) > 0;
}
int GameDataStorage::Level() {
    return Preferences::GetInt(LevelKey, 0);
}

// The ID is the key as it stands, without a prefix, so it must differ from the fixed keys above
// and from level and chapter IDs: a power-up named "Coins" would share the coin balance.
int GameDataStorage::GetPowerUpCount(std::string_view powerUpID) {
    return Preferences::GetInt(powerUpID, 0);
}
void GameDataStorage::SetPowerUpCount(std::string_view powerUpID, int count) {
    Preferences::SetInt(powerUpID, count);
}

namespace {
// Damaged members fall back to their defaults; the rest of the record is kept. The key it is
// stored under names the record, whatever its "ID" says: taking the stored "ID" would file
// the progress under another level.
template <class Record>
Record ReadRecord(std::string_view kind, std::string_view id,
                  Record (*parse)(std::string_view, Record, std::vector<std::string>&)) {
    std::string stored = Preferences::GetString(id, "");
    // The defaults already carry the key as ID, so a record that falls back to them for its ID
    // passes the check below.
    Record defaults{.ID = std::string(id)};
    if (stored.empty()) return defaults;
    std::vector<std::string> problems;
    Record read = parse(stored, std::move(defaults), problems);
    // Text under "chapter_1" that says "ID":"chapter_2" and "IsUnlocked":true comes back as
    // chapter_1, unlocked, with a warning.
    if (read.ID != id) {
        problems.push_back(
            fmt::format("member \"ID\" names \"{}\", not the key it is stored under", read.ID));
        read.ID = std::string(id);
    }
    // All problems go into one warning. The stored text is left as it is, so each later read warns
    // again until the record is saved anew.
    if (!problems.empty()) {
        Engine::Log::Warning(
            "Saved {} record \"{}\" is damaged ({}); the damaged part reads as its default", kind,
            id, fmt::join(problems, "; "));
    }
    return read;
}
}  // namespace

LevelData GameDataStorage::GetLevelData(std::string_view levelID) {
    return ReadRecord<LevelData>("level", levelID, ParseLevelData);
}

// The key comes from the record itself and the whole text under it is replaced, so change a record
// obtained from GetLevelData and keep its ID.
void GameDataStorage::SetLevelData(const LevelData& levelData) {
    Preferences::SetString(levelData.ID, ToJson(levelData));
}

ChapterData GameDataStorage::GetChapterData(std::string_view chapterID) {
    return ReadRecord<ChapterData>("chapter", chapterID, ParseChapterData);
}

void GameDataStorage::SetChapterData(const ChapterData& chapterData) {
    Preferences::SetString(chapterData.ID, ToJson(chapterData));
}

namespace {
// Only exactly 1 takes the singular: 0 gives "0 coins".
std::string Count(int count, std::string_view one, std::string_view many) {
    return fmt::format("{} {}", count, count == 1 ? one : many);
}
}  // namespace

std::string FormatSavedDataStatus(const SavedDataSummary& summary) {
    // Stays empty for a sound store; the other texts bring their own leading comma, so the format
    // below needs no separator.
    std::string_view health;
    switch (summary.health) {
        case Engine::StoreHealth::Sound:
            break;
        case Engine::StoreHealth::ReadOnly:
            health = ", read-only";
            break;
        case Engine::StoreHealth::DiskFull:
            health = ", disk full";
            break;
    }
    // With no location, 1 coin, 0 keys, 2 levels and a read-only store: "saved data: in memory
    // only (1 coin, 0 keys, 2 levels passed, read-only)".
    return fmt::format("saved data: {} ({}, {}, {}{})",
                       summary.location.empty() ? "in memory only" : summary.location,
                       Count(summary.coins, "coin", "coins"), Count(summary.keys, "key", "keys"),
                       Count(summary.levelsPassed, "level passed", "levels passed"), health);
}

std::string GameDataStorage::SavedDataStatus() {
    const Engine::PreferencesStore* store = Preferences::Registered();
    SHADEHOLD_ASSERT(store != nullptr, "no preferences store is registered");
    return FormatSavedDataStatus({.location = store->File().string(),
                                  .health = store->Health(),
                                  .coins = Coins(),
                                  .keys = Keys(),
                                  .levelsPassed = LevelsPassedCount()});
}

}  // namespace Shadehold::GameData
