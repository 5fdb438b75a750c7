#pragma once
// The --out file of a batch: every record is appended as one whole line the moment its run
// finishes, so a job that is pre-empted or killed keeps every run it finished, and
// `--resume` plays only the runs the file does not hold yet.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/simulation/run_record.h"

namespace Shadehold::Simulation {

class RecordOutput {
public:
    // Opens `file` for a batch played by `build`: emptied, or, with `resume`, kept, its
    // records handed back in `earlier`. On resume a last line cut short (a kill in the middle
    // of writing it) is dropped; any other bad line, or a record of another build or other
    // assets, refuses the file. So does a file another batch holds open. Null with `error`.
    static std::unique_ptr<RecordOutput> Open(const std::filesystem::path& file, bool resume,
                                              const Provenance& build,
                                              std::vector<RunRecord>& earlier, std::string& error);
    ~RecordOutput();
    RecordOutput(const RecordOutput&) = delete;
    RecordOutput& operator=(const RecordOutput&) = delete;

    // Appends the record's line and hands it to the system before returning; false with
    // `error` when it could not be written whole (a full disk).
    bool Write(const RunRecord& record, std::string& error);

private:
    RecordOutput(int descriptor, std::string name) : _fd(descriptor), _name(std::move(name)) {}
    int _fd = -1;
    std::string _name;
};

// The runs of `runs` that no record in `done` is of, in their order.
std::vector<RunSpec> RunsNotIn(const std::vector<RunSpec>& runs,
                               const std::vector<RunRecord>& done);

}  // namespace Shadehold::Simulation
