#pragma once
// The command line of the balancing tools: `simulate` (level runs played by the autopilot, as
// a table, JSON Lines, a slice of a larger batch, a merge of earlier files, an HTML report)
// and `levels` (the catalogue). main adds them before parsing and runs them after:
//
//     Shadehold::Simulation::SimulateCommands simulate;
//     Shadehold::Simulation::AddSimulateCommands(app, simulate);
//     ... CLI11_PARSE(app, argc, argv);
//     if (auto code = Shadehold::Simulation::RunSimulateCommands(simulate, dataDir)) return *code;

#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace Shadehold::Simulation {

// The parsed options; filled in by CLI11.
struct SimulateCommands {
    CLI::App* simulate = nullptr;
    CLI::App* levels = nullptr;

    std::vector<std::string> levelIds;
    bool allLevels = false;
    std::string mode = "hide";
    uint64_t seed = 1;
    int runs = 1;
    std::vector<double> skills{1};
    int jobs = 0;  // 0: every core
    std::string dataDir;
    std::string assetsDir;
    bool json = false;
    std::string shard;
    std::vector<std::string> summarize;
    std::string report;

    bool levelsJson = false;
};

void AddSimulateCommands(CLI::App& app, SimulateCommands& commands);

// The exit code of the command that was given, or nothing when neither was. `mainDataDir` is
// the program's own --data-dir, used when the command has none.
std::optional<int> RunSimulateCommands(const SimulateCommands& commands,
                                       const std::string& mainDataDir);

}  // namespace Shadehold::Simulation
