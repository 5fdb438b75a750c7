#include "content/simulation/batch_runner.h"

#include <fmt/format.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "content/simulation/level_run.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace Shadehold::Simulation {
namespace {

namespace fs = std::filesystem;

struct Worker {
    size_t run = 0;
    int pipe = -1;
    fs::path folder;
};

// A fresh folder under the system's temporary folder, holding a copy of `source`'s files.
fs::path MakeRunFolder(const fs::path& source, std::string& error) {
    // mkdtemp writes the final name over the X's, so it needs a buffer it can change.
    std::string pattern = (fs::temp_directory_path() / "shadehold-run-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        error = fmt::format("cannot make a temporary folder: {}", std::strerror(errno));
        return {};
    }
    const fs::path folder = pattern;
    std::error_code failed;
    // A missing source is no error and leaves the new folder empty. After a failed copy the folder
    // is still returned with `error` set, and the caller removes it.
    if (!source.empty() && fs::is_directory(source, failed)) {
        fs::copy(source, folder, fs::copy_options::recursive, failed);
        if (failed) error = fmt::format("cannot copy {}: {}", source.string(), failed.message());
    }
    return folder;
}

void WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        // A write may take only part of the text, so the loop goes on from `done`; one interrupted
        // by a signal is tried again.
        const ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        done += size_t(written);
    }
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // Zero is the end of the stream, which comes once all copies of the pipe's write end are
        // closed.
        if (got <= 0) break;
        text.append(buffer, size_t(got));
    }
    return text;
}

RunRecord FailedRecord(const RunSpec& spec, std::string error) {
    RunRecord record = RecordOf(spec);
    record.error = std::move(error);
    return record;
}

// Exit status of a child whose run leaked memory (sanitizer builds).
constexpr int LeakedStatus = 23;

[[noreturn]] void PlayInChild(const RunSpec& spec, const BatchSettings& settings,
                              const fs::path& folder, int out) {
    const RunRecord record = PlayLevelRun(spec, {.assets = settings.assets, .dataFolder = folder});
    // The newline marks the end of the record; the parent parses only what comes before it.
    WriteAll(out, ToJsonLine(record) + "\n");
    close(out);
    int status = 0;
#if defined(__SANITIZE_ADDRESS__)
    // _exit skips the sanitizer's leak check at exit: the run's own check takes its place.
    if (__lsan_do_recoverable_leak_check() != 0) status = LeakedStatus;
#endif
    // Leave without the parent's exit handlers and buffers (they belong to the parent).
    _exit(status);
}

// While a batch runs, the children's exits and the signals that stop the program (SIGTERM,
// SIGINT) wait blocked and are taken one at a time, so a stop is handled between runs, with
// no handler and nothing shared with one. The mask goes back as it was at the end.
class BatchSignals {
public:
    BatchSignals() {
        sigemptyset(&_waited);
        for (int signal : {SIGCHLD, SIGTERM, SIGINT}) sigaddset(&_waited, signal);
        pthread_sigmask(SIG_BLOCK, &_waited, &_previous);
    }
    ~BatchSignals() { pthread_sigmask(SIG_SETMASK, &_previous, nullptr); }
    BatchSignals(const BatchSignals&) = delete;
    BatchSignals& operator=(const BatchSignals&) = delete;

    // The next of the waited signals; 0 when none came within a second, -1 when waiting
    // fails.
    int Next() const {
        const timespec second{.tv_sec = 1, .tv_nsec = 0};
        for (;;) {
            const int signal = sigtimedwait(&_waited, nullptr, &second);
            if (signal > 0) return signal;
            if (errno == EAGAIN) return 0;
            if (errno != EINTR) return -1;
        }
    }
    // In a child: the mask as the program had it.
    void RestoreInChild() const { sigprocmask(SIG_SETMASK, &_previous, nullptr); }

private:
    sigset_t _waited{};
    sigset_t _previous{};
};

// The running children and their folders. Whatever ends the batch early (a stop signal, an
// exception) ends the children too and removes every folder.
class RunningRuns {
public:
    RunningRuns() = default;
    RunningRuns(const RunningRuns&) = delete;
    RunningRuns& operator=(const RunningRuns&) = delete;
    ~RunningRuns() { StopAll(); }

    size_t Count() const { return _workers.size(); }
    void Add(pid_t pid, Worker worker) { _workers[pid] = std::move(worker); }

    // Takes the workers whose process has ended, with their wait status.
    std::vector<std::pair<Worker, int>> TakeEnded() {
        std::vector<std::pair<Worker, int>> ended;
        for (auto each = _workers.begin(); each != _workers.end();) {
            int status = 0;
            const pid_t pid = waitpid(each->first, &status, WNOHANG);
            if (pid == each->first || (pid < 0 && errno == ECHILD)) {
                if (pid < 0) status = W_EXITCODE(1, 0);  // reaped elsewhere: no record
                ended.emplace_back(std::move(each->second), status);
                each = _workers.erase(each);
            } else {
                ++each;
            }
        }
        return ended;
    }

