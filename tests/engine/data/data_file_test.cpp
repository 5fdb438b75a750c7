/*
 * Checks that data files are replaced whole or not at all, and that oversized ones are refused. A
 * write goes to a side file with `.new` added to the name, and the target changes only once that
 * has succeeded. WriteDataFile returns a problem text, so an empty optional means success.
 */
#include "engine/data/data_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/engine/storage/temp_folder.h"

namespace Engine {
namespace {

// Binary mode gives the bytes as they are stored.
std::string Contents(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DataFile, AWriteReplacesTheFileWhole) {
    const TempFolder folder;
    // The folder `sub` does not exist yet, so the first write has to create it.
    const auto file = folder.Path() / "sub" / "state.json";
    EXPECT_FALSE(WriteDataFile(file, "{\"a\": 1}\n"));
    EXPECT_FALSE(WriteDataFile(file, "{}\n"));
    EXPECT_EQ(Contents(file), "{}\n");
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".new"));
    EXPECT_EQ(ReadDataFile(file).text, "{}\n");
}

// The side file is the full device: every write to it fails as on a full disk.
TEST(DataFile, AFullDiskKeepsTheOldFile) {
    const TempFolder folder;
    const auto file = folder.Path() / "state.json";
    std::ofstream(file) << "old";
    std::filesystem::create_symlink("/dev/full", file.string() + ".new");
    const std::optional<std::string> problem = WriteDataFile(file, "new");
    ASSERT_TRUE(problem);
    EXPECT_EQ(*problem, "cannot write " + file.string() + ".new: No space left on device");
    EXPECT_EQ(Contents(file), "old");
    // symlink_status looks at the link itself and not at the device it points to.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file.string() + ".new")));
}

TEST(DataFile, AnOversizedFileIsRefusedUnread) {
    const TempFolder folder;
    const auto file = folder.Path() / "big.json";
    std::ofstream(file) << "{}";
    // One byte over the limit: 4 * 1024 * 1024 + 1 = 4194305.
    std::filesystem::resize_file(file, MaxDataFileBytes + 1);
    EXPECT_EQ(ReadDataFile(file).problem, "larger than 4 MiB (4194305 bytes)");
}

}  // namespace
}  // namespace Engine
