/*
 * Keeps a batch's output file locked while it grows by one line per record, and works out which
 * runs are still to be played. Open takes the lock, cuts the file to the length to keep, and only
 * then reads the earlier records; Write appends through the same descriptor, and the destructor
 * closes it. RunsNotIn compares planned runs with finished records, such as those Open hands back.
 */
#include "content/simulation/record_output.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>
#include <tuple>

#include "content/simulation/record_files.h"

namespace Shadehold::Simulation {
namespace {

namespace fs = std::filesystem;

// Where the file's last whole line ends: a line cut short after it is a write the batch's
// end interrupted.
std::optional<uint64_t> WholeLinesLength(const fs::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = fmt::format("{}: cannot be read", file.string());
        return std::nullopt;
    }
    uint64_t length = 0;
    uint64_t position = 0;
    char buffer[65536];
    // A short last block fails the read but still leaves its bytes in gcount. For "ab\ncd" the
    // length is 3, and the two bytes after it are not counted.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        for (std::streamsize i = 0; i < in.gcount(); ++i) {
            if (buffer[i] == '\n') length = position + uint64_t(i) + 1;
        }
        position += uint64_t(in.gcount());
    }
    if (in.bad()) {
        error = fmt::format("{}: read error", file.string());
        return std::nullopt;
    }
    return length;
}

}  // namespace

std::unique_ptr<RecordOutput> RecordOutput::Open(const std::filesystem::path& file, bool resume,
                                                 const Provenance& build,
                                                 std::vector<RunRecord>& earlier,
                                                 std::string& error) {
    const std::string name = file.string();
    // No O_TRUNC here: the lock is not held yet, and emptying the file now would destroy the lines
    // of a batch still writing it.
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = fmt::format("{}: cannot be written: {}", name, std::strerror(errno));
        return nullptr;
    }
    // Owns the descriptor from here on, so every early return below closes it and with it drops
    // the lock.
    std::unique_ptr<RecordOutput> output(new RecordOutput(fd, name));
    // Two batches appending to one file would interleave their runs.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        error = fmt::format("{}: another batch is writing it", name);
        return nullptr;
    }
    std::optional<uint64_t> keep = uint64_t(0);
    if (resume) keep = WholeLinesLength(file, error);
    if (!keep) return nullptr;
    // Only a file has a length to set (the output may be a pipe or a device).
    struct stat status {};
    // Cutting comes before reading, so a half-written last line is gone when the records are
    // parsed. O_APPEND makes the next write start at the new end.
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ftruncate(fd, off_t(*keep)) != 0) {
        error = fmt::format("{}: cannot be written: {}", name, std::strerror(errno));
        return nullptr;
    }
    if (!resume) return output;
    RecordFiles read = ReadRecordFiles({name});
    if (!read.errors.empty()) {
        error = fmt::format("--resume: {} holds lines that are not run records, e.g. {}", name,
                            read.errors.front());
        return nullptr;
    }
    for (size_t i = 0; i < read.records.size(); ++i) {
        if (read.records[i].build != build) {
            error = fmt::format(
                "--resume: {}:{} is a run of another build or other assets (commit {}, assets "
                "{}) than this one (commit {}, assets {}); a new file keeps them apart",
                name, read.sources[i].line, read.records[i].build.commit,
                read.records[i].build.assetsDigest.substr(0, 12), build.commit,
                build.assetsDigest.substr(0, 12));
            return nullptr;
        }
    }
    // Set only on success; a refused file leaves `earlier` as it was.
    earlier = std::move(read.records);
    return output;
}

RecordOutput::~RecordOutput() {
    close(_fd);
}

bool RecordOutput::Write(const RunRecord& record, std::string& error) {
    const std::string line = ToJsonLine(record) + "\n";
    size_t done = 0;
    while (done < line.size()) {
        // write may take only part of the line, so the loop goes on from `done`; a signal that
        // comes before any byte was taken just repeats the call.
        const ssize_t written = write(_fd, line.data() + done, line.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            error = fmt::format("{}: cannot be written: {}", _name,
                                written < 0 ? std::strerror(errno) : "nothing was written");
            return false;
        }
        done += size_t(written);
    }
    return true;
}

std::vector<RunSpec> RunsNotIn(const std::vector<RunSpec>& runs,
                               const std::vector<RunRecord>& done) {
    std::set<std::tuple<std::string, std::string, uint64_t, double>> held;
    // These four values tell runs apart. A record with an error holds its run too, and skill is
    // compared exactly.
    for (const RunRecord& r : done) held.insert({r.levelId, r.mode, r.seed, r.skill});
    std::vector<RunSpec> left;
    for (const RunSpec& run : runs) {
        if (!held.count({run.levelId, std::string(ModeName(run.mode)), run.seed, run.skill})) {
            left.push_back(run);
        }
    }
    return left;
}

}  // namespace Shadehold::Simulation
