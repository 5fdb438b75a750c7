// Any bytes as the preferences store file: it opens (or is set aside and a fresh store
// starts), reads and takes writes, never a crash. Run it with -close_fd_mask=3: every
// damaged input logs a warning.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/storage/preferences_store.h"

namespace fs = std::filesystem;

namespace {

fs::path Folder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "shadehold-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return fs::path(pattern);
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fs::path folder = Folder();
    const fs::path file = folder / Engine::PreferencesStore::FileName;
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    {
        auto store = Engine::PreferencesStore::Open(file);
        store->GetInt("Coins", 1);
        store->GetFloat("Score");
        store->GetString("player_name", "x");
        store->HasKey("Keys");
        store->SetInt("Coins", 7);
        store->SetString("player_name", "fuzz");
        store->Save();
        if (store->GetInt("Coins") != 7) std::abort();  // a write is seen by the next read
    }
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) fs::remove(entry, ignored);
    return 0;
}
