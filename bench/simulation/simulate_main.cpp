// A stand-alone `simulate` / `levels` for checks and measurements, with the same commands the
// game's executable offers.

#include <CLI/CLI.hpp>

#include "content/simulation/simulate_cli.h"

int main(int argc, char** argv) {
    CLI::App app{"Shadehold's balancing tools"};
    app.require_subcommand(1);
    std::string dataDir;
    app.add_option("--data-dir", dataDir, "Folder of the saved data");
    Shadehold::Simulation::AddSimulateCommands(app, dataDir);
    CLI11_PARSE(app, argc, argv);
    return 0;
}
