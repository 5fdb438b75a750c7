/*
 * Exercises PreferencesStore on real SQLite files: typed reads and writes, saving, recovery from
 * damage, and play that goes on when the disk or folder refuses writes. A typical test prepares
 * the file, opens a store on it, checks values, health and captured log lines, then closes and
 * reopens to see what reached the disk. Closing a store also saves, so tests of lost writes kill
 * the process or make the save fail. Crashes, file-size limits and mounts happen in forked
 * children, which leaves the test process untouched. A fixed wall clock makes the names of
 * set-aside files predictable.
 */
#include "engine/storage/preferences_store.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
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
    // Matches by prefix alone, so a set-aside log such as
    // "prefs.sqlite.broken-20261223-041500-wal" is listed as a file of its own.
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
        store->SetInt("Keys", 3);  // saved by closing
    }
    // The scope above has closed the first store, so these values come from the file and not from
    // its memory.
    auto store = PreferencesStore::Open(File());
    EXPECT_EQ(store->GetInt("Coins"), 120);
    EXPECT_FLOAT_EQ(store->GetFloat("Score"), 2.5f);
    EXPECT_EQ(store->GetString("player_name"), "Mira");
    EXPECT_TRUE(store->HasKey("empty"));
    // A stored empty string is a value: the default "x" must not replace it.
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
    // Written after DeleteAll and before any save, so the two must reach the file in that order:
    // "b" goes and "c" stays.
    store->SetInt("c", 3);
    store.reset();
    store = PreferencesStore::Open(File());
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetInt("c"), 3);
}

TEST_F(PreferencesStoreTest, AValueOfAnotherTypeReadsAsTheDefaultWithAWarning) {
    auto store = PreferencesStore::OpenInMemory();
    store->SetString("s", "12");
    store->SetInt("i", 5);
    store->SetFloat("f", 0.5f);
    LogCapture capture;
    EXPECT_EQ(store->GetInt("s", -1), -1);
    EXPECT_FLOAT_EQ(store->GetFloat("i", 9), 9);
    EXPECT_EQ(store->GetString("f", "d"), "d");
    // Nothing is converted: 0.5 is not cut to 0, just as "12" above is not parsed to 12. This is
    // the second mistyped read of "f", hence the count of 2 below.
    EXPECT_EQ(store->GetInt("f", 4), 4);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "\"s\" holds a string"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "\"i\" holds an int"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, "\"f\" holds a float"), 2);
    store->SetInt("s", 8);  // a write of another type replaces the value
    EXPECT_EQ(store->GetInt("s"), 8);
}

TEST_F(PreferencesStoreTest, KeysAndValuesAreNeverReadAsSql) {
    auto store = PreferencesStore::OpenInMemory();
    // Used as both key and value. Its quote would end a string literal if either were pasted into
    // a statement.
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
        // From here on nothing is saved. The parent must find 10 and "Saved", not 99 and a missing
        // name.
        store->SetInt("Coins", 99);
        store->SetInt("Keys", 4);
        store->DeleteKey("player_name");
        // SIGKILL runs no destructors, so the store cannot save by closing. The _exit after it
        // keeps the child from ever running on into the parent's checks, and WIFSIGNALED would
        // expose that path.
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
    EXPECT_EQ(capture.Count(LogLevel::Warning) + capture.Count(LogLevel::Error), 0);
    EXPECT_TRUE(BrokenFiles().empty());
    EXPECT_EQ(store->GetInt("Coins"), 10);
    EXPECT_EQ(store->GetString("player_name"), "Saved");
    EXPECT_FALSE(store->HasKey("Keys"));
    store->SetInt("Keys", 1);  // and it takes new writes
    EXPECT_TRUE(store->Save());
}

