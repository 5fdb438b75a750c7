#pragma once
// Reads and checks level files. A load gives either a complete LevelPlan or one error that
// names the file, the line and column in it (of the faulty grid cell or JSON value) and what
// is wrong; nothing is half-loaded. The JSON is read by the checked parse of
// engine/data/json_text.h (a byte-order mark skipped; a second one, a NUL byte, nesting too
// deep, numbers out of range and keys given twice refused), and files over 4 MiB are refused
// unread.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "content/levels/level_plan.h"

namespace Shadehold::Content {

struct LevelLoadError {
    std::string file;
    int line = 0;      // 1-based; 0 when the fault has no place in the text (unreadable file)
    int column = 0;    // 1-based, in bytes
    std::string path;  // JSON pointer of the faulty value ("/tasks/2/duration"), may be empty
    std::string message;

    // "file:line:col: message", with " (at /path)" when a path is known.
    std::string ToString() const;
};

class LevelLoadResult {
public:
    LevelLoadResult(LevelPlan plan) : _value(std::move(plan)) {}
    LevelLoadResult(LevelLoadError error) : _value(std::move(error)) {}

    bool Ok() const { return std::holds_alternative<LevelPlan>(_value); }
    explicit operator bool() const { return Ok(); }
    // Only when Ok() / only when not.
    const LevelPlan& Plan() const& { return std::get<LevelPlan>(_value); }
    LevelPlan&& Plan() && { return std::get<LevelPlan>(std::move(_value)); }
    const LevelLoadError& Error() const { return std::get<LevelLoadError>(_value); }

private:
    std::variant<LevelPlan, LevelLoadError> _value;
};

// `fileName` is only used in messages and stored in the plan.
LevelLoadResult ParseLevelPlan(std::string_view text, std::string fileName);
LevelLoadResult LoadLevelPlan(const std::filesystem::path& path);

// Every *.json file of a folder, in file-name order, plus the checks across files: ids and
// (chapter, order) pairs unique. A file with an error is left out and its error listed.
struct LevelDirectory {
    std::vector<LevelPlan> plans;
    std::vector<LevelLoadError> errors;
};
LevelDirectory LoadLevelDirectory(const std::filesystem::path& folder);

// The folder of the shipped level files.
std::filesystem::path ShippedLevelsFolder();

}  // namespace Shadehold::Content
