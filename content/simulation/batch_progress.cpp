/*
 * Turns counts of finished runs into progress output on stderr. On a terminal the work goes to
 * TerminalProgress; otherwise a ProgressLog decides when a line is due and ProgressLine words it
 * with an estimate of the time left.
 */
#include "content/simulation/batch_progress.h"

#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "content/simulation/batch_runner.h"

namespace Shadehold::Simulation {
namespace {

std::string Duration(long long seconds) {
    if (seconds >= 3600) return fmt::format("{}h{:02}m", seconds / 3600, seconds % 3600 / 60);
    if (seconds >= 60) return fmt::format("{}m{:02}s", seconds / 60, seconds % 60);
    return fmt::format("{}s", seconds);
}

}  // namespace

std::string ProgressLine(size_t done, size_t total, std::chrono::seconds elapsed) {
    std::string line = fmt::format("simulate: {}/{} runs done", done, total);
    // Tested before the subtraction below, which is unsigned and would wrap if done passed total.
    if (done >= total) return line;
    if (done == 0) return line + ", time left not known yet";
    // The runs so far at their mean pace: good enough for runs of a similar length.
    const double perRun = double(elapsed.count()) / double(done);
    // Adding 0.5 rounds to whole seconds: 30 of 120 runs in 60 s is 2 s each, so 90 left give
    // "3m00s".
    return line + fmt::format(", about {} left",
                              Duration((long long)(perRun * double(total - done) + 0.5)));
}

ProgressLog::ProgressLog(size_t total, Clock::time_point start, std::chrono::seconds interval)
    : _total(total), _start(start), _last(start), _interval(interval) {}

std::string ProgressLog::Tell(size_t done, Clock::time_point now) {
    const bool end = done >= _total;
    // The end skips the interval but is told once; _ended silences later calls.
    if (_ended || (!end && now - _last < _interval)) return {};
    _ended = end;
    _last = now;
    return ProgressLine(done, _total,
                        std::chrono::duration_cast<std::chrono::seconds>(now - _start));
}

std::function<void(size_t, size_t)> BatchProgress(size_t total) {
    if (total < 2) return {};
    if (isatty(STDERR_FILENO)) return TerminalProgress(total);
    // Shared, so copies of the callback keep one timer between them.
    auto log = std::make_shared<ProgressLog>(total, ProgressLog::Clock::now());
    return [log](size_t done, size_t) {
        const std::string line = log->Tell(done, ProgressLog::Clock::now());
        if (line.empty()) return;
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
    };
}

}  // namespace Shadehold::Simulation
