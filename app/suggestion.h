#pragma once
// "Did you mean": the known command or option nearest to a mistyped word, when one is near
// enough to be what was meant.

#include <CLI/CLI.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Shadehold::App {

// Edits (insert, delete, replace, swap two neighbours) from `a` to `b`.
size_t EditDistance(std::string_view a, std::string_view b);

// The name in `known` fewest edits away from `typed` (the first of equals), if it is at most
// two edits and less than half its length away; an option's "=value" is not compared.
std::optional<std::string> NearestName(std::string_view typed,
                                       const std::vector<std::string>& known);

// What may follow on the command line of `app` as parsed so far: its subcommands' names and
// the long options of it and of the subcommands given.
std::vector<std::string> AcceptedNames(const CLI::App& app);

}  // namespace Shadehold::App
