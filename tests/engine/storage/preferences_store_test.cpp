/*
 * Exercises PreferencesStore against real SQLite files: typed reads and writes, what survives a
 * close or a kill, and what Open does with a file it can't use. Writes are readable at once but
 * become durable only on Save or on closing the store, so the tests close a store by scope or
 * reset before reopening its file. The damage tests build a bad file, open it, and check that the
 * old bytes lie under a timestamped name while a working store takes the original path. The
 * LogCapture objects check what is reported along the way.
 */
#include "engine/storage/preferences_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "tests/engine/storage/temp_folder.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

class PreferencesStoreTest : public testing::Test {
protected:
    fs::path File() const { return _folder.Path() / "prefs.sqlite"; }
    // Matches by prefix, so a log or shared memory file set aside along with its database is
    // counted as well.
    std::vector<fs::path> BrokenFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(_folder.Path())) {
            if (entry.path().filename().string().starts_with("prefs.sqlite.broken-")) {
                found.push_back(entry.path());
            }
        }
        return found;
    }
    TempFolder _folder;
};

TEST_F(PreferencesStoreTest, ValuesSurviveReopening) {
    {
        auto store = PreferencesStore::Open(File());
        ASSERT_TRUE(store->IsPersistent());
        store->SetInt("Coins", 120);
        store->SetFloat("Score", 2.5f);
        store->SetString("player_name", "Mira");
        store->SetString("empty", "");
        EXPECT_EQ(store->GetInt("Coins"), 120);  // visible before saving
        EXPECT_TRUE(store->HasUnsavedChanges());
        EXPECT_TRUE(store->Save());
        EXPECT_FALSE(store->HasUnsavedChanges());
        // Left unsaved on purpose: the end of the scope destroys the store, and the reopened one
        // must still find 3.
        store->SetInt("Keys", 3);  // saved by closing
    }
    auto store = PreferencesStore::Open(File());
    EXPECT_EQ(store->GetInt("Coins"), 120);
    EXPECT_FLOAT_EQ(store->GetFloat("Score"), 2.5f);
    EXPECT_EQ(store->GetString("player_name"), "Mira");
    EXPECT_TRUE(store->HasKey("empty"));
    EXPECT_EQ(store->GetString("empty", "x"), "");
    EXPECT_EQ(store->GetInt("Keys"), 3);
    EXPECT_TRUE(BrokenFiles().empty());
}

TEST_F(PreferencesStoreTest, AbsentKeysReadTheDefault) {
    auto store = PreferencesStore::OpenInMemory();
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(store->GetInt("a"), 0);
    EXPECT_EQ(store->GetInt("a", -7), -7);
    EXPECT_FLOAT_EQ(store->GetFloat("a", 1.5f), 1.5f);
    EXPECT_EQ(store->GetString("a", "Player"), "Player");
    EXPECT_FALSE(store->HasKey("a"));
}

TEST_F(PreferencesStoreTest, DeleteKeyAndDeleteAll) {
    auto store = PreferencesStore::Open(File());
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->DeleteKey("a");
    store->DeleteKey("never-there");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("b"), 2);
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("b"));
    // Written after DeleteAll with no Save between, so closing must keep the order of the two: "b"
    // stays gone and "c" survives.
    store->SetInt("c", 3);
    // Assigning straight away would run Open while the old store still held the file, because the
    // right side is evaluated before the old pointer is released.
    store.reset();
    store = PreferencesStore::Open(File());
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetInt("c"), 3);
}

// Reads don't convert between types: the string "12" isn't parsed, the int 5 isn't widened to a
// float, and the float 0.5 isn't cut to an int. Each mismatched read warns, so the two reads of
// "f" give two warnings.
TEST_F(PreferencesStoreTest, AValueOfAnotherTypeReadsAsTheDefaultWithAWarning) {
    auto store = PreferencesStore::OpenInMemory();
    store->SetString("s", "12");
    store->SetInt("i", 5);
    store->SetFloat("f", 0.5f);
    LogCapture capture;
    EXPECT_EQ(store->GetInt("s", -1), -1);
    EXPECT_FLOAT_EQ(store->GetFloat("i", 9), 9);
    EXPECT_EQ(store->GetString("f", "d"), "d");
    EXPECT_EQ(store->GetInt("f", 4), 4);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "\"s\" holds a string"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "\"i\" holds an int"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "\"f\" holds a float"), 2);
    store->SetInt("s", 8);  // a write of another type replaces the value
    EXPECT_EQ(store->GetInt("s"), 8);
}

