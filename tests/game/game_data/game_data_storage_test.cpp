/*
 * Checks how saved game data passes between typed accessors and the key-value preferences beneath
 * them. Tests write through one side and read through the other, which pins the exact key names,
 * the stored number for a flag and the JSON text of a record. Records that are damaged, incomplete
 * or filed under a key other than their ID must still read as something usable, with a warning in
 * the log. The last tests cover the status line, first as pure formatting of a summary and then as
 * read from whichever store is currently registered.
 */
#include "game/game_data/game_data_storage.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/storage/preferences.h"
#include "tests/engine/storage/temp_folder.h"

using namespace Shadehold::GameData;
using Engine::LogCapture;
using Engine::LogLevel;
using Engine::Preferences;

namespace {

class GameDataStorageTest : public testing::Test {
protected:
    // The test framework builds a new fixture object for each test, so this scope opens before the
    // body and closes after it. Values written by one test therefore do not reach the next.
    Engine::PreferencesScope _preferences;
};

TEST_F(GameDataStorageTest, AFreshInstallReadsTheDefaults) {
    EXPECT_EQ(GameDataStorage::Coins(), 0);
    EXPECT_EQ(GameDataStorage::Keys(), 0);
    EXPECT_EQ(GameDataStorage::RatingPoints(), 0);
    EXPECT_EQ(GameDataStorage::PlayerName(), "Player");
    EXPECT_EQ(GameDataStorage::CurrentChapter(), 0);
    EXPECT_EQ(GameDataStorage::LevelsPassedCount(), 0);
    EXPECT_FALSE(GameDataStorage::IsGetFreeBoosters());
    // Vibration is the one flag here that defaults to on, so an absent key has to be told apart
    // from a stored 0.
    EXPECT_TRUE(GameDataStorage::IsVibrationsOn());
    EXPECT_EQ(GameDataStorage::Level(), 0);
    EXPECT_EQ(GameDataStorage::GetPowerUpCount("speed_boost"), 0);
    // A record that was never saved still carries the ID it was asked for, so a caller can change
    // it and save it back without filling in the ID.
    EXPECT_EQ(GameDataStorage::GetLevelData("lvl_3"), (LevelData{.ID = "lvl_3"}));
    EXPECT_EQ(GameDataStorage::GetChapterData("chapter_1"), (ChapterData{.ID = "chapter_1"}));
}

TEST_F(GameDataStorageTest, EachPropertyUsesItsOwnKey) {
    GameDataStorage::SetCoins(150);
    GameDataStorage::SetKeys(2);
    GameDataStorage::SetRatingPoints(75);
    GameDataStorage::SetPlayerName("Nell");
    GameDataStorage::SetCurrentChapter(1);
    GameDataStorage::SetLevelsPassedCount(6);
    GameDataStorage::SetIsGetFreeBoosters(true);
    GameDataStorage::SetPowerUpCount("invisibility", 3);
    // Reading the raw keys catches a renamed key, which a round trip through the accessors alone
    // would miss: both sides would change together while existing saves were lost.
    EXPECT_EQ(Preferences::GetInt("Coins"), 150);
    EXPECT_EQ(Preferences::GetInt("Keys"), 2);
    EXPECT_EQ(Preferences::GetInt("rating_points"), 75);
    EXPECT_EQ(Preferences::GetString("player_name"), "Nell");
    EXPECT_EQ(Preferences::GetInt("Chapter"), 1);
    // The triple s is part of the stored key, and a value saved under it is found only by this
    // exact spelling.
    EXPECT_EQ(Preferences::GetInt("LevelsPasssedCount"), 6);
    EXPECT_EQ(Preferences::GetInt("IsGetFreeBoosters"), 1);
    // A power-up count has no prefix: the power-up's name is itself the key, so it shares one
    // namespace with the other entries here.
    EXPECT_EQ(Preferences::GetInt("invisibility"), 3);
    // These two go the other way, written raw and read through the accessors.
    Preferences::SetInt("Level", 4);
    Preferences::SetInt("vibrationIsOn", 0);
    EXPECT_EQ(GameDataStorage::Level(), 4);
    EXPECT_FALSE(GameDataStorage::IsVibrationsOn());
    // Read again after the other writes, to show that no later key overwrote these values.
    EXPECT_EQ(GameDataStorage::Coins(), 150);
    EXPECT_EQ(GameDataStorage::PlayerName(), "Nell");
    EXPECT_EQ(GameDataStorage::GetPowerUpCount("invisibility"), 3);
    // The flag was stored as 1 above, so a setter that ignored false would leave 1 behind and fail
    // here.
    GameDataStorage::SetIsGetFreeBoosters(false);
    EXPECT_EQ(Preferences::GetInt("IsGetFreeBoosters"), 0);
}

TEST_F(GameDataStorageTest, FreeBoostersReadTrueOnlyForOne) {
    // The flag is compared with exactly 1. Other non-zero numbers, such as 2 or -1, read as false,
    // unlike the usual integer to bool conversion.
    for (int stored : {-1, 0, 2, 7}) {
        Preferences::SetInt("IsGetFreeBoosters", stored);
        EXPECT_FALSE(GameDataStorage::IsGetFreeBoosters()) << stored;
    }
    Preferences::SetInt("IsGetFreeBoosters", 1);
    EXPECT_TRUE(GameDataStorage::IsGetFreeBoosters());
}

TEST_F(GameDataStorageTest, VibrationIsOnForAnyPositiveValue) {
    // The rule here is greater than zero, so 5 counts as on and -3 as off. The first element
    // spells out std::pair because the list's type is deduced from it; the bare braces after it
    // have no type of their own.
    for (auto [stored, on] : {std::pair{1, true}, {5, true}, {0, false}, {-3, false}}) {
        Preferences::SetInt("vibrationIsOn", stored);
        EXPECT_EQ(GameDataStorage::IsVibrationsOn(), on) << stored;
    }
}

TEST_F(GameDataStorageTest, RecordsAreStoredAsJsonUnderTheirID) {
    GameDataStorage::SetLevelData({.ID = "lvl_1", .IsSurvivorPassed = true});
    GameDataStorage::SetChapterData({.ID = "chapter_1", .IsUnlocked = true});
    // The whole text is compared, so member order and the lack of spaces matter, and a member left
    // at false is still written out.
    EXPECT_EQ(Preferences::GetString("lvl_1"),
              R"({"ID":"lvl_1","IsHunterPassed":false,"IsSurvivorPassed":true})");
    EXPECT_EQ(Preferences::GetString("chapter_1"), R"({"ID":"chapter_1","IsUnlocked":true})");
    // The parentheses keep the preprocessor from splitting the macro's arguments at the comma
    // inside the braces.
    EXPECT_EQ(GameDataStorage::GetLevelData("lvl_1"),
              (LevelData{.ID = "lvl_1", .IsSurvivorPassed = true}));
    EXPECT_TRUE(GameDataStorage::GetChapterData("chapter_1").IsUnlocked);
}

TEST_F(GameDataStorageTest, AnEmptyStoredStringReadsAsNeverSaved) {
    Preferences::SetString("lvl_2", "");
    // Capturing begins after the setup, so the count covers only what the read logs. An empty
    // string means no record rather than a damaged one, hence no warning.
    LogCapture capture;
    EXPECT_EQ(GameDataStorage::GetLevelData("lvl_2"), (LevelData{.ID = "lvl_2"}));
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
}

// Three kinds of damage are covered: JSON cut off in the middle of a word, valid JSON without a
// needed member, and a value of another type. Each gives the default record and one warning that
// names the key and the cause.
TEST_F(GameDataStorageTest, AnUnreadableRecordReadsAsTheDefaultWithAWarning) {
    Preferences::SetString("lvl_5", "{\"ID\":\"lvl_5\",\"IsHunterPassed\":tru");
    Preferences::SetString("chapter_5", R"({"ID":"chapter_5"})");
    Preferences::SetInt("lvl_6", 12);  // another type under the same key
    LogCapture capture;
    EXPECT_EQ(GameDataStorage::GetLevelData("lvl_5"), (LevelData{.ID = "lvl_5"}));
    EXPECT_EQ(GameDataStorage::GetChapterData("chapter_5"), (ChapterData{.ID = "chapter_5"}));
    EXPECT_EQ(GameDataStorage::GetLevelData("lvl_6"), (LevelData{.ID = "lvl_6"}));
    EXPECT_EQ(capture.Count(LogLevel::Warning, "\"lvl_5\" is damaged (not valid JSON)"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning,
                            "\"chapter_5\" is damaged (member \"IsUnlocked\" is missing)"),
              1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "\"lvl_6\" holds an int"), 1);
}

