/*
 * Reads small files whole and replaces them whole, handing file errors back as text. A read checks
 * the file's kind and size before it takes memory for the content. A write goes to a side file
 * first: WriteSynced fills and syncs it, and only then does WriteDataFile rename it over the
 * target, so a failure on the way leaves the old content in place.
 */
#include "engine/data/data_file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace Engine {

namespace fs = std::filesystem;

DataFileText ReadDataFile(const fs::path& file) {
    std::error_code error;
    if (!fs::is_regular_file(file, error)) {
        return {{}, fs::exists(file, error) ? "not a regular file" : "file not found"};
    }
    const std::uintmax_t size = fs::file_size(file, error);
    if (error) return {{}, "cannot be read: " + error.message()};
    if (size > MaxDataFileBytes) {
        return {{}, fmt::format("larger than {} MiB ({} bytes)", MaxDataFileBytes >> 20, size)};
    }
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open()) return {{}, fmt::format("cannot be read: {}", std::strerror(errno))};
    // One byte more than the size shows a file that changed while it was read.
    std::string text(size_t(size) + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    // Asking for one byte too many makes a normal read hit the end of the file, which sets the
    // fail bit, so only bad() marks an error here. For a 10-byte file 11 bytes are asked for and
    // gcount() is 10.
    if (in.bad()) return {{}, fmt::format("read error: {}", std::strerror(errno))};
    if (size_t(in.gcount()) > size) return {{}, "changed while it was read"};
    text.resize(size_t(in.gcount()));
    return {std::move(text), {}};
}

namespace {

// Writes all of `text` to a new `side` file and forces it to the disk; a short write, a full
// disk or a failed sync is an error, never silence.
std::optional<std::string> WriteSynced(const fs::path& side, std::string_view text) {
    const int fd = ::open(side.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fmt::format("cannot create {}: {}", side.string(), std::strerror(errno));
    std::optional<std::string> problem;
    size_t written = 0;
    while (!problem && written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        // A signal came before any byte was written, so the same part is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            problem = fmt::format("cannot write {}: {}", side.string(),
                                  n < 0 ? std::strerror(errno) : "nothing written");
        } else {
            written += size_t(n);
        }
    }
    if (!problem && ::fsync(fd) != 0) {
        problem = fmt::format("cannot flush {}: {}", side.string(), std::strerror(errno));
    }
    // The descriptor is closed after a failure too, and the first problem found is the one kept.
    if (::close(fd) != 0 && !problem) {
        problem = fmt::format("cannot close {}: {}", side.string(), std::strerror(errno));
    }
    return problem;
}

}  // namespace

std::optional<std::string> WriteDataFile(const fs::path& file, std::string_view text) {
    std::error_code error;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), error);
    // The side file sits in the target's own folder, so the rename stays on one file system and
    // swaps the file in one step.
    fs::path side = file;
    side += ".new";
    std::optional<std::string> problem = WriteSynced(side, text);
    if (!problem) {
        fs::rename(side, file, error);
        if (error) problem = fmt::format("cannot replace {}: {}", file.string(), error.message());
    }
    if (problem) fs::remove(side, error);
    return problem;
}

}  // namespace Engine
