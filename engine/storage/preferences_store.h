#pragma once
// The player's preferences: a persistent key-value store of ints, floats and strings, kept in
// one SQLite file.
//
// Durability: every write is visible to the next read at once; Save() makes all writes so
// far durable. Writes since the last Save() sit in an open transaction, so a process killed
// before Save() leaves the file holding exactly the data of the last Save(), intact and
// openable. Closing the store (destruction) saves.
//
// A file that cannot be opened or is damaged (not a database, failed integrity check, wrong
// schema) is renamed aside as `<file>.broken-YYYYMMDD-HHMMSS` and a fresh store is started,
// with a warning naming both files. A file that reads but refuses writes (a header from a
// newer format, a read-only file) is set aside the same way, its values carried into the
// fresh store. What is set aside (the file, its `-wal` log and `-shm` index) is byte for
// byte what was found. Main thread only; one store per file per process.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

class PreferencesStore {
public:
    // File name of the store inside the data folder.
    static constexpr std::string_view FileName = "prefs.sqlite";

    // Opens or creates the store in `file`, making missing parent folders. Never fails: when
    // no file can be used at all (an unwritable folder, a file locked by another process)
    // an error is logged and the store lives in memory only (IsPersistent() is false).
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

    // Makes every write so far durable. False (with an error logged) when the disk refused
    // this commit or any write since the last Save().
    bool Save();
    bool HasUnsavedChanges() const { return _inTransaction; }

    // The file in use; empty for an in-memory store.
    const std::filesystem::path& File() const { return _file; }
    bool IsPersistent() const { return !_file.empty(); }

private:
    struct Database;
    PreferencesStore(std::unique_ptr<Database> database, std::filesystem::path file);
    void BeginWrite();
    void WriteDone(bool ok);

    std::unique_ptr<Database> _database;
    std::filesystem::path _file;
    bool _inTransaction = false;
    bool _writeRefused = false;  // since the last Save()
};

}  // namespace Engine
