/*
 * Keeps no state of its own: each accessor turns one call into a get or set on the preferences
 * store under a fixed key or a caller's ID. Numbers and flags are stored as ints, the player name
 * as a string, and level or chapter records as one string each, made by ToJson and read back by
 * the matching parser. The fallback passed to a getter is what a new player sees.
 */
#include "game/game_data/game_data_storage.h"

#include <fmt/ranges.h>

#include "engine/core/log.h"
#include "engine/storage/preferences.h"

namespace Shadehold::GameData {

using Engine::Preferences;

namespace {
// Saved progress is found only by these exact strings, odd spelling and mixed case included.
// Changing one makes existing saves read as the fallback value.
constexpr std::string_view CoinsKey = "Coins";
constexpr std::string_view KeysKey = "Keys";
constexpr std::string_view RatingPointsKey = "rating_points";
constexpr std::string_view PlayerNameKey = "player_name";
constexpr std::string_view ChapterKey = "Chapter";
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
    // Compares with exactly 1, so a stored 2 reads as false here, while the vibration flag below
    // accepts anything above 0.
    return Preferences::GetInt(FreeBoostersKey, 0) == 1;
}
void GameDataStorage::SetIsGetFreeBoosters(bool granted) {
    Preferences::SetInt(FreeBoostersKey, granted ? 1 : 0);
}
bool GameDataStorage::IsVibrationsOn() {
    // The fallback of 1 keeps vibration on until something stores 0 or less.
    return Preferences::GetInt(VibrationKey, 1) > 0;
}
int GameDataStorage::Level() {
    return Preferences::GetInt(LevelKey, 0);
}

// The ID is the whole key, with no prefix, so a power-up ID must differ from the fixed keys above
// and from level and chapter IDs.
int GameDataStorage::GetPowerUpCount(std::string_view powerUpID) {
    return Preferences::GetInt(powerUpID, 0);
}
void GameDataStorage::SetPowerUpCount(std::string_view powerUpID, int count) {
    Preferences::SetInt(powerUpID, count);
}

namespace {
// Damaged members fall back to their defaults; the rest of the record is kept.
void WarnDamaged(std::string_view kind, std::string_view id,
                 const std::vector<std::string>& problems) {
    // Called after every parse, so an undamaged record must leave without logging.
    if (problems.empty()) return;
    Engine::Log::Warning(
        "Saved {} record \"{}\" is damaged ({}); the damaged part reads as its default", kind, id,
        fmt::join(problems, "; "));
}
}  // namespace

// The defaults carry the requested ID, so a level never saved still comes back with its ID set and
// can be passed to SetLevelData.
LevelData GameDataStorage::GetLevelData(std::string_view levelID) {
    std::string stored = Preferences::GetString(levelID, "");
    LevelData defaults{.ID = std::string(levelID)};
    // Must come before the move below, while the defaults are still whole. An absent record is
    // normal and gives no warning.
    if (stored.empty()) return defaults;
    std::vector<std::string> problems;
    LevelData read = ParseLevelData(stored, std::move(defaults), problems);
    WarnDamaged("level", levelID, problems);
    return read;
}

void GameDataStorage::SetLevelData(const LevelData& levelData) {
    // Replaces the whole record, so to change one member, read the record first, edit it and write
    // it back.
    Preferences::SetString(levelData.ID, ToJson(levelData));
}

// Works as GetLevelData does: no stored text gives the defaults silently, and damaged text gives
// what could be read plus a warning.
ChapterData GameDataStorage::GetChapterData(std::string_view chapterID) {
    std::string stored = Preferences::GetString(chapterID, "");
    ChapterData defaults{.ID = std::string(chapterID)};
    if (stored.empty()) return defaults;
    std::vector<std::string> problems;
    ChapterData read = ParseChapterData(stored, std::move(defaults), problems);
    WarnDamaged("chapter", chapterID, problems);
    return read;
}

void GameDataStorage::SetChapterData(const ChapterData& chapterData) {
    Preferences::SetString(chapterData.ID, ToJson(chapterData));
}

}  // namespace Shadehold::GameData