// Opening with in and out keeps the existing bytes but fails when the file is absent; the second
// open then creates it. Bytes outside the written range survive, so one byte at 18 changes only
// that byte.
void WriteBytes(const fs::path& file, std::string_view bytes, std::streamoff at = 0) {
    std::fstream out(file, std::ios::in | std::ios::out | std::ios::binary);
    if (!out) out.open(file, std::ios::out | std::ios::binary);
    out.seekp(at);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// A sound SQLite file without our mark: it must be turned away for what it is, not for being
// corrupt.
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
    sqlite3_exec(db,
                 "CREATE TABLE prefs(name TEXT, data BLOB, kind INTEGER);"
                 "PRAGMA application_id=1397256294; PRAGMA user_version=1;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// 400 values of 40 characters give 16,000 bytes, enough to fill pages well past the first. The
// header in the first half stays whole, so the file still looks like a preferences store and the
// damage is left for the integrity check to find.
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
    // Pages left in a log could be read in place of the smashed ones and hide the damage. TRUNCATE
    // copies the log into the main file and empties it, and DELETE mode then does away with it.
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode=DELETE", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
    auto size = fs::file_size(file);
    // For a file of 20480 bytes this writes 10240 bytes from offset 10240, so the size stays the
    // same and only the content is wrong.
    WriteBytes(file, std::string(size / 2, '\x5a'), std::streamoff(size / 2));
}

// One way to damage the file: `make` prepares it at the given path, and `reason` is the text the
// warning must contain for it.
struct DamageCase {
    const char* name;
    void (*make)(const fs::path&);
    const char* reason;
};

class DamagedStore : public PreferencesStoreTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStore, IsMovedAsideAndAFreshStoreStarts) {
    // The bytes are read before opening, because opening moves the file away and puts a new one in
    // its place.
    GetParam().make(File());
    std::string damagedBytes;
    {
        std::ifstream in(File(), std::ios::binary);
        damagedBytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    Runtime runtime;
    runtime.SetWallClock([] {
        return std::chrono::system_clock::from_time_t(1797999300);  // 2026-12-23 04:15:00 UTC
    });
    LogCapture capture;
    auto store = PreferencesStore::Open(File());

    const fs::path aside = File().string() + ".broken-20261223-041500";
    ASSERT_TRUE(fs::exists(aside));
    std::ifstream in(aside, std::ios::binary);
    // Compared inside EXPECT_TRUE so that a mismatch prints the message below rather than two
    // binary files.
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == damagedBytes)
        << "the damaged file is kept as it was";
    EXPECT_EQ(capture.Count(LogLevel::Warning, File().string() + " could not be used"), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, aside.string()), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning, GetParam().reason), 1);

    EXPECT_TRUE(store->IsPersistent());
    // MakeCorruptStore writes "key1", so finding it here would mean that values of a corrupt file
    // had leaked into the fresh store.
    EXPECT_FALSE(store->HasKey("key1"));
    store->SetInt("Coins", 5);
    store.reset();
    EXPECT_EQ(PreferencesStore::Open(File())->GetInt("Coins"), 5);
}

// The lambda at the end turns each case's name into the test's suffix, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedStore,
    testing::Values(DamageCase{"Text",
                               [](const fs::path& f) { WriteBytes(f, "not a database at all\n"); },
                               "not a database"},
                    DamageCase{"Foreign", MakeForeignDatabase, "not a preferences store"},
                    DamageCase{"OtherSchema", MakeOtherSchema, "unexpected schema"},
                    DamageCase{"Corrupt", MakeCorruptStore, "integrity check failed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesStoreTest, AStaleLogBesideADamagedFileDoesNotReachTheFreshStore) {
    WriteBytes(File(), "garbage");
    // SQLite finds a log by its name beside the database, so one left here would be taken for the
    // fresh store's log.
    WriteBytes(File().string() + "-wal", "old log");
    {
        auto store = PreferencesStore::Open(File());
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_FALSE(BrokenFiles().empty());
        store->SetInt("a", 1);
        EXPECT_TRUE(store->Save());
    }
    // Started only now because the first opening is expected to warn; the second has to be silent.
    LogCapture capture;
    auto store = PreferencesStore::Open(File());
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0);
    EXPECT_EQ(store->GetInt("a"), 1);
}

