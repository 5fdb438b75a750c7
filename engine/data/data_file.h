#pragma once
// Small data files read and written whole. A read is refused past a size no data file
// reaches; a write never leaves a half-written file in place of a good one.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Data files are small; a far larger one is a mistake, not something to read into memory.
inline constexpr std::uintmax_t MaxDataFileBytes = 4 << 20;

// The whole of a data file, or what kept it from being read: "file not found", "not a
// regular file", "cannot be read", "larger than 4 MiB (... bytes)", "read error: ...".
struct DataFileText {
    std::optional<std::string> text;
    std::string problem;  // set when `text` is not
};
DataFileText ReadDataFile(const std::filesystem::path& file);

// Replaces `file` with `text`: written to `<file>.new`, flushed to the disk and checked, then
// moved over the old one. On any failure (a full disk, a read-only folder) the old file is
// left as it was, the side file is removed, and the problem is returned.
std::optional<std::string> WriteDataFile(const std::filesystem::path& file, std::string_view text);

}  // namespace Engine
