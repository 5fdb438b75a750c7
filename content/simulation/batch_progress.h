#pragma once
// How far a batch is, told on stderr: a bar redrawn in place on a terminal, and without one
// (a cluster job's log) a plain line at most every ten seconds:
//
//     simulate: 120/4000 runs done, about 1h02m left

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace Shadehold::Simulation {

// "simulate: D/T runs done, about X left" (or "... time left not known yet" before any run
// has finished).
std::string ProgressLine(size_t done, size_t total, std::chrono::seconds elapsed);

// Decides when the log line is due: the first call after `interval` since the last line (or
// the start), and the batch's end.
class ProgressLog {
public:
    using Clock = std::chrono::steady_clock;
    ProgressLog(size_t total, Clock::time_point start,
                std::chrono::seconds interval = std::chrono::seconds(10));
    // The line to print at `now`, or empty when none is due.
    std::string Tell(size_t done, Clock::time_point now);

private:
    size_t _total;
    Clock::time_point _start;
    Clock::time_point _last;
    std::chrono::seconds _interval;
    bool _ended = false;
};

// The batch's progress callback (BatchSettings::onProgress): the bar on a terminal, the log
// lines otherwise; nothing for a single run.
std::function<void(size_t, size_t)> BatchProgress(size_t total);

}  // namespace Shadehold::Simulation