TEST_F(PreferencesStoreTest, KeysAndValuesAreNeverReadAsSql) {
    auto store = PreferencesStore::OpenInMemory();
    // The quote would end a string literal if the text were pasted into a statement. Used as both
    // key and value, it must come back unchanged and leave the table usable for the next write.
    const std::string odd = "x'); DROP TABLE prefs; --";
    store->SetString(odd, odd);
    store->SetInt("after", 1);
    EXPECT_EQ(store->GetString(odd), odd);
    EXPECT_EQ(store->GetInt("after"), 1);
}

TEST_F(PreferencesStoreTest, AKilledWriterLeavesTheSavedDataIntact) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = PreferencesStore::Open(File());
        store->SetInt("Coins", 10);
        store->SetString("player_name", "Saved");
        store->Save();
        // These three changes come after the Save and must all be lost: Coins stays 10, Keys never
        // appears and the name is still there.
        store->SetInt("Coins", 99);
        store->SetInt("Keys", 4);
        store->DeleteKey("player_name");
        // SIGKILL can't be caught, so no destructor runs and the store gets no chance to save on
        // closing. The _exit below keeps the child from carrying on into the test runner should
        // raise return, and the parent's signal check would then fail.
        raise(SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);

    LogCapture capture;
    auto store = PreferencesStore::Open(File());
    EXPECT_TRUE(store->IsPersistent());
    // An interrupted write is normal recovery, not damage: nothing is logged and nothing is set
    // aside.
    EXPECT_EQ(capture.Count(LogLevel::Warning) + capture.Count(LogLevel::Error), 0);
    EXPECT_TRUE(BrokenFiles().empty());
    EXPECT_EQ(store->GetInt("Coins"), 10);
    EXPECT_EQ(store->GetString("player_name"), "Saved");
    EXPECT_FALSE(store->HasKey("Keys"));
    store->SetInt("Keys", 1);  // and it takes new writes
    EXPECT_TRUE(store->Save());
}

