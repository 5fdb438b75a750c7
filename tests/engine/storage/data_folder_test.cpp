/*
 * Runs ResolveDataFolder over a table of command line values and environments, with a lookup
 * backed by a map so that the real environment plays no part.
 */
#include "engine/storage/data_folder.h"

#include <gtest/gtest.h>

#include <map>

using namespace Engine;

namespace {

struct FolderCase {
    std::string commandLine;
    std::map<std::string, std::string> environment;
    std::string expected;
};

class DataFolderResolution : public testing::TestWithParam<FolderCase> {};

TEST_P(DataFolderResolution, PicksTheFirstSource) {
    const FolderCase& c = GetParam();
    // An absent name gives nullopt, while a name set to an empty value gives that value, so the
    // resolver can tell the two apart.
    auto lookup = [&](std::string_view name) -> std::optional<std::string> {
        auto found = c.environment.find(std::string(name));
        if (found == c.environment.end()) return std::nullopt;
        return found->second;
    };
    EXPECT_EQ(ResolveDataFolder(c.commandLine, lookup), std::filesystem::path(c.expected));
}

const std::map<std::string, std::string> everything = {
    {"SHADEHOLD_DATA_DIR", "/own"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}};

// The order is command line, SHADEHOLD_DATA_DIR, XDG_DATA_HOME, HOME, then a relative fallback.
// The first two are used as given, the others get a subfolder appended. A relative XDG_DATA_HOME
// is passed over in favour of HOME.
INSTANTIATE_TEST_SUITE_P(
    Sources, DataFolderResolution,
    testing::Values(
        FolderCase{"/cli", everything, "/cli"}, FolderCase{"", everything, "/own"},
        FolderCase{"", {{"SHADEHOLD_DATA_DIR", ""}, {"XDG_DATA_HOME", "/xdg"}}, "/xdg/shadehold"},
        FolderCase{"", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, "/xdg/shadehold"},
        FolderCase{"",
                   {{"XDG_DATA_HOME", "relative"}, {"HOME", "/home/p"}},
                   "/home/p/.local/share/shadehold"},
        FolderCase{"", {{"HOME", "/home/p"}}, "/home/p/.local/share/shadehold"},
        FolderCase{"", {}, "shadehold-data"}));

}  // namespace
