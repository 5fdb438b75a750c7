#include "engine/storage/preferences_store.h"

#include <fmt/chrono.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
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

std::string Timestamp() {
    auto now =
        Runtime::HasCurrent() ? Runtime::Current().WallClock()() : std::chrono::system_clock::now();
    return fmt::format("{:%Y%m%d-%H%M%S}", fmt::gmtime(std::chrono::system_clock::to_time_t(now)));
}

// What SQLite said when it refused, with the system's own reason under it.
struct Refusal {
    int code = SQLITE_OK;  // extended result code
    int systemError = 0;   // errno of the failed system call, when there was one
    std::string message;

    bool Busy() const {
        const int primary = code & 0xff;
        return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
    }
    // Whether the refusal came from a lack of room for `file` to grow. SQLite reports a full
    // disk as such only for some writes (others, and a write past the process's file-size
    // limit, come as I/O errors without the system's reason), so an I/O error counts when
    // the room left is less than a save may need.
    bool OutOfSpace(const fs::path& file) const {
        const int primary = code & 0xff;
        if (primary == SQLITE_FULL || systemError == ENOSPC || systemError == EFBIG ||
            systemError == EDQUOT)
            return true;
        return primary == SQLITE_IOERR && RoomLeft(file) < MinimumRoom;
    }
    // What the player's progress faces, as the log says it.
    std::string Consequence(const fs::path& file) const {
        if (OutOfSpace(file)) return "the disk is full: progress is kept until space is freed";
        return fmt::format("the disk refused a write ({}): progress is kept until it takes writes",
                           message);
    }

private:
    static constexpr std::uintmax_t MinimumRoom = std::uintmax_t(1) << 20;

    // Bytes that `file` and its log may still grow by: the free space of its disk, within the
    // process's file-size limit.
    static std::uintmax_t RoomLeft(const fs::path& file) {
        std::error_code error;
        const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
        std::uintmax_t room = fs::space(folder, error).available;
        if (error) room = UINTMAX_MAX;
        rlimit limit{};
        if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
            std::uintmax_t largest = 0;
            for (const char* suffix : {"", "-wal", "-shm"}) {
                const auto size = fs::file_size(file.string() + suffix, error);
                if (!error) largest = std::max<std::uintmax_t>(largest, size);
            }
            const std::uintmax_t allowed = limit.rlim_cur > largest ? limit.rlim_cur - largest : 0;
            room = std::min(room, allowed);
        }
        return room;
    }
};

// Why an open failed, and so what may be done with the file.
struct OpenFailure {
    enum class Kind {
        Damaged,        // not a sound store of ours: set aside
        RefusesWrites,  // reads well but its format refuses writes: set aside, values carried
        Busy,           // another process holds it
        Refused,        // the disk or the system refused: the file is left as it is
    };
    Kind kind;
    std::string reason;
    Refusal refusal;
};

// `file` as an SQLite URI path: every byte but the unreserved ones and '/' percent-encoded,
// so no character of a folder name can add a query parameter.
std::string UriPath(const fs::path& file) {
    std::string uri = "file:";
    for (unsigned char c : fs::absolute(file).string()) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                           c == '/';
        uri += plain ? std::string(1, char(c)) : fmt::format("%{:02X}", c);
    }
    return uri;
}