void WriteBytes(const fs::path& file, std::string_view bytes, std::streamoff at = 0) {
    // Opening for both reading and writing keeps the existing content but fails when the file is
    // missing, and only then does the second open create it. This lets a caller patch a few bytes
    // in place: one byte at offset 18 leaves the rest of a database as it was.
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    if (!out) out.open(file, std::ios::out | std::ios::binary);
    out.seekp(at);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// A valid SQLite file without our mark, so it must be turned down for what it is and not for being
// unreadable.
void MakeForeignDatabase(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.string().c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE scores(name TEXT, points INTEGER)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Carries our mark but not our table.
void MakeOtherSchema(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.string().c_str(), &db);
    // With the id and version set, opening gets past the check that stops the foreign database,
    // and the refusal has to come from the table's columns.
    sqlite3_exec(db,
                 "CREATE TABLE prefs(name TEXT, data BLOB, kind INTEGER);"
                 "PRAGMA application_id=1397256294; PRAGMA user_version=1;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Fills a real store with 400 values of 40 characters, so that the file has plenty of content
// behind its header. The first half stays whole, which leaves a file that SQLite still recognises
// and whose damage only the integrity check reports.
void MakeCorruptStore(const fs::path& file) {
    {
        auto store = PreferencesStore::Open(file);
        for (int i = 0; i < 400; ++i) {
            store->SetString("key" + std::to_string(i), std::string(40, char('a' + i % 26)));
        }
    }
    // Move everything into the main file, then smash the second half of it.
    sqlite3* db = nullptr;
    sqlite3_open(file.string().c_str(), &db);
    // Without the checkpoint the rows could still sit in the log, and good pages there would hide
    // the damage done to the main file. Leaving WAL mode also removes that log.
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
    auto size = fs::file_size(file);
    WriteBytes(file, std::string(size / 2, '\x5a'), std::streamoff(size / 2));
}

// The name becomes the test's suffix, make writes the bad file at the given path, and reason is
// text that the warning must contain.
struct DamageCase {
    const char* name;
    void (*make)(const fs::path&);
    const char* reason;
};

class DamagedStore : public PreferencesStoreTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStore, IsMovedAsideAndAFreshStoreStarts) {
    GetParam().make(File());
    std::string damagedBytes;
    {
        std::ifstream in(File(), std::ios::binary);
        // Read before Open touches the file, as the copy set aside is compared with these bytes
        // later.
        damagedBytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    Runtime runtime;
    // The name of the file set aside comes from the wall clock in UTC, so a fixed time makes it
    // predictable.
    runtime.SetWallClock([] {
        return std::chrono::system_clock::from_time_t(1797999300);  // 2026-12-23 04:15:00 UTC
    });
    LogCapture capture;
    auto store = PreferencesStore::Open(File());

    const fs::path aside = File().string() + ".broken-20261223-041500";
    ASSERT_TRUE(fs::exists(aside));
    std::ifstream in(aside, std::ios::binary);
    // Comparing inside EXPECT_TRUE keeps a failure from printing whole binary files.
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == damagedBytes)
        << "the damaged file is kept as it was";
    EXPECT_EQ(capture.Count(LogLevel::Warning, File().string() + " could not be used"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, aside.string()), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, GetParam().reason), 1);

    EXPECT_TRUE(store->IsPersistent());
    // The Corrupt case did hold "key1", so this shows that values from a file that fails the
    // integrity check aren't carried over.
    EXPECT_FALSE(store->HasKey("key1"));
    store->SetInt("Coins", 5);
    store.reset();
    EXPECT_EQ(PreferencesStore::Open(File())->GetInt("Coins"), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedStore,
    testing::Values(DamageCase{"Text",
                               [](const fs::path& f) { WriteBytes(f, "not a database at all\n"); },
                               "not a database"},
                    DamageCase{"Foreign", MakeForeignDatabase, "not a preferences store"},
                    DamageCase{"OtherSchema", MakeOtherSchema, "unexpected schema"},
                    DamageCase{"Corrupt", MakeCorruptStore, "integrity check failed"}),
    [](const auto& info) { return std::string(info.param.name); });

// SQLite pairs a database with a log by name, so a "-wal" file left behind would be taken for the
// fresh store's own. Saving and then reopening without a warning shows that the old one is out of
// the way.
TEST_F(PreferencesStoreTest, AStaleLogBesideADamagedFileDoesNotReachTheFreshStore) {
    WriteBytes(File(), "garbage");
    WriteBytes(File().string() + "-wal", "old log");
    {
        auto store = PreferencesStore::Open(File());
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_FALSE(BrokenFiles().empty());
        store->SetInt("a", 1);
        EXPECT_TRUE(store->Save());
    }
    LogCapture capture;
    auto store = PreferencesStore::Open(File());
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
    EXPECT_EQ(store->GetInt("a"), 1);
}

// A file that can't be opened reads as an empty string, so callers check that it exists or has
// content before relying on a comparison.
std::string BytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Byte 18 of the header is the format version a writer needs; past 2, SQLite reads the file
// but refuses every write to it.
TEST_F(PreferencesStoreTest, AFileThatRefusesWritesIsSetAsideWithItsValuesCarriedOver) {
    {
        auto store = PreferencesStore::Open(File());
        store->SetInt("Coins", 120);
        store->SetFloat("Score", 2.5f);
        store->SetString("player_name", "Mira");
    }
    // Closing the last connection folds the log into the main file and deletes it. The patch below
    // then works on a file that holds all three values.
    ASSERT_FALSE(fs::exists(File().string() + "-wal"));
    WriteBytes(File(), "\x03", 18);
    // Taken after the patch, since the file set aside must match what Open found.
    const std::string found = BytesOf(File());
    Runtime runtime;
    runtime.SetWallClock([] { return std::chrono::system_clock::from_time_t(1797999300); });
    LogCapture capture;
    {
        auto store = PreferencesStore::Open(File());
        const fs::path aside = File().string() + ".broken-20261223-041500";
        ASSERT_TRUE(fs::exists(aside));
        EXPECT_TRUE(BytesOf(aside) == found) << "the file is set aside as it was found";
        EXPECT_EQ(capture.Count(LogLevel::Warning, File().string() + " could not be used"), 1);
        EXPECT_EQ(capture.Count(LogLevel::Warning, aside.string()), 1);
        EXPECT_EQ(capture.Count(LogLevel::Warning, "refuses writes"), 1);
        // The three are Coins, Score and player_name; unlike a corrupt file, this one can still be
        // read, so its values move to the new store.
        EXPECT_EQ(capture.Count(LogLevel::Warning, "with its 3 values"), 1);
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_EQ(store->GetInt("Coins"), 120);
        EXPECT_FLOAT_EQ(store->GetFloat("Score"), 2.5f);
        EXPECT_EQ(store->GetString("player_name"), "Mira");
        store->SetInt("Keys", 2);
        EXPECT_TRUE(store->Save());
    }
    EXPECT_EQ(capture.Count(LogLevel::Error), 0);
    auto store = PreferencesStore::Open(File());
    EXPECT_EQ(store->GetInt("Coins"), 120);
    EXPECT_EQ(store->GetInt("Keys"), 2);
    // Still one after the second Open: the replacement takes writes and isn't set aside in its
    // turn.
    EXPECT_EQ(BrokenFiles().size(), 1u);
}

TEST_F(PreferencesStoreTest, ADamagedFileWithALogIsSetAsideByteForByte) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A foreign database whose last writes are still in its log: never closed.
        sqlite3* db = nullptr;
        sqlite3_open(File().string().c_str(), &db);
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; CREATE TABLE scores(name TEXT, points INTEGER);"
                     "INSERT INTO scores VALUES ('a', 1), ('b', 2);",
                     nullptr, nullptr, nullptr);
        // Leaving without sqlite3_close matters, as a clean close would fold the log into the main
        // file and delete both companions, and the test would have nothing to compare.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const std::string suffixes[] = {"", "-wal", "-shm"};
    std::vector<std::string> found;
    for (const std::string& suffix : suffixes) {
        ASSERT_TRUE(fs::exists(File().string() + suffix)) << suffix;
        // The parent only reads raw bytes here. Opening the database through SQLite could change
        // the log or the shared memory file before the snapshot was complete.
        found.push_back(BytesOf(File().string() + suffix));
    }
    // Guards the comparison below: two empty logs would match and prove nothing.
    ASSERT_FALSE(found[1].empty());

    Runtime runtime;
    runtime.SetWallClock([] { return std::chrono::system_clock::from_time_t(1797999300); });
    auto store = PreferencesStore::Open(File());
    const std::string aside = File().string() + ".broken-20261223-041500";
    for (size_t i = 0; i < found.size(); ++i) {
        // The suffix comes after the timestamp, as in "prefs.sqlite.broken-20261223-041500-wal",
        // so SQLite can still match the log to its database.
        EXPECT_TRUE(BytesOf(aside + suffixes[i]) == found[i]) << "changed: " << aside + suffixes[i];
    }
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_FALSE(store->HasKey("scores"));
}

