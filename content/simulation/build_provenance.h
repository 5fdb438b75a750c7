#pragma once
// What a batch's records say about how they were made: this program's version, the commit it
// was built from, its compiler, and a digest of the assets folder it played. Two records
// whose provenance differs were not played by the same game and are not added up together.

#include <filesystem>
#include <optional>
#include <string>

#include "content/simulation/run_record.h"

namespace Shadehold::Simulation {

// "gcc 12.2.0", "clang 14.0.6": the compiler that built this program.
std::string CompilerName();

// SHA-256, in hex, over every regular file under `folder`: each file's path relative to the
// folder (with '/'), its size and its bytes, the files taken in the order of their paths.
// Empty with `error` set when a file cannot be read.
std::optional<std::string> AssetsDigest(const std::filesystem::path& folder, std::string& error);

// This program's provenance with the digest of `assets`; empty with `error` set when the
// assets cannot be read.
std::optional<Provenance> ThisBuild(const std::filesystem::path& assets, std::string& error);

}  // namespace Shadehold::Simulation