// A file that cannot be opened reads as "", so two missing files would compare equal. Callers that
// depend on a file being there check that it exists first.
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
    // With a log still present, its copy of the first page could override the byte patched into
    // the main file below.
    ASSERT_FALSE(fs::exists(File().string() + "-wal"));
    WriteBytes(File(), "\x03", 18);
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
        // The three are Coins, Score and player_name. Unlike the damaged files above, this one can
        // still be read, so its values move into the new store.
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
    // Still one: the second opening found a sound store and set nothing aside, and the first left
    // no log beside the set-aside file.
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
        // Leaves without sqlite3_close: closing the last connection would fold the log into the
        // main file and delete it.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const std::string suffixes[] = {"", "-wal", "-shm"};
    std::vector<std::string> found;
    for (const std::string& suffix : suffixes) {
        ASSERT_TRUE(fs::exists(File().string() + suffix)) << suffix;
        found.push_back(BytesOf(File().string() + suffix));
    }
    // An empty log would mean the rows had already reached the main file, and the test would prove
    // nothing about logs.
    ASSERT_FALSE(found[1].empty());

    Runtime runtime;
    runtime.SetWallClock([] { return std::chrono::system_clock::from_time_t(1797999300); });
    auto store = PreferencesStore::Open(File());
    const std::string aside = File().string() + ".broken-20261223-041500";
    // The three files must keep a common base name, since SQLite pairs them by it. Merely opening
    // such a database may rebuild the -shm file or fold in the log, so equal bytes show that the
    // originals were not altered by the inspection.
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_TRUE(BytesOf(aside + suffixes[i]) == found[i]) << "changed: " << aside + suffixes[i];
    }
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_FALSE(store->HasKey("scores"));
}

TEST_F(PreferencesStoreTest, AWriteTheDiskRefusedMakesTheNextSaveFail) {
    auto store = PreferencesStore::Open(File());
    store->SetInt("a", 1);
    ASSERT_TRUE(store->Save());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().string().c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, without waiting for a first write, and holds it
    // until the COMMIT below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture capture;
        store->SetInt("b", 2);  // the other connection holds the write lock
        EXPECT_FALSE(store->Save());
        EXPECT_GE(capture.Count(LogLevel::Error, "cannot store \"b\""), 1);
    }
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(store->Save()) << "a refusal is reported once";
    // The test leaves open what became of the refused 2; it writes "b" anew and checks that this
    // value lasts.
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
    // Removes the fresh store that the first opening made. WriteBytes overwrites in place, so
    // otherwise only its first 11 bytes would change.
    fs::remove(File());
    WriteBytes(File(), "garbage two");
    PreferencesStore::Open(File()).reset();
    EXPECT_TRUE(fs::exists(File().string() + ".broken-20261223-041500"));
    EXPECT_TRUE(fs::exists(File().string() + ".broken-20261223-041500-2"));
}

TEST_F(PreferencesStoreTest, AnUnusableFolderFallsBackToMemoryWithAnError) {
    // A path below a plain file cannot be created, even by root, which makes this refusal
    // independent of file modes.
    WriteBytes(_folder.Path() / "plain-file", "x");
    LogCapture capture;
    auto store = PreferencesStore::Open(_folder.Path() / "plain-file" / "prefs.sqlite");
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(capture.Count(LogLevel::Error, "will not persist"), 1);
    store->SetInt("a", 1);
    EXPECT_EQ(store->GetInt("a"), 1);
}

// Runs `body` in a forked child (so limits and mounts stay there) and returns what it
// reported: each failed check as a line, "skip: why" when the machine refused the set-up.
class Child {
public:
    // A failed check in the child: `what` is reported to the parent.
    void Check(bool ok, std::string_view what) {
        // Failures are gathered as text because a gtest failure recorded in the child would stay
        // in the child's copy of the test state.
        if (!ok) _report += std::string(what) + "\n";
    }
    // Replaces whatever was gathered, so the report begins with the "skip: " prefix that the
    // caller tests for.
    void Skip(std::string_view why) { _report = "skip: " + std::string(why); }

