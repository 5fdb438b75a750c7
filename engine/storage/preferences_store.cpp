#include "engine/storage/preferences_store.h"

#include <fmt/chrono.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace Engine {
namespace fs = std::filesystem;

namespace {

// Marks a file as ours ('SHpf'); a database without it is not a preferences store.
constexpr int ApplicationId = 0x53487066;
constexpr int SchemaVersion = 1;

// No declared type on `value`, so SQLite keeps each value's own storage class (integer,
// real, text) and a read can tell which type was stored.
constexpr const char* CreateSchema =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
    "PRAGMA application_id=1397256294;"
    "PRAGMA user_version=1;";
static_assert(ApplicationId == 1397256294);

struct Statement {
    sqlite3_stmt* handle = nullptr;
    Statement() = default;
    ~Statement() { sqlite3_finalize(handle); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

// Resets a cached statement when a use of it ends, however it ends.
class Use {
public:
    explicit Use(sqlite3_stmt* statement) : _statement(statement) {}
    ~Use() {
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    sqlite3_stmt* operator*() const { return _statement; }

private:
    sqlite3_stmt* _statement;
};

void BindKey(sqlite3_stmt* statement, std::string_view key) {
    sqlite3_bind_text(statement, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
}

const char* TypeName(int sqliteType) {
    switch (sqliteType) {
        case SQLITE_INTEGER:
            return "an int";
        case SQLITE_FLOAT:
            return "a float";
        case SQLITE_TEXT:
            return "a string";
        default:
            return "an unknown type";
    }
}

std::string Timestamp() {
    auto now =
        Runtime::HasCurrent() ? Runtime::Current().WallClock()() : std::chrono::system_clock::now();
    return fmt::format("{:%Y%m%d-%H%M%S}", fmt::gmtime(std::chrono::system_clock::to_time_t(now)));
}

// Why an open failed, and whether the file itself is at fault (and so may be moved aside).
struct OpenFailure {
    std::string reason;
    bool fileAtFault = true;
    bool readable = false;  // the file opened and passed its checks but refuses writes
};

struct ValueFree {
    void operator()(sqlite3_value* value) const { sqlite3_value_free(value); }
};
// The rows of a store, each value a copy with its own storage class.
using StoredRows = std::vector<std::pair<std::string, std::unique_ptr<sqlite3_value, ValueFree>>>;

}  // namespace

struct PreferencesStore::Database {
    sqlite3* handle = nullptr;
    Statement get, set, has, remove, removeAll;

    // close_v2 waits for the cached statements, which are finalised after this body.
    ~Database() { sqlite3_close_v2(handle); }
    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    std::string Error() const { return handle ? sqlite3_errmsg(handle) : "out of memory"; }

    bool Exec(const char* sql) {
        return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    // The first column of the first row of `sql` as text; empty optional on an error.
    std::optional<std::string> QueryText(const char* sql, int* errorCode = nullptr) {
        Statement statement;
        int rc = sqlite3_prepare_v2(handle, sql, -1, &statement.handle, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(statement.handle);
        if (errorCode) *errorCode = rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
        if (rc == SQLITE_DONE) return std::string();
        if (rc != SQLITE_ROW) return std::nullopt;
        const unsigned char* text = sqlite3_column_text(statement.handle, 0);
        return std::string(text ? reinterpret_cast<const char*>(text) : "");
    }

    bool Prepare(Statement& statement, const char* sql) {
        return sqlite3_prepare_v3(handle, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement.handle,
                                  nullptr) == SQLITE_OK;
    }

    bool PrepareAll() {
        return Prepare(get, "SELECT value FROM prefs WHERE key = ?1") &&
               Prepare(set, "INSERT OR REPLACE INTO prefs(key, value) VALUES (?1, ?2)") &&
               Prepare(has, "SELECT 1 FROM prefs WHERE key = ?1") &&
               Prepare(remove, "DELETE FROM prefs WHERE key = ?1") &&
               Prepare(removeAll, "DELETE FROM prefs");
    }

    static bool Busy(int code) {
        code &= 0xff;
        return code == SQLITE_BUSY || code == SQLITE_LOCKED;
    }

    // Opens `file` (":memory:" for none) and checks it is a sound store of ours, making the
    // schema in a new file.
    std::optional<OpenFailure> OpenChecked(const std::string& file) {
        int rc = sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
        if (rc != SQLITE_OK) return OpenFailure{Error(), !Busy(rc)};
        sqlite3_extended_result_codes(handle, 1);
        sqlite3_busy_timeout(handle, 2000);
        // Until the file has passed, closing must not fold its log into it: a file set aside
        // is kept byte for byte as it was found.
        sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

        // Everything is checked before anything is written, so a damaged file is moved aside
        // exactly as it was found.
        auto integrity = QueryText("PRAGMA integrity_check", &rc);
        if (!integrity) return OpenFailure{Error(), !Busy(rc)};
        if (*integrity != "ok") {
            std::string found = integrity->substr(0, 200);
            for (char& c : found) c = c == '\n' ? ' ' : c;
            return OpenFailure{"integrity check failed: " + found};
        }
        auto tables = QueryText("SELECT count(*) FROM sqlite_schema", &rc);
        if (!tables) return OpenFailure{Error(), !Busy(rc)};
        const bool fresh = *tables == "0";
        if (!fresh) {
            auto id = QueryText("PRAGMA application_id");
            auto version = QueryText("PRAGMA user_version");
            auto columns = QueryText(
                "SELECT group_concat(name, ',') FROM (SELECT name FROM pragma_table_info('prefs') "
                "ORDER BY cid)");
            if (!id || *id != std::to_string(ApplicationId)) {
                return OpenFailure{"not a preferences store"};
            }
            if (!version || *version != std::to_string(SchemaVersion) || !columns ||
                *columns != "key,value") {
                return OpenFailure{"unexpected schema"};
            }
        }

        // A file can read well and still refuse every write (a header from a newer format,
        // a read-only file); its values would be lost in silence, so it does not pass.
        if (sqlite3_db_readonly(handle, "main") != 0) {
            return OpenFailure{"it opens for reading only and refuses writes", true, !fresh};
        }

        auto mode = QueryText("PRAGMA journal_mode=WAL", &rc);
        if (!mode) return OpenFailure{Error(), !Busy(rc)};
        if (file != ":memory:" && *mode != "wal") {
            return OpenFailure{"the file cannot be switched to write-ahead logging", false};
        }
        if (!Exec("PRAGMA synchronous=FULL")) return OpenFailure{Error(), false};
        if (fresh) {
            if (!Exec("BEGIN IMMEDIATE")) return OpenFailure{Error(), false};
            if (!Exec(CreateSchema)) {
                std::string error = Error();
                Exec("ROLLBACK");
                return OpenFailure{error, false};
            }
            if (!Exec("COMMIT")) return OpenFailure{Error(), false};
        }
        if (!PrepareAll()) return OpenFailure{Error(), false};
        sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return std::nullopt;
    }

    // Writes `rows` in one transaction; false (logged) when the disk refused.
    bool WriteAll(const StoredRows& rows) {
        bool ok = Exec("BEGIN IMMEDIATE");
        for (const auto& [key, value] : rows) {
            if (!ok) break;
            Use use(set.handle);
            BindKey(*use, key);
            sqlite3_bind_value(*use, 2, value.get());
            ok = sqlite3_step(*use) == SQLITE_DONE;
        }
        if (ok) ok = Exec("COMMIT");
        if (!ok) {
            Log::Error("Preferences: cannot carry the values over: {}", Error());
            Exec("ROLLBACK");
        }
        return ok;
    }

    StoredRows ReadAll() {
        StoredRows rows;
        Statement all;
        if (sqlite3_prepare_v2(handle, "SELECT key, value FROM prefs ORDER BY key", -1, &all.handle,
                               nullptr) != SQLITE_OK)
            return rows;
        while (sqlite3_step(all.handle) == SQLITE_ROW) {
            const unsigned char* key = sqlite3_column_text(all.handle, 0);
            rows.emplace_back(std::string(key ? reinterpret_cast<const char*>(key) : "",
                                          size_t(sqlite3_column_bytes(all.handle, 0))),
                              std::unique_ptr<sqlite3_value, ValueFree>(
                                  sqlite3_value_dup(sqlite3_column_value(all.handle, 1))));
        }
        return rows;
    }
};

namespace {

// What lay beside a store before it was opened: opening makes a log and an index of its
// own, and may rebuild an index it found.
struct Companions {
    bool log = false;
    std::optional<std::string> index;  // the bytes of the index found

    static Companions Of(const fs::path& file) {
        Companions found;
        std::error_code error;
        found.log = fs::exists(file.string() + "-wal", error);
        const fs::path index = file.string() + "-shm";
        const auto size = fs::file_size(index, error);
        if (!error && size <= (std::uintmax_t(8) << 20)) {
            std::ifstream in(index, std::ios::binary);
            found.index.emplace(size_t(size), '\0');
            if (!in.read(found.index->data(), std::streamsize(size))) found.index.reset();
        }
        return found;
    }
};

// Moves a damaged store aside with its log and index, all as they were found; returns the
// new name, or empty.
fs::path MoveAside(const fs::path& file, const Companions& found) {
    std::string base = file.string() + ".broken-" + Timestamp();
    fs::path aside = base;
    std::error_code error;
    for (int n = 2; fs::exists(aside, error); ++n) aside = base + "-" + std::to_string(n);
    fs::rename(file, aside, error);
    if (error) return {};
    // A log left beside a new database would be replayed into it.
    const fs::path log = file.string() + "-wal";
    if (found.log) {
        fs::rename(log, aside.string() + "-wal", error);
    } else {
        fs::remove(log, error);
    }
    fs::remove(file.string() + "-shm", error);
    if (found.index) {
        std::ofstream(aside.string() + "-shm", std::ios::binary)
            .write(found.index->data(), std::streamsize(found.index->size()));
    }
    return aside;
}

}  // namespace

PreferencesStore::PreferencesStore(std::unique_ptr<Database> database, fs::path file)
    : _database(std::move(database)), _file(std::move(file)) {}

PreferencesStore::~PreferencesStore() {
    if (_inTransaction) Save();
}

std::unique_ptr<PreferencesStore> PreferencesStore::OpenInMemory() {
    auto database = std::make_unique<Database>();
    if (auto failure = database->OpenChecked(":memory:")) {
        // Only running out of memory gets here; nothing sensible can go on.
        Log::Error("Preferences: cannot make an in-memory store: {}", failure->reason);
        std::abort();
    }
    return std::unique_ptr<PreferencesStore>(new PreferencesStore(std::move(database), {}));
}

std::unique_ptr<PreferencesStore> PreferencesStore::OpenInFolder(const fs::path& folder) {
    return Open(folder / FileName);
}

std::unique_ptr<PreferencesStore> PreferencesStore::Open(const fs::path& file) {
    std::error_code error;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), error);
    if (error) {
        Log::Error("Preferences: cannot make the folder {}: {}; saved data will not persist",
                   file.parent_path().string(), error.message());
        return OpenInMemory();
    }
    // The values of a file that reads but refuses writes go on in the store that replaces it.
    StoredRows carried;
    const auto withCarried = [&](std::unique_ptr<PreferencesStore> store) {
        // Values that could not be carried are lost: the first Save() says so.
        if (!carried.empty() && !store->_database->WriteAll(carried)) store->_writeRefused = true;
        return store;
    };
    const Companions found = Companions::Of(file);
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto database = std::make_unique<Database>();
        auto failure = database->OpenChecked(file.string());
        if (!failure) {
            return withCarried(
                std::unique_ptr<PreferencesStore>(new PreferencesStore(std::move(database), file)));
        }
        if (failure->readable) carried = database->ReadAll();
        database.reset();  // the file must be closed before it can be moved
        if (!failure->fileAtFault || attempt > 0 || !fs::exists(file, error)) {
            Log::Error("Preferences: cannot use {}: {}; saved data will not persist", file.string(),
                       failure->reason);
            return withCarried(OpenInMemory());
        }
        fs::path aside = MoveAside(file, found);
        if (aside.empty()) {
            Log::Error(
                "Preferences: {} is damaged ({}) and cannot be moved aside; saved data "
                "will not persist",
                file.string(), failure->reason);
            return withCarried(OpenInMemory());
        }
        Log::Warning(
            "Preferences: {} could not be used ({}); moved it to {} and started a "
            "fresh store{}",
            file.string(), failure->reason, aside.string(),
            carried.empty() ? "" : fmt::format(" with its {} values", carried.size()));
    }
    return OpenInMemory();  // not reached: the second attempt returns
}

namespace {
// True when the key has a row; a failed read (not an absent key) is logged.
bool StepRead(sqlite3* database, sqlite3_stmt* statement, std::string_view key) {
    int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) {
        Log::Error("Preferences: cannot read \"{}\": {}", key, sqlite3_errmsg(database));
    }
    return false;
}
}  // namespace

int PreferencesStore::GetInt(std::string_view key, int defaultValue) const {
    Use get(_database->get.handle);
    BindKey(*get, key);
    if (!StepRead(_database->handle, *get, key)) return defaultValue;
    int type = sqlite3_column_type(*get, 0);
    sqlite3_int64 value = sqlite3_column_int64(*get, 0);
    if (type != SQLITE_INTEGER || value < INT32_MIN || value > INT32_MAX) {
        Log::Warning("Preferences: \"{}\" holds {}, not an int; reading the default {}", key,
                     type == SQLITE_INTEGER ? "an int out of range" : TypeName(type), defaultValue);
        return defaultValue;
    }
    return int(value);
}

float PreferencesStore::GetFloat(std::string_view key, float defaultValue) const {
    Use get(_database->get.handle);
    BindKey(*get, key);
    if (!StepRead(_database->handle, *get, key)) return defaultValue;
    int type = sqlite3_column_type(*get, 0);
    if (type != SQLITE_FLOAT) {
        Log::Warning("Preferences: \"{}\" holds {}, not a float; reading the default {}", key,
                     TypeName(type), defaultValue);
        return defaultValue;
    }
    return float(sqlite3_column_double(*get, 0));
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view defaultValue) const {
    Use get(_database->get.handle);
    BindKey(*get, key);
    if (!StepRead(_database->handle, *get, key)) return std::string(defaultValue);
    int type = sqlite3_column_type(*get, 0);
    if (type != SQLITE_TEXT) {
        Log::Warning("Preferences: \"{}\" holds {}, not a string; reading the default \"{}\"", key,
                     TypeName(type), defaultValue);
        return std::string(defaultValue);
    }
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(*get, 0));
    return std::string(text, size_t(sqlite3_column_bytes(*get, 0)));
}

bool PreferencesStore::HasKey(std::string_view key) const {
    Use has(_database->has.handle);
    BindKey(*has, key);
    return StepRead(_database->handle, *has, key);
}

void PreferencesStore::BeginWrite() {
    if (_inTransaction) return;
    if (_database->Exec("BEGIN IMMEDIATE")) {
        _inTransaction = true;
    } else {
        _writeRefused = true;
        Log::Error("Preferences: cannot start a write: {}", _database->Error());
    }
}

void PreferencesStore::WriteDone(bool ok) {
    if (ok) return;
    _writeRefused = true;
    // Some failures (a full disk, an I/O error) roll the whole open transaction back.
    _inTransaction = sqlite3_get_autocommit(_database->handle) == 0;
}

namespace {
bool StepWrite(sqlite3* database, sqlite3_stmt* statement, std::string_view what,
               std::string_view key) {
    if (sqlite3_step(statement) == SQLITE_DONE) return true;
    Log::Error("Preferences: cannot {} \"{}\": {}", what, key, sqlite3_errmsg(database));
    return false;
}
}  // namespace

void PreferencesStore::SetInt(std::string_view key, int value) {
    BeginWrite();
    Use set(_database->set.handle);
    BindKey(*set, key);
    sqlite3_bind_int64(*set, 2, value);
    WriteDone(StepWrite(_database->handle, *set, "store", key));
}

void PreferencesStore::SetFloat(std::string_view key, float value) {
    BeginWrite();
    Use set(_database->set.handle);
    BindKey(*set, key);
    sqlite3_bind_double(*set, 2, double(value));
    WriteDone(StepWrite(_database->handle, *set, "store", key));
}

void PreferencesStore::SetString(std::string_view key, std::string_view value) {
    BeginWrite();
    Use set(_database->set.handle);
    BindKey(*set, key);
    sqlite3_bind_text(*set, 2, value.data(), int(value.size()), SQLITE_TRANSIENT);
    WriteDone(StepWrite(_database->handle, *set, "store", key));
}

void PreferencesStore::DeleteKey(std::string_view key) {
    BeginWrite();
    Use remove(_database->remove.handle);
    BindKey(*remove, key);
    WriteDone(StepWrite(_database->handle, *remove, "delete", key));
}

void PreferencesStore::DeleteAll() {
    BeginWrite();
    Use removeAll(_database->removeAll.handle);
    WriteDone(StepWrite(_database->handle, *removeAll, "delete", "every key"));
}

bool PreferencesStore::Save() {
    // A write the disk refused is lost: this save reports it, once.
    const bool refused = std::exchange(_writeRefused, false);
    if (refused) {
        Log::Error("Preferences: {} refused a write since the last save",
                   _file.empty() ? std::string("the in-memory store") : _file.string());
    }
    if (!_inTransaction) return !refused;
    if (!_database->Exec("COMMIT")) {
        // The transaction stays open with its writes; a later Save() tries again.
        Log::Error("Preferences: cannot save {}: {}", _file.string(), _database->Error());
        _inTransaction = sqlite3_get_autocommit(_database->handle) == 0;
        return false;
    }
    _inTransaction = false;
    return !refused;
}

}  // namespace Engine
