/*
 * Turns the lines of text files into records, file by file and line by line. ReadLine takes bytes
 * straight from the stream buffer and reports a line, an overlong line or the end; ReadRecordFiles
 * gives each non-blank line to ParseRunRecord and sorts the outcome into records or errors. A bad
 * line or a file that does not open does not end the reading, so errors can stand beside good
 * records.
 */
#include "content/simulation/record_files.h"

#include <fmt/format.h>

#include <fstream>
#include <limits>

namespace Shadehold::Simulation {
namespace {

enum class LineRead { Line, TooLong, End };

// The next line without its newline, holding at most `limit` bytes of it; the rest of a
// longer line is skipped.
LineRead ReadLine(std::istream& in, std::string& line, size_t limit) {
    line.clear();
    std::streambuf& buffer = *in.rdbuf();
    for (;;) {
        const int c = buffer.sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            // A last line without a newline still counts; the next call meets the end with nothing
            // gathered and returns End.
            return line.empty() ? LineRead::End : LineRead::Line;
        }
        if (c == '\n') return LineRead::Line;
        // Tested after the newline, so a line of exactly `limit` bytes still passes.
        if (line.size() == limit) {
            in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
            line.clear();
            return LineRead::TooLong;
        }
        line.push_back(char(c));
    }
}

}  // namespace

RecordFiles ReadRecordFiles(const std::vector<std::string>& files) {
    RecordFiles read;
    for (const std::string& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            read.errors.push_back(fmt::format("{}: cannot be read", file));
            continue;
        }
        std::string line;
        // Blank and refused lines count too, so the number matches the file.
        for (int number = 1;; ++number) {
            const LineRead got = ReadLine(in, line, MaximumRecordLineBytes);
            if (got == LineRead::End) break;
            if (got == LineRead::TooLong) {
                read.errors.push_back(fmt::format("{}:{}: the line is longer than {} bytes", file,
                                                  number, MaximumRecordLineBytes));
                continue;
            }
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            std::string error;
            if (std::optional<RunRecord> record = ParseRunRecord(line, error)) {
                read.records.push_back(std::move(*record));
                read.sources.push_back({file, number});
            } else {
                read.errors.push_back(
                    fmt::format("{}:{}: not a run record: {}", file, number, error));
            }
        }
        if (in.bad()) read.errors.push_back(fmt::format("{}: read error", file));
    }
    return read;
}

}  // namespace Shadehold::Simulation