TEST_F(PreferencesStoreTest, AWriteTheDiskRefusedMakesTheNextSaveFail) {
    auto store = PreferencesStore::Open(File());
    store->SetInt("a", 1);
    // Ends the store's pending write. If it were still open, the other connection's BEGIN
    // IMMEDIATE would find the file locked.
    ASSERT_TRUE(store->Save());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().string().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture capture;
        // SetInt returns no result, so the refusal shows up in the log and in the next Save.
        store->SetInt("b", 2);  // the other connection holds the write lock
        EXPECT_FALSE(store->Save());
        EXPECT_GE(capture.Count(LogLevel::Error, "cannot store \"b\""), 1);
    }
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The failed Save has already reported the refusal and cleared it. Only a new write, the 3
    // below, proves that the store works again.
    EXPECT_TRUE(store->Save()) << "a refusal is reported once";
    store->SetInt("b", 3);
    EXPECT_TRUE(store->Save());
    store.reset();
    EXPECT_EQ(PreferencesStore::Open(File())->GetInt("b"), 3);
}

TEST_F(PreferencesStoreTest, ASecondDamagedFileInTheSameSecondGetsItsOwnName) {
    Runtime runtime;
    runtime.SetWallClock([] { return std::chrono::system_clock::from_time_t(1797999300); });
    WriteBytes(File(), "garbage one");
    PreferencesStore::Open(File()).reset();
    // Removes the fresh store the first Open made. WriteBytes doesn't truncate, so the text would
    // otherwise replace only the first 11 bytes of that database.
    fs::remove(File());
    WriteBytes(File(), "garbage two");
    PreferencesStore::Open(File()).reset();
    EXPECT_TRUE(fs::exists(File().string() + ".broken-20261223-041500"));
    // The clock hasn't moved, so the plain name is taken and the second file gets "-2" instead of
    // overwriting the first.
    EXPECT_TRUE(fs::exists(File().string() + ".broken-20261223-041500-2"));
}

TEST_F(PreferencesStoreTest, AnUnusableFolderFallsBackToMemoryWithAnError) {
    WriteBytes(_folder.Path() / "plain-file", "x");
    LogCapture capture;
    // The parent of this path is a regular file, so no database can be created there. Open still
    // returns a usable store, which keeps values in memory only.
    auto store = PreferencesStore::Open(_folder.Path() / "plain-file" / "prefs.sqlite");
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(capture.Count(LogLevel::Error, "will not persist"), 1);
    store->SetInt("a", 1);
    EXPECT_EQ(store->GetInt("a"), 1);
}

}  // namespace