// Damage is handled member by member. The missing IsHunterPassed falls back to false while the
// stored IsSurvivorPassed survives, and a missing ID is filled in from the key.
TEST_F(GameDataStorageTest, ARecordMissingAMemberKeepsTheMembersItHas) {
    Preferences::SetString("lvl_7", R"({"ID":"lvl_7","IsSurvivorPassed":true})");
    Preferences::SetString("chapter_7", R"({"IsUnlocked":true})");
    LogCapture capture;
    EXPECT_EQ(GameDataStorage::GetLevelData("lvl_7"),
              (LevelData{.ID = "lvl_7", .IsSurvivorPassed = true}));
    EXPECT_EQ(GameDataStorage::GetChapterData("chapter_7"),
              (ChapterData{.ID = "chapter_7", .IsUnlocked = true}));
    EXPECT_EQ(capture.Count(LogLevel::Warning, "\"IsHunterPassed\" is missing"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "\"ID\" is missing"), 1);
}

TEST_F(GameDataStorageTest, ARecordNamingAnotherLevelIsReadAsTheLevelItIsStoredUnder) {
    Preferences::SetString("level_01",
                           R"({"ID":"level_02","IsHunterPassed":false,"IsSurvivorPassed":true})");
    Preferences::SetString("chapter_1", R"({"ID":"chapter_2","IsUnlocked":true})");
    LogCapture capture;
    // The key wins over the ID inside the record, yet the progress stored with it is kept.
    LevelData read = GameDataStorage::GetLevelData("level_01");
    EXPECT_EQ(read, (LevelData{.ID = "level_01", .IsSurvivorPassed = true}));
    EXPECT_EQ(GameDataStorage::GetChapterData("chapter_1"),
              (ChapterData{.ID = "chapter_1", .IsUnlocked = true}));
    EXPECT_EQ(capture.Count(LogLevel::Warning,
                            "\"level_01\" is damaged (member \"ID\" names \"level_02\""),
              1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "member \"ID\" names \"chapter_2\""), 1);

    // A win in the other mode lands on this level and heals its record.
    read.IsHunterPassed = true;
    GameDataStorage::SetLevelData(read);
    // Saving files a record under its own ID. Had the read kept level_02, this save would have
    // created that key and left level_01 unrepaired.
    EXPECT_FALSE(Preferences::HasKey("level_02"));
    EXPECT_EQ(Preferences::GetString("level_01"),
              R"({"ID":"level_01","IsHunterPassed":true,"IsSurvivorPassed":true})");
    EXPECT_TRUE(GameDataStorage::GetLevelData("level_01").IsHunterPassed);
}

