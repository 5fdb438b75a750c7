/*
 * Suggests a correction for a mistyped command-line word. AcceptedNames lists what the parser
 * would have taken at that point; NearestName measures the word against such a list with
 * EditDistance and keeps the closest name within its limits. Nothing is kept between calls, but
 * AcceptedNames needs an app that has already parsed.
 */
#include "app/suggestion.h"

#include <algorithm>
#include <numeric>

namespace Shadehold::App {

size_t EditDistance(std::string_view a, std::string_view b) {
    // Three rows of the table: two back for a swap of neighbours.
    std::vector<size_t> before(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
    std::iota(previous.begin(), previous.end(), size_t(0));
    for (size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            const size_t replace = previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, replace});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                // Typing "no" for "on" costs before[0] + 1 = 1 here, where two replacements would
                // cost 2.
                current[j] = std::min(current[j], before[j - 2] + 1);
            }
        }
        // The two swaps move each row back one place and reuse the oldest as scratch, so the
        // finished row ends up in previous.
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return previous[b.size()];
}

std::optional<std::string> NearestName(std::string_view typed,
                                       const std::vector<std::string>& known) {
    typed = typed.substr(0, typed.find('='));
    std::optional<std::string> nearest;
    size_t nearestDistance = 0;
    for (const std::string& name : known) {
        const size_t distance = EditDistance(typed, name);
        // Two edits need a name of at least five characters: 2 * 2 is below 5 but not below 4.
        if (distance == 0 || distance > 2 || 2 * distance >= name.size()) continue;
        if (!nearest || distance < nearestDistance) {
            nearest = name;
            nearestDistance = distance;
        }
    }
    return nearest;
}

std::vector<std::string> AcceptedNames(const CLI::App& app) {
    std::vector<std::string> names;
    const auto addOptions = [&names](const CLI::App& command) {
        for (const CLI::Option* option : command.get_options()) {
            for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
        }
    };
    addOptions(app);
    const std::vector<CLI::App*> given = app.get_subcommands();
    for (const CLI::App* command : given) addOptions(*command);
    if (given.empty()) {
        // With a filter CLI11 searches all subcommands; without one it returns just those parsed.
        for (const CLI::App* command : app.get_subcommands([](const CLI::App*) { return true; })) {
            names.push_back(command->get_name());
        }
    }
    return names;
}

}  // namespace Shadehold::App