    // An empty result means that each check passed and the child ended normally. The body's
    // objects are destroyed when it returns, so stores left open in it close before the report is
    // sent; _exit then keeps the child out of the rest of the test run.
    static std::string Run(const std::function<void(Child&)>& body) {
        int channel[2];
        if (pipe(channel) != 0) return "pipe failed";
        pid_t pid = fork();
        if (pid < 0) return "fork failed";
        if (pid == 0) {
            close(channel[0]);
            Child child;
            body(child);
            // A pipe is not a file: the child's file-size limit does not reach it.
            const ssize_t written = write(channel[1], child._report.data(), child._report.size());
            _exit(written == ssize_t(child._report.size()) ? 0 : 1);
        }
        // The parent must drop its own write end, or read would never see the end of the pipe and
        // the loop would hang.
        close(channel[1]);
        std::string report;
        char buffer[512];
        // Reads to the end before waiting. With the order reversed, a report larger than the
        // pipe's buffer would block the child in write while the parent blocked in waitpid.
        for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
            report.append(buffer, size_t(n));
        close(channel[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        // Catches a child that crashed or could not send its whole report, which would otherwise
        // pass as an empty or shortened list of failures.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += "the child did not finish\n";
        return report;
    }

private:
    std::string _report;
};

// A file-size limit stands in for a full disk: a write past it fails (EFBIG) as a write on
// a full disk does (ENOSPC). The soft limit can be lifted again, which frees the "space".
void LimitFileSize(rlim_t bytes) {
    // By default SIGXFSZ kills the process; ignored, it lets the write return EFBIG to SQLite.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit moves. A process without privileges may raise it again as far as the
    // hard limit, so "unlimited" here means rlim_max.
    limit.rlim_cur = bytes == RLIM_INFINITY ? limit.rlim_max : bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

// Has no Save call: the store saves as it goes out of scope, which also leaves no log behind.
void SaveCoinsAndKeys(const fs::path& file) {
    auto store = PreferencesStore::Open(file);
    store->SetInt("Coins", 1000);
    store->SetInt("Keys", 3);
}

constexpr std::string_view DiskFull = "the disk is full: progress is kept until space is freed";

struct FullDiskCase {
    const char* name;
    bool fullBeforeOpening;  // else the disk fills while the store is open
};

class FullDisk : public PreferencesStoreTest, public testing::WithParamInterface<FullDiskCase> {};

TEST_P(FullDisk, KeepsTheStoreAndSavesOnceSpaceIsFreed) {
    SaveCoinsAndKeys(File());
    const std::string report = Child::Run([&](Child& child) {
        LogCapture capture;
        // A limit of 0 refuses any byte written to a regular file, while reading still works.
        if (GetParam().fullBeforeOpening) LimitFileSize(0);
        auto store = PreferencesStore::Open(File());
        if (!GetParam().fullBeforeOpening) {
            child.Check(store->Health() == StoreHealth::Sound, "a sound store opens sound");
            LimitFileSize(0);
        }
        child.Check(store->GetInt("Coins") == 1000, "the saved coins are read");
        store->SetInt("Coins", 1050);
        child.Check(!store->Save(), "a save on a full disk fails");
        child.Check(store->Health() == StoreHealth::DiskFull, "the health says the disk is full");
        child.Check(store->GetInt("Coins") == 1050 && store->GetInt("Keys") == 3,
                    "play goes on with the values read and written");
        // Another change while the disk is already full: the save fails again, but the warning
        // counted below must not be repeated.
        store->SetInt("Keys", 2);
        child.Check(!store->Save(), "a second save on a full disk fails");
        child.Check(capture.Count(LogLevel::Warning, std::string(DiskFull)) == 1,
                    "the full disk is said once");
        child.Check(capture.Count(LogLevel::Error) == 0, "nothing is logged as lost");
        LimitFileSize(RLIM_INFINITY);
        // One save has to write both waiting changes, Coins 1050 and Keys 2, which the parent then
        // reads from the file.
        child.Check(store->Save(), "the save point after space is freed saves");
        child.Check(store->Health() == StoreHealth::Sound, "the store is sound again");
        child.Check(!store->HasUnsavedChanges(), "nothing is left unsaved");
    });
    EXPECT_EQ(report, "");
    EXPECT_TRUE(BrokenFiles().empty()) << "a full disk is not damage";
    // The limit ended with the child, so this opening can write normally.
    auto store = PreferencesStore::Open(File());
    EXPECT_EQ(store->Health(), StoreHealth::Sound);
    EXPECT_EQ(store->GetInt("Coins"), 1050);
    EXPECT_EQ(store->GetInt("Keys"), 2);
}

INSTANTIATE_TEST_SUITE_P(When, FullDisk,
                         testing::Values(FullDiskCase{"AtOpening", true},
                                         FullDiskCase{"AtASave", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesStoreTest, AStoreClosedOnAFullDiskKeepsItsLastSavedValues) {
    SaveCoinsAndKeys(File());
    const std::string report = Child::Run([&](Child& child) {
        LimitFileSize(0);
        LogCapture capture;
        auto store = PreferencesStore::Open(File());
        store->SetInt("Coins", 1);
        // Only Coins was changed, hence the "1" in the expected line. The file keeps 1000.
        store.reset();  // closing retries the save, and fails
        child.Check(capture.Count(LogLevel::Error, "1 unsaved changes, which are lost") == 1,
                    "closing says what is lost");
    });
    EXPECT_EQ(report, "");
    EXPECT_TRUE(BrokenFiles().empty());
    EXPECT_EQ(PreferencesStore::Open(File())->GetInt("Coins"), 1000);
}

// Makes `folder` read-only for this process alone: a bind mount of it remounted read-only in
// a private user and mount namespace (running as root, file modes alone do not stop writes).
std::string MakeReadOnly(const fs::path& folder) {
    // The ids are read before unshare: inside the new namespace they show as the overflow id until
    // the maps are written.
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    // The new user namespace grants the right to mount without being root. Linux refuses it to a
    // process with several threads, which a freshly forked child does not have.
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) {
        return std::string("unshare(CLONE_NEWUSER | CLONE_NEWNS): ") + std::strerror(errno);
    }
    const auto writeFile = [](const char* path, const std::string& text) {
        // Closed before the result is tested, because the text is only flushed then and the
        // kernel's refusal would otherwise go unseen.
        std::ofstream out(path);
        out << text;
        out.close();
        return bool(out);
    };
    // Without privileges the kernel accepts gid_map only after setgroups is denied, so the order
    // matters. A line such as "1000 1000 1" maps that single id to itself.
    if (!writeFile("/proc/self/setgroups", "deny") ||
        !writeFile("/proc/self/uid_map", fmt::format("{} {} 1", uid, uid)) ||
        !writeFile("/proc/self/gid_map", fmt::format("{} {} 1", gid, gid))) {
        return "cannot map the user into the namespace";
    }
    // The order matters here too: private propagation keeps the mounts from spreading outside, the
    // bind turns the folder into a mount of its own, and only then can it be remounted read-only,
    // since a plain bind ignores MS_RDONLY.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        return std::string("read-only bind mount: ") + std::strerror(errno);
    }
    return {};
}

// A writer killed after its save leaves the saved values in the log, not yet in the file.
void SaveAndDieWithTheLog(const fs::path& file) {
    pid_t child = fork();
    if (child == 0) {
        auto store = PreferencesStore::Open(file);
        store->SetInt("Coins", 1000);
        store->SetInt("Keys", 3);
        store->Save();
        // Dying here skips the store's destructor, whose close would move the log into the main
        // file.
        raise(SIGKILL);
    }
    waitpid(child, nullptr, 0);
}

struct ReadOnlyCase {
    const char* name;
    void (*save)(const fs::path&);
};

class ReadOnlyFolder : public PreferencesStoreTest,
                       public testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyFolder, IsPlayedOnAndNothingIsSaved) {
    GetParam().save(File());
    std::vector<std::pair<fs::path, std::string>> found;
    // Taken before the child runs and includes any log files, so the comparison at the end covers
    // them as well.
    for (const auto& entry : fs::directory_iterator(_folder.Path())) {
        found.emplace_back(entry.path(), BytesOf(entry.path()));
    }
    const std::string report = Child::Run([&](Child& child) {
        if (std::string refused = MakeReadOnly(_folder.Path()); !refused.empty()) {
            return child.Skip(refused);
        }
        // Proves that the mount took effect: on a read-only mount W_OK is refused even to root.
        child.Check(access(_folder.Path().c_str(), W_OK) != 0, "the folder is read-only");
        LogCapture capture;
        auto store = PreferencesStore::Open(File());
        child.Check(store->Health() == StoreHealth::ReadOnly, "the health says read-only");
        child.Check(store->File() == File(), "the store names its file");
        // In the WithItsLog case these values are in the log alone, so the store has to read it
        // although it can write nothing beside it.
        child.Check(store->GetInt("Coins") == 1000 && store->GetInt("Keys") == 3,
                    "the saved values are read");
        child.Check(capture.Count(LogLevel::Warning, "progress will not be saved") == 1,
                    "the log says progress will not be saved");
        child.Check(capture.Count(LogLevel::Error) == 0, "nothing is called damaged");
        store->SetInt("Coins", 1200);
        child.Check(store->GetInt("Coins") == 1200, "play goes on with its writes");
        child.Check(!store->Save(), "a save says nothing was saved");
    });
    // The skip is declared in the parent, as the child's own gtest state is lost. 6 is the length
    // of "skip: ".
    if (report.starts_with("skip: ")) GTEST_SKIP() << report.substr(6);
    EXPECT_EQ(report, "");
    EXPECT_TRUE(BrokenFiles().empty()) << "a read-only folder is not damage";
    for (const auto& [path, bytes] : found) {
        EXPECT_TRUE(BytesOf(path) == bytes) << "changed: " << path;
    }
    // The mount existed only in the child's namespace, so the folder is writable again here. The
    // child's 1200 must be gone.
    EXPECT_EQ(PreferencesStore::Open(File())->GetInt("Coins"), 1000);
}

INSTANTIATE_TEST_SUITE_P(Saves, ReadOnlyFolder,
                         testing::Values(ReadOnlyCase{"ClosedCleanly", SaveCoinsAndKeys},
                                         ReadOnlyCase{"WithItsLog", SaveAndDieWithTheLog}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesStoreTest, AnUnsavedWriteIsReadBackAndDeleteAllHidesEveryKey) {
    auto store = PreferencesStore::Open(File());
    store->SetInt("a", 1);
    store->SetString("b", "two");
    ASSERT_TRUE(store->Save());
    // The saved rows "a" and "b" are still in the file at this point, so the reads below must let
    // the unsaved DeleteAll hide them while showing the later write of "c".
    store->DeleteAll();
    store->SetFloat("c", 0.5f);
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetString("b", "gone"), "gone");
    EXPECT_FLOAT_EQ(store->GetFloat("c"), 0.5f);
    // A write and then a delete of one key, both unsaved: the later one wins, now and after
    // closing has stored the changes.
    store->SetInt("a", 4);
    store->DeleteKey("a");
    EXPECT_FALSE(store->HasKey("a"));
    store.reset();
    store = PreferencesStore::Open(File());
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_FLOAT_EQ(store->GetFloat("c"), 0.5f);
}

}  // namespace
