#include "game/game_data/game_data_storage.h"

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

int GameDataStorage::GetPowerUpCount(std::string_view powerUpID) {
    return Preferences::GetInt(powerUpID, 0);
}
void GameDataStorage::SetPowerUpCount(std::string_view powerUpID, int count) {
    Preferences::SetInt(powerUpID, count);
}

LevelData GameDataStorage::GetLevelData(std::string_view levelID) {
    std::string stored = Preferences::GetString(levelID, "");
    LevelData absent{.ID = std::string(levelID)};
    if (stored.empty()) return absent;
    std::string error;
    if (auto parsed = ParseLevelData(stored, error)) return *parsed;
    Engine::Log::Warning("Saved level record \"{}\" is unreadable ({}); reading it as not passed",
                         levelID, error);
    return absent;
}

void GameDataStorage::SetLevelData(const LevelData& levelData) {
    Preferences::SetString(levelData.ID, ToJson(levelData));
}

ChapterData GameDataStorage::GetChapterData(std::string_view chapterID) {
    std::string stored = Preferences::GetString(chapterID, "");
    ChapterData absent{.ID = std::string(chapterID)};
    if (stored.empty()) return absent;
    std::string error;
    if (auto parsed = ParseChapterData(stored, error)) return *parsed;
    Engine::Log::Warning(
        "Saved chapter record \"{}\" is unreadable ({}); reading it as not unlocked", chapterID,
        error);
    return absent;
}

void GameDataStorage::SetChapterData(const ChapterData& chapterData) {
    Preferences::SetString(chapterData.ID, ToJson(chapterData));
}

}  // namespace Shadehold::GameData
