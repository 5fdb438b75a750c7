#pragma once
// Checks of command-line values where CLI11's own let something wrong through: a range that
// takes "nan" (it fails every comparison, so it is never out of range), an unsigned number
// that takes "-1" (it wraps to 2^64 - 1), a folder named in words a person says.

#include <CLI/CLI.hpp>

namespace Shadehold::Simulation {

// A number from `min` to `max`; nan and the infinities are refused as not in range.
CLI::Validator NumberInRange(double min, double max);
// A seed: a whole number from 0 to 2^64 - 1, written without a sign.
CLI::Validator SeedNumber();
// An existing folder ("no such folder ..." otherwise).
CLI::Validator ExistingFolder();

}  // namespace Shadehold::Simulation