// Why this process may not write in the folder of `file`, where its log and index go; empty
// when it may, or when there is no saved file to keep. (A read-only file in a writable folder
// is set aside with its values carried over, so its progress goes on being saved.)
std::optional<std::string> WhyUnwritable(const fs::path& file) {
    std::error_code error;
    if (!fs::exists(file, error)) return std::nullopt;
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (access(folder.c_str(), W_OK) == 0) return std::nullopt;
    return fmt::format("{}: {}", folder.string(), std::generic_category().message(errno));
}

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
    Refusal LastRefusal() const {
        if (!handle) return {SQLITE_NOMEM, 0, "out of memory"};
        return {sqlite3_extended_errcode(handle), sqlite3_system_errno(handle), Error()};
    }

    bool Exec(const char* sql) {
        return sqlite3_exec(handle, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    // The first column of the first row of `sql` as text; empty optional on an error.
    std::optional<std::string> QueryText(const char* sql) {
        Statement statement;
        int rc = sqlite3_prepare_v2(handle, sql, -1, &statement.handle, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(statement.handle);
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

    // The last call's failure, judged by its code: only SQLite's own verdict on the bytes
    // makes a file damaged.
    OpenFailure Failed(std::string reason = {}) const {
        Refusal refusal = LastRefusal();
        const int primary = refusal.code & 0xff;
        OpenFailure::Kind kind = OpenFailure::Kind::Refused;
        if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
            kind = OpenFailure::Kind::Damaged;
        if (refusal.Busy()) kind = OpenFailure::Kind::Busy;
        if (reason.empty()) reason = refusal.message;
        return {kind, std::move(reason), std::move(refusal)};
    }

    bool Connect(const std::string& name, int flags) {
        if (sqlite3_open_v2(name.c_str(), &handle, flags, nullptr) != SQLITE_OK) return false;
        sqlite3_extended_result_codes(handle, 1);
        sqlite3_busy_timeout(handle, 2000);
        return true;
    }

    // Checks that the open file is a sound store of ours, reading only. `fresh`: it holds no
    // table at all (a new or empty file).
    std::optional<OpenFailure> CheckContents(bool& fresh) {
        auto integrity = QueryText("PRAGMA integrity_check");
        if (!integrity) return Failed();
        if (*integrity != "ok") {
            std::string found = integrity->substr(0, 200);
            for (char& c : found) c = c == '\n' ? ' ' : c;
            return OpenFailure{OpenFailure::Kind::Damaged, "integrity check failed: " + found, {}};
        }
        auto tables = QueryText("SELECT count(*) FROM sqlite_schema");
        if (!tables) return Failed();
        fresh = *tables == "0";
        if (fresh) return std::nullopt;
        auto id = QueryText("PRAGMA application_id");
        auto version = QueryText("PRAGMA user_version");
        auto columns = QueryText(
            "SELECT group_concat(name, ',') FROM (SELECT name FROM pragma_table_info('prefs') "
            "ORDER BY cid)");
        if (!id || !version || !columns) return Failed();
        if (*id != std::to_string(ApplicationId)) {
            return OpenFailure{OpenFailure::Kind::Damaged, "not a preferences store", {}};
        }
        if (*version != std::to_string(SchemaVersion) || *columns != "key,value") {
            return OpenFailure{OpenFailure::Kind::Damaged, "unexpected schema", {}};
        }
        return std::nullopt;
    }

    // Opens `file` (":memory:" for none) for reading and writing and checks it is a sound
    // store of ours, making the schema in a new file.
    std::optional<OpenFailure> OpenChecked(const std::string& file) {
        if (!Connect(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) return Failed();
        // Until the file has passed, closing must not fold its log into it: a file set aside
        // is kept byte for byte as it was found.
        sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

        // Everything is checked before anything is written, so a damaged file is moved aside
        // exactly as it was found.
        bool fresh = false;
        if (auto failure = CheckContents(fresh)) return failure;

        // A file can read well and still refuse every write (a header from a newer format);
        // its values would be lost in silence, so it does not pass.
        if (sqlite3_db_readonly(handle, "main") != 0) {
            return OpenFailure{
                fresh ? OpenFailure::Kind::Refused : OpenFailure::Kind::RefusesWrites,
                "it opens for reading only and refuses writes",
                {}};
        }

        auto mode = QueryText("PRAGMA journal_mode=WAL");
        if (!mode) return Failed();
        if (file != ":memory:" && *mode != "wal") {
            return OpenFailure{OpenFailure::Kind::Refused,
                               "the file cannot be switched to write-ahead logging",
                               {}};
        }
        if (!Exec("PRAGMA synchronous=FULL")) return Failed();
        if (fresh) {
            if (!Exec("BEGIN IMMEDIATE")) return Failed();
            if (!Exec(CreateSchema)) {
                OpenFailure failure = Failed();
                Exec("ROLLBACK");
                return failure;
            }
            if (!Exec("COMMIT")) return Failed();
        }
        if (!PrepareAll()) return Failed();
        sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return std::nullopt;
    }

    // The values of `file`, read without writing anything beside it: through its log when the
    // log and index can be read as they are, else the main file alone (SQLite's immutable
    // open). Empty optional, with `failure` set, when it cannot be read or is not a sound
    // store.
    static std::optional<Changes> ReadUnwritten(const fs::path& file, OpenFailure& failure) {
        for (const char* query : {"?mode=ro", "?immutable=1"}) {
            Database database;
            bool fresh = false;
            if (!database.Connect(UriPath(file) + query, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI)) {
                failure = database.Failed();
                continue;
            }
            if (auto found = database.CheckContents(fresh)) {
                failure = std::move(*found);
                if (failure.kind == OpenFailure::Kind::Damaged) return std::nullopt;
                continue;
            }
            if (fresh) return Changes();
            if (auto rows = database.ReadAll()) return rows;
            failure = database.Failed();
        }
        return std::nullopt;
    }

    std::optional<Changes> ReadAll() {
        Changes rows;
        Statement all;
        if (sqlite3_prepare_v2(handle, "SELECT key, value FROM prefs ORDER BY key", -1, &all.handle,
                               nullptr) != SQLITE_OK)
            return std::nullopt;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(all.handle)) == SQLITE_ROW) {
            const unsigned char* key = sqlite3_column_text(all.handle, 0);
            rows.insert_or_assign(std::string(key ? reinterpret_cast<const char*>(key) : "",
                                              size_t(sqlite3_column_bytes(all.handle, 0))),
                                  ValueOf(all.handle, 1));
        }
        if (rc != SQLITE_DONE) return std::nullopt;
        return rows;
    }

    static Value ValueOf(sqlite3_stmt* statement, int column) {
        switch (sqlite3_column_type(statement, column)) {
            case SQLITE_INTEGER:
                return std::int64_t(sqlite3_column_int64(statement, column));
            case SQLITE_FLOAT:
                return sqlite3_column_double(statement, column);
            case SQLITE_TEXT: {
                const char* text =
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
                return std::string(text ? text : "",
                                   size_t(sqlite3_column_bytes(statement, column)));
            }
            default:
                return OtherType{};
        }
    }

    static void BindValue(sqlite3_stmt* statement, int index, const Value& value) {
        if (auto* integer = std::get_if<std::int64_t>(&value)) {
            sqlite3_bind_int64(statement, index, *integer);
        } else if (auto* real = std::get_if<double>(&value)) {
            sqlite3_bind_double(statement, index, *real);
        } else if (auto* text = std::get_if<std::string>(&value)) {
            sqlite3_bind_text(statement, index, text->data(), int(text->size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_zeroblob(statement, index, 0);
        }
    }

    // Writes the unsaved changes in one transaction. On a refusal nothing is written and
    // `what` names the write that was refused.
    std::optional<Refusal> WriteChanges(const Changes& changes, bool deleteAll, std::string& what) {
        what = deleteAll ? "delete every key" : "save";
        if (!changes.empty() && !deleteAll)
            what = fmt::format("store \"{}\"", changes.begin()->first);
        bool ok = Exec("BEGIN IMMEDIATE");
        if (ok && deleteAll) {
            Use use(removeAll.handle);
            ok = sqlite3_step(*use) == SQLITE_DONE;
        }
        for (auto change = changes.begin(); ok && change != changes.end(); ++change) {
            const auto& [key, value] = *change;
            Use use((value ? set : remove).handle);
            BindKey(*use, key);
            if (value) BindValue(*use, 2, *value);
            what = fmt::format("{} \"{}\"", value ? "store" : "delete", key);
            ok = sqlite3_step(*use) == SQLITE_DONE;
        }
        if (ok && Exec("COMMIT")) return std::nullopt;
        Refusal refusal = LastRefusal();
        if (sqlite3_get_autocommit(handle) == 0) Exec("ROLLBACK");
        return refusal;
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

PreferencesStore::PreferencesStore(std::unique_ptr<Database> database, fs::path file,
                                   StoreHealth health)
    : _database(std::move(database)), _file(std::move(file)), _health(health) {}

PreferencesStore::~PreferencesStore() {
    if (!HasUnsavedChanges() || _health == StoreHealth::ReadOnly) return;
    if (!Save()) {
        Log::Error("Preferences: closing {} with {} unsaved changes, which are lost",
                   _file.empty() ? std::string("the in-memory store") : _file.string(),
                   _pending.size() + (_deleteAllPending ? 1 : 0));
    }
}

std::unique_ptr<PreferencesStore> PreferencesStore::OpenInMemory() {
    auto database = std::make_unique<Database>();
    if (auto failure = database->OpenChecked(":memory:")) {
        // Only running out of memory gets here; nothing sensible can go on.
        Log::Error("Preferences: cannot make an in-memory store: {}", failure->reason);
        std::abort();
    }
    return std::unique_ptr<PreferencesStore>(
        new PreferencesStore(std::move(database), {}, StoreHealth::Sound));
}

std::unique_ptr<PreferencesStore> PreferencesStore::OpenInFolder(const fs::path& folder) {
    return Open(folder / FileName);
}

std::unique_ptr<PreferencesStore> PreferencesStore::OpenUnwritten(const fs::path& file,
                                                                  StoreHealth health,
                                                                  std::string_view why) {
    OpenFailure failure{OpenFailure::Kind::Refused, "unknown", {}};
    auto rows = Database::ReadUnwritten(file, failure);
    if (!rows) {
        Log::Error("Preferences: cannot read {} ({}) and {}; saved data will not persist",
                   file.string(), failure.reason, why);
        return OpenInMemory();
    }
    auto store = OpenInMemory();
    store->_file = file;
    store->_health = health;
    store->_detached = true;
    std::string what;
    if (store->_database->WriteChanges(*rows, false, what)) {
        Log::Error("Preferences: cannot hold the values of {} in memory", file.string());
        std::abort();
    }
    Log::Warning("Preferences: {}: {}; playing on its {} saved values{}", file.string(), why,
                 rows->size(),
                 health == StoreHealth::ReadOnly ? "; progress will not be saved" : "");
    return store;
}

std::unique_ptr<PreferencesStore> PreferencesStore::Open(const fs::path& file) {
    std::error_code error;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), error);
    if (error) {
        Log::Error("Preferences: cannot make the folder {}: {}; saved data will not persist",
                   file.parent_path().string(), error.message());
        return OpenInMemory();
    }
    if (auto why = WhyUnwritable(file)) {
        return OpenUnwritten(file, StoreHealth::ReadOnly,
                             fmt::format("cannot be written ({})", *why));
    }
    // The values of a file that reads but refuses writes go on in the store that replaces it,
    // as its first unsaved changes.
    Changes carried;
    const auto withCarried = [&](std::unique_ptr<PreferencesStore> store) {
        store->_pending.merge(carried);
        if (store->HasUnsavedChanges()) store->Save();
        return store;
    };
    const Companions found = Companions::Of(file);
    for (int attempt = 0; attempt < 2; ++attempt) {
        auto database = std::make_unique<Database>();
        auto failure = database->OpenChecked(file.string());
        if (!failure) {
            return withCarried(std::unique_ptr<PreferencesStore>(
                new PreferencesStore(std::move(database), file, StoreHealth::Sound)));
        }
        if (failure->kind == OpenFailure::Kind::RefusesWrites) {
            if (auto rows = database->ReadAll()) carried = std::move(*rows);
        }
        database.reset();  // the file must be closed before it can be read again or moved
        // A disk that refuses is no fault of the file: it stays as it is, and its values are
        // played on until a save gets through.
        if (failure->kind == OpenFailure::Kind::Refused && attempt == 0 &&
            fs::exists(file, error)) {
            // Without an error code the refusal is the file system's nature (no write-ahead
            // log there), which no retry changes.
            if (failure->refusal.code == SQLITE_OK) {
                return OpenUnwritten(file, StoreHealth::ReadOnly, failure->reason);
            }
            return OpenUnwritten(file, StoreHealth::DiskFull, failure->refusal.Consequence(file));
        }
        const bool movable = failure->kind == OpenFailure::Kind::Damaged ||
                             failure->kind == OpenFailure::Kind::RefusesWrites;
        if (!movable || attempt > 0 || !fs::exists(file, error)) {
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
template <class Value>
const char* TypeName(const Value& value) {
    if (std::holds_alternative<std::int64_t>(value)) return "an int";
    if (std::holds_alternative<double>(value)) return "a float";
    if (std::holds_alternative<std::string>(value)) return "a string";
    return "an unknown type";
}
}  // namespace

std::optional<PreferencesStore::Value> PreferencesStore::Find(std::string_view key) const {
    if (auto pending = _pending.find(key); pending != _pending.end()) return pending->second;
    if (_deleteAllPending) return std::nullopt;
    Use get(_database->get.handle);
    BindKey(*get, key);
    const int rc = sqlite3_step(*get);
    if (rc == SQLITE_ROW) return Database::ValueOf(*get, 0);
    if (rc != SQLITE_DONE) {
        Log::Error("Preferences: cannot read \"{}\": {}", key, _database->Error());
    }
    return std::nullopt;
}

int PreferencesStore::GetInt(std::string_view key, int defaultValue) const {
    auto value = Find(key);
    if (!value) return defaultValue;
    const auto* integer = std::get_if<std::int64_t>(&*value);
    if (!integer || *integer < INT32_MIN || *integer > INT32_MAX) {
        Log::Warning("Preferences: \"{}\" holds {}, not an int; reading the default {}", key,
                     integer ? "an int out of range" : TypeName(*value), defaultValue);
        return defaultValue;
    }
    return int(*integer);
}

float PreferencesStore::GetFloat(std::string_view key, float defaultValue) const {
    auto value = Find(key);
    if (!value) return defaultValue;
    const auto* real = std::get_if<double>(&*value);
    if (!real) {
        Log::Warning("Preferences: \"{}\" holds {}, not a float; reading the default {}", key,
                     TypeName(*value), defaultValue);
        return defaultValue;
    }
    return float(*real);
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto value = Find(key);
    if (!value) return std::string(defaultValue);
    auto* text = std::get_if<std::string>(&*value);
    if (!text) {
        Log::Warning("Preferences: \"{}\" holds {}, not a string; reading the default \"{}\"", key,
                     TypeName(*value), defaultValue);
        return std::string(defaultValue);
    }
    return std::move(*text);
}

bool PreferencesStore::HasKey(std::string_view key) const {
    return Find(key).has_value();
}

void PreferencesStore::Write(std::string_view key, std::optional<Value> value) {
    if (auto pending = _pending.find(key); pending != _pending.end()) {
        pending->second = std::move(value);
    } else {
        _pending.emplace(std::string(key), std::move(value));
    }
}

void PreferencesStore::SetInt(std::string_view key, int value) {
    Write(key, std::int64_t(value));
}

void PreferencesStore::SetFloat(std::string_view key, float value) {
    Write(key, double(value));
}

void PreferencesStore::SetString(std::string_view key, std::string_view value) {
    Write(key, std::string(value));
}

void PreferencesStore::DeleteKey(std::string_view key) {
    Write(key, std::nullopt);
}

void PreferencesStore::DeleteAll() {
    _pending.clear();
    _deleteAllPending = true;
}

bool PreferencesStore::Reconnect() {
    auto database = std::make_unique<Database>();
    if (database->OpenChecked(_file.string())) return false;
    _database = std::move(database);
    _detached = false;
    return true;
}

bool PreferencesStore::Save() {
    if (!HasUnsavedChanges()) return true;
    if (_health == StoreHealth::ReadOnly) return false;
    // The file could not be opened for writing before; it may take writes now.
    if (_detached && !Reconnect()) return false;
    std::string refused;
    auto refusal = _database->WriteChanges(_pending, _deleteAllPending, refused);
    if (!refusal) {
        _pending.clear();
        _deleteAllPending = false;
        if (_health == StoreHealth::DiskFull) {
            Log::Info("Preferences: {} takes writes again; progress is saved", _file.string());
        }
        _health = StoreHealth::Sound;
        return true;
    }
    if (refusal->Busy() || _file.empty()) {
        Log::Error("Preferences: cannot {} in {}: {}; kept for the next save", refused,
                   _file.empty() ? std::string("the in-memory store") : _file.string(),
                   refusal->message);
        return false;
    }
    // Said once: every save point retries, and each would say it again.
    if (_health != StoreHealth::DiskFull) {
        Log::Warning("Preferences: cannot {} in {}: {}", refused, _file.string(),
                     refusal->Consequence(_file));
    }
    _health = StoreHealth::DiskFull;
    return false;
}

}  // namespace Engine
