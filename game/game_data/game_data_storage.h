#pragma once
// The player's saved data: static access to every key of the game's own progress in the
// registered preferences store (Engine::Preferences). Every read goes to the store and every
// write goes straight to it; nothing here forces a write to disk (Engine::Preferences::Save
// does, for the services that need it).
//
// Keys (exact strings; stored data depends on them):
//   Coins "Coins", Keys "Keys", RatingPoints "rating_points", PlayerName "player_name",
//   CurrentChapter "Chapter", LevelsPassedCount "LevelsPasssedCount" (three s),
//   IsGetFreeBoosters "IsGetFreeBoosters", IsVibrationsOn "vibrationIsOn", Level "Level",
//   power-up counts under the power-up's ID, LevelData / ChapterData under the level's or
//   chapter's ID.

#include <string>
#include <string_view>

#include "engine/storage/preferences_store.h"
#include "game/game_data/chapter_data.h"
#include "game/game_data/level_data.h"

namespace Shadehold::GameData {

// What the saved-data status line reports.
struct SavedDataSummary {
    std::string location;  // the store's file; empty for a store in memory only
    Engine::StoreHealth health = Engine::StoreHealth::Sound;
    int coins = 0;
    int keys = 0;
    int levelsPassed = 0;
};

// "saved data: PATH (N coins, K keys, P levels passed)", with ", read-only" or ", disk full"
// before the closing parenthesis when so; "in memory only" for PATH without a file.
std::string FormatSavedDataStatus(const SavedDataSummary& summary);

class GameDataStorage {
public:
    GameDataStorage() = delete;

    static int Coins();  // 0 when absent
    static void SetCoins(int coins);
    static int Keys();  // 0 when absent
    static void SetKeys(int keys);
    static int RatingPoints();  // 0 when absent
    static void SetRatingPoints(int points);
    static std::string PlayerName();  // "Player" when absent
    static void SetPlayerName(std::string_view name);
    static int CurrentChapter();  // chapter index shown by the lobby; 0 when absent
    static void SetCurrentChapter(int chapter);
    static int LevelsPassedCount();  // 0 when absent
    static void SetLevelsPassedCount(int count);
    // True only for the stored int 1; stored as 1 / 0.
    static bool IsGetFreeBoosters();
    static void SetIsGetFreeBoosters(bool granted);
    // True when the stored int is greater than 0; absent reads as on.
    static bool IsVibrationsOn();
    // Level index of the framework's level manager (written only there); 0 when absent.
    static int Level();

    static int GetPowerUpCount(std::string_view powerUpID);  // 0 when absent
    static void SetPowerUpCount(std::string_view powerUpID, int count);

    // The stored record of `levelID`; when absent or empty, {levelID, false, false}. A stored
    // string that cannot be read as a record also reads as that default, with a warning. The
    // key is the record's identity: a stored "ID" naming another level is warned about and
    // read as `levelID`, so its progress stays with this level.
    static LevelData GetLevelData(std::string_view levelID);
    static void SetLevelData(const LevelData& levelData);  // stored under levelData.ID
    // The same for chapters, with {chapterID, false} as the absent value.
    static ChapterData GetChapterData(std::string_view chapterID);
    static void SetChapterData(const ChapterData& chapterData);

    // The status line of the registered store (FormatSavedDataStatus) with its coins, keys
    // and level passes.
    static std::string SavedDataStatus();
};

}  // namespace Shadehold::GameData
