// The shadehold executable.

#include <CLI/CLI.hpp>
#include <cstdio>

int main(int argc, char** argv) {
    CLI::App app{"Shadehold: a first-person horror hide-and-seek game"};
    app.set_version_flag("--version", std::string("shadehold ") + SHADEHOLD_VERSION);
    CLI11_PARSE(app, argc, argv);
    std::printf("%s", app.help().c_str());
    return 0;
}