struct StatusCase {
    SavedDataSummary summary;
    const char* line;
};

// Formatting needs only a summary, so these cases run without a preferences scope.
class SavedDataStatusLine : public testing::TestWithParam<StatusCase> {};

TEST_P(SavedDataStatusLine, NamesTheFileWhatItHoldsAndItsHealth) {
    EXPECT_EQ(FormatSavedDataStatus(GetParam().summary), GetParam().line);
}

// The cases cover the singular for exactly 1 and the plural for 0 and above 1, the health note
// that appears only for a store in trouble, and a summary with nothing set, which reads as in
// memory only.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavedDataStatusLine,
    testing::Values(
        StatusCase{{.location = "/home/p/.local/share/shadehold/prefs.sqlite",
                    .coins = 1000,
                    .keys = 3,
                    .levelsPassed = 12},
                   "saved data: /home/p/.local/share/shadehold/prefs.sqlite (1000 coins, 3 keys, "
                   "12 levels passed)"},
        StatusCase{{.location = "/ro/prefs.sqlite",
                    .health = Engine::StoreHealth::ReadOnly,
                    .coins = 1000,
                    .keys = 0,
                    .levelsPassed = 2},
                   "saved data: /ro/prefs.sqlite (1000 coins, 0 keys, 2 levels passed, read-only)"},
        StatusCase{{.location = "/full/prefs.sqlite",
                    .health = Engine::StoreHealth::DiskFull,
                    .coins = 1,
                    .keys = 1,
                    .levelsPassed = 1},
                   "saved data: /full/prefs.sqlite (1 coin, 1 key, 1 level passed, disk full)"},
        StatusCase{{}, "saved data: in memory only (0 coins, 0 keys, 0 levels passed)"}));

TEST_F(GameDataStorageTest, TheStatusLineReadsTheRegisteredStore) {
    GameDataStorage::SetCoins(1000);
    GameDataStorage::SetKeys(3);
    GameDataStorage::SetLevelsPassedCount(2);
    EXPECT_EQ(GameDataStorage::SavedDataStatus(),
              "saved data: in memory only (1000 coins, 3 keys, 2 levels passed)");
    // Declared before the scope so that it is destroyed after it: the folder outlives the store
    // opened inside it.
    TempFolder folder;
    // The newer scope takes over from the fixture's. The line below then shows 0 keys and 0 levels
    // instead of the 3 and 2 set earlier, so nothing carries across from the first store.
    Engine::PreferencesScope saved(Engine::PreferencesStore::OpenInFolder(folder.Path()));
    GameDataStorage::SetCoins(7);
    EXPECT_EQ(GameDataStorage::SavedDataStatus(),
              "saved data: " + (folder.Path() / "prefs.sqlite").string() +
                  " (7 coins, 0 keys, 0 levels passed)");
}

}  // namespace
