#pragma once
// The command line of the balancing tools: `simulate` (level runs played by the autopilot, as
// a table, JSON Lines, a slice of a larger batch, a merge of earlier files, an HTML report)
// and `levels` (the catalogue). main adds them before parsing, and that is all:
//
//     Shadehold::Simulation::AddSimulateCommands(app, dataDir);
//     CLI11_PARSE(app, argc, argv);
//
// A given command runs at the end of the parse and ends it with its exit code (it throws
// CLI::RuntimeError(code), which CLI11_PARSE returns without printing anything).

#include <string>

namespace CLI {
class App;
}

namespace Shadehold::Simulation {

// `mainDataDir` is the program's own --data-dir: read when a command runs, used when the
// command has none of its own. It outlives the parse.
void AddSimulateCommands(CLI::App& app, const std::string& mainDataDir);

}  // namespace Shadehold::Simulation
