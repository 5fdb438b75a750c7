// Writes seed store files into the folder given: a sound store, one whose header refuses
// writes, and a foreign database.

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/storage/preferences_store.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_store_seeds FOLDER\n");
        return 2;
    }
    const fs::path folder = argv[1];
    fs::create_directories(folder);
    const fs::path sound = folder / "sound.sqlite";
    {
        // The store is destroyed at the end of this block, so the file is no longer held open by
        // it when it is copied below.
        auto store = Engine::PreferencesStore::Open(sound);
        store->SetInt("Coins", 120);
        store->SetFloat("Score", 2.5f);
        store->SetString("player_name", "Mira");
    }
    const fs::path readOnly = folder / "refuses-writes.sqlite";
    fs::copy_file(sound, readOnly, fs::copy_options::overwrite_existing);
    // Both in and out are needed: out alone would empty the copy.
    std::fstream header(readOnly, std::ios::in | std::ios::out | std::ios::binary);
    // Offset 18 of an SQLite header holds the write version. SQLite knows 1 and 2, so 3 makes the
    // file read-only, while the read version after it stays as it was.
    header.seekp(18);
    header.put('\x03');
    header.close();

    sqlite3* db = nullptr;
    sqlite3_open((folder / "foreign.sqlite").string().c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE scores(name TEXT, points INTEGER)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}