    void StopAll() {
        for (auto& [pid, worker] : _workers) kill(pid, SIGKILL);
        for (auto& [pid, worker] : _workers) {
            while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
            }
            close(worker.pipe);
            std::error_code ignored;
            fs::remove_all(worker.folder, ignored);
        }
        _workers.clear();
    }

private:
    std::map<pid_t, Worker> _workers;
};

}  // namespace

std::vector<RunRecord> RunBatch(const std::vector<RunSpec>& runs, const BatchSettings& settings) {
    std::vector<RunRecord> records(runs.size());
    const BatchSignals signals;
    RunningRuns running;
    size_t finished = 0;
    const size_t jobs = size_t(std::max(1, settings.jobs));
    const pid_t parent = getpid();

    bool wanted = true;  // false once onRecord ends the batch
    auto finish = [&](size_t run, RunRecord record) {
        record.build = settings.build;
        records[run] = std::move(record);
        if (settings.onRecord && !settings.onRecord(run, records[run])) wanted = false;
        if (settings.onProgress) settings.onProgress(++finished, runs.size());
    };
    auto collect = [&](Worker worker, int status) {
        const std::string text = ReadAll(worker.pipe);
        close(worker.pipe);
        std::error_code ignored;
        fs::remove_all(worker.folder, ignored);
        const RunSpec& spec = runs[worker.run];
        std::string error;
        std::optional<RunRecord> record;
        if (WIFSIGNALED(status)) {
            error = fmt::format("the run crashed (signal {})", WTERMSIG(status));
        } else if (WIFEXITED(status) && WEXITSTATUS(status) == LeakedStatus) {
            error = "the run leaked memory (see the sanitizer's report)";
        } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
            error = fmt::format("the run exited with status {}", WEXITSTATUS(status));
        } else {
            record = ParseRunRecord(text.substr(0, text.find('\n')), error);
        }
        finish(worker.run, record ? *record : FailedRecord(spec, error));
    };
    // Waits for a run to end, or for a stop: then the runs end, their folders go, and the
    // signal takes its ordinary course. False when the batch cannot go on.
    auto await = [&] {
        const int signal = signals.Next();
        if (signal == 0) {
            if (settings.onProgress) settings.onProgress(finished, runs.size());
            return true;
        }
        if (signal == SIGCHLD) {
            for (auto& [worker, status] : running.TakeEnded()) collect(std::move(worker), status);
            if (wanted) return true;
        }
        running.StopAll();
        if (signal > 0 && signal != SIGCHLD) {
            sigset_t stop;
            sigemptyset(&stop);
            sigaddset(&stop, signal);
            raise(signal);  // pending until unblocked here
            pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);
        }
        return false;
    };

    for (size_t i = 0; i < runs.size() && wanted; ++i) {
        while (running.Count() >= jobs) {
            if (!await()) return records;
        }
        std::string error;
        const fs::path folder = MakeRunFolder(settings.dataFolder, error);
        int ends[2];
        if (!error.empty() || folder.empty() || pipe(ends) != 0) {
            if (error.empty())
                error = fmt::format("cannot start the run: {}", std::strerror(errno));
            std::error_code ignored;
            if (!folder.empty()) fs::remove_all(folder, ignored);
            finish(i, FailedRecord(runs[i], error));
            continue;
        }
        std::fflush(nullptr);  // nothing buffered is written twice
        const pid_t pid = fork();
        if (pid == 0) {
            // The run ends with the program, even when the program is killed outright; a
            // program already gone before this line is seen by the new parent's id.
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) _exit(1);
            signals.RestoreInChild();
            close(ends[0]);
            PlayInChild(runs[i], settings, folder, ends[1]);
        }
        close(ends[1]);
        if (pid < 0) {
            close(ends[0]);
            std::error_code ignored;
            fs::remove_all(folder, ignored);
            finish(i, FailedRecord(runs[i], fmt::format("fork failed: {}", std::strerror(errno))));
            continue;
        }
        running.Add(pid, {i, ends[0], folder});
    }
    while (wanted && running.Count() > 0) {
        if (!await()) break;
    }
    running.StopAll();  // when the batch was ended early; nothing is left running otherwise
    return records;
}

std::function<void(size_t, size_t)> TerminalProgress(size_t total) {
    // An empty function means no progress display; RunBatch tests for it before calling.
    if (total < 2 || !isatty(STDERR_FILENO)) return {};
    return [](size_t done, size_t all) {
        constexpr size_t Width = 40;
        // Multiplies before dividing to keep the fraction: 3 of 8 fills 3 * 40 / 8 = 15 places. A
        // total of zero shows a full bar instead of dividing by zero.
        const size_t filled = all ? done * Width / all : Width;
        std::fprintf(stderr, "\r[%s%s] %zu/%zu runs", std::string(filled, '#').c_str(),
                     std::string(Width - filled, '.').c_str(), done, all);
        if (done == all) std::fputc('\n', stderr);
        std::fflush(stderr);
    };
}

}  // namespace Shadehold::Simulation
