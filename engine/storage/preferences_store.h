#pragma once
// The player's preferences: a persistent key-value store of ints, floats and strings, kept in
// one SQLite file.
//
// Durability: every write is visible to the next read at once; Save() makes all writes so
// far durable in one transaction. A process killed before Save() leaves the file holding
// exactly the data of the last Save(), intact and openable. Closing the store (destruction)
// saves.
//
// Damage: a file that is not a database, fails SQLite's integrity check, or is not ours
// (another application's mark, another schema) is renamed aside as
// `<file>.broken-YYYYMMDD-HHMMSS` and a fresh store is started, with a warning naming both
// files. A file that reads but refuses writes for its own format (a header from a newer
// version) is set aside the same way, its values carried into the fresh store. What is set
// aside (the file, its `-wal` log and `-shm` index) is byte for byte what was found.
//
// A refusing disk is not damage, and never costs a saved value (see StoreHealth):
// - a file in a read-only folder (or itself read-only) is read without writing anything
//   beside it, and the game plays on its values; nothing will be saved;
// - a disk that refuses writes (full, or failing) at opening or at a save keeps the store:
//   the game plays on the values read, the unsaved writes stay here, and every later Save()
//   tries again.
// Main thread only; one store per file per process.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

enum class StoreHealth {
    Sound,     // writes reach the file at each Save() (or memory, for an in-memory store)
    ReadOnly,  // the file reads but cannot be written: played on, never saved
    DiskFull,  // the disk refused the last save or the opening: writes wait for the next Save()
};

class PreferencesStore {
public:
    // File name of the store inside the data folder.
    static constexpr std::string_view FileName = "prefs.sqlite";

    // Opens or creates the store in `file`, making missing parent folders. Never fails: when
    // no file can be used at all (an unwritable folder without a saved file, a file locked by
    // another process, a damaged file that cannot be moved aside) an error is logged and the
    // store lives in memory only (IsPersistent() is false).
    static std::unique_ptr<PreferencesStore> Open(const std::filesystem::path& file);
    // `folder`/prefs.sqlite.
    static std::unique_ptr<PreferencesStore> OpenInFolder(const std::filesystem::path& folder);
    // A store that is never written to disk (tests, fallback).
    static std::unique_ptr<PreferencesStore> OpenInMemory();

    ~PreferencesStore();
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    // The stored value, or `defaultValue` when the key is absent. A key that holds another
    // type reads as `defaultValue` with a warning.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    // Stores the value under `key`, replacing any value of any type.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Makes every write so far durable. False when it could not: the disk or another process
    // refused (logged; the writes are kept and the next Save() tries again), or the store is
    // read-only (said once, at opening).
    bool Save();
    bool HasUnsavedChanges() const { return _deleteAllPending || !_pending.empty(); }

    StoreHealth Health() const { return _health; }
    // The file read and written; empty for an in-memory store.
    const std::filesystem::path& File() const { return _file; }
    bool IsPersistent() const { return !_file.empty(); }

private:
    struct Database;
    struct OtherType {
        friend bool operator==(OtherType, OtherType) = default;
    };
    // A value as stored; OtherType for a storage class this store never writes (a blob).
    using Value = std::variant<OtherType, std::int64_t, double, std::string>;
    // Writes by key; an empty value deletes the key.
    using Changes = std::map<std::string, std::optional<Value>, std::less<>>;

    PreferencesStore(std::unique_ptr<Database> database, std::filesystem::path file,
                     StoreHealth health);
    static std::unique_ptr<PreferencesStore> OpenUnwritten(const std::filesystem::path& file,
                                                           StoreHealth health,
                                                           std::string_view why);
    std::optional<Value> Find(std::string_view key) const;
    void Write(std::string_view key, std::optional<Value> value);
    bool Reconnect();

    std::unique_ptr<Database> _database;
    std::filesystem::path _file;
    StoreHealth _health = StoreHealth::Sound;
    // The database holds a copy of the file's values, not the file: a save must reopen it.
    bool _detached = false;
    // Writes since the last save, by key (empty: deleted), over the database's rows.
    Changes _pending;
    bool _deleteAllPending = false;  // every row of the database is deleted under `_pending`
};

}  // namespace Engine
