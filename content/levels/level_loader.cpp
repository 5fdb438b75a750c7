/*
 * Turns one level's JSON text into a LevelPlan, or into an error that names the file, position and
 * JSON pointer of the first problem found. Parsing runs in a fixed order, because later steps use
 * earlier ones: settings, tasks, grid rows, cells, prop settings, then the checks on walls and
 * reachability. The steps share a Reader, which checks values and throws a Fault on the first bad
 * one, and the plan they fill. The folder loader runs this on each .json file and collects plans
 * and errors side by side, so a bad file does not stop the others.
 */
#include "content/levels/level_loader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <tuple>
#include <unordered_map>

#include "engine/data/data_file.h"
#include "engine/data/json_text.h"
#include "engine/storage/assets_folder.h"
#include "game/game_data/identified_so.h"

namespace Shadehold::Content {

using Engine::JsonPathAppend;
using Engine::TextPosition;
using nlohmann::json;

std::string LevelLoadError::ToString() const {
    std::string text = line > 0 ? fmt::format("{}:{}:{}: {}", file, line, column, message)
                                : fmt::format("{}: {}", file, message);
    if (!path.empty()) text += fmt::format(" (at {})", path);
    return text;
}

namespace {

// Bounds both the "tasks" array and the digits a grid can use. Raising it needs a new way to write
// task cells, since ReadCells gets the task index from a single digit.
constexpr int MaxTasks = 10;  // task cells are the digits 0-9
constexpr float MaxTaskDuration = 120;
constexpr float MaxCellSize = 10;
constexpr float MaxWallHeight = 20;
// CheckBoundary wants a ring of cells around every cell that is not outer wall or void, so 3 is
// the shortest side that leaves a cell inside.
constexpr int MinGridSide = 3;
// Also keeps the cell count small: at most 200 * 200 = 40000 cells, far within the int arithmetic
// used for cell indices.
constexpr int MaxGridSide = 200;

// Thrown inside the loader only; ParseLevelPlan turns it into the error value.
struct Fault {
    // Becomes the return value of ParseLevelPlan unchanged, so it must be complete when thrown.
    LevelLoadError error;
};

// What a grid character means, which is finer than the CellKind kept in the plan: spawns, exit,
// tasks, coins and props all stand on cells stored as Floor, and their places are recorded
// separately.
enum class Cell { Void, OuterWall, InnerWall, Floor, Survivor, Hunter, Exit, Task, Coin, Prop };

// `prop` has a meaning just when `cell` is Prop; for the other cells it keeps its default and is
// not read.
struct Legend {
    Cell cell;
    PropKind prop = PropKind::Lamp;
};

// Maps one grid character to its meaning, or to nothing when the character is unknown, which
// ReadCells reports at that cell. The prop letters here must agree with PropEntries, whose letters
// appear in error messages.
std::optional<Legend> ReadLegend(char c) {
    switch (c) {
        case ' ':
            return Legend{Cell::Void};
        case '#':
            return Legend{Cell::OuterWall};
        case '+':
            return Legend{Cell::InnerWall};
        case '.':
            return Legend{Cell::Floor};
        case 'S':
            return Legend{Cell::Survivor};
        case 'H':
            return Legend{Cell::Hunter};
        case 'E':
            return Legend{Cell::Exit};
        case 'c':
            return Legend{Cell::Coin};
        case 'l':
            return Legend{Cell::Prop, PropKind::Lamp};
        case 'b':
            return Legend{Cell::Prop, PropKind::BlinkingLamp};
        case 'g':
            return Legend{Cell::Prop, PropKind::Egg};
        case 'p':
            return Legend{Cell::Prop, PropKind::Pumpkin};
        case 't':
            return Legend{Cell::Prop, PropKind::Screen};
        case 'w':
            return Legend{Cell::Prop, PropKind::WallHand};
        default:
            // Accepts any digit without saying which; ReadCells works out the index from the
            // character and checks it against the number of listed tasks.
            if (c >= '0' && c <= '9') return Legend{Cell::Task};
            return std::nullopt;
    }
}

// Shows a character so that a message stays readable: 'x' in quotes, but a control or non-ASCII
// byte in hex. Rows are read byte by byte, so a two-byte UTF-8 letter such as one starting with
// 0xc3 is reported as "byte 0xc3".
std::string Printable(char c) {
    // Without the cast, a byte of 0x80 or more would be negative where char is signed, and would
    // print as a negative hex number.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f) return fmt::format("'{}'", c);
    return fmt::format("byte 0x{:02x}", byte);
}

// Typed, checked access to the parsed document. Each read takes the value together with its JSON
// pointer, since the value alone does not know its place in the text; a wrong pointer gives a
// wrong error position. Reads return just on success, so callers use the results without testing
// them.
class Reader {
public:
    // Keeps references to the parsed value and its text index, so the ParsedJson must outlive the
    // Reader.
    Reader(const Engine::ParsedJson& parsed, std::string file)
        : _index(*parsed.index), _file(std::move(file)), _root(parsed.value) {}

    // Fails at the value the pointer names. Being noreturn matters: callers go on to dereference
    // or convert what they have just checked, with no else branch.
    [[noreturn]] void FailAt(const std::string& pointer, std::string message) const {
        const TextPosition at = _index.PositionOf(pointer);
        throw Fault{{_file, at.line, at.column, pointer, std::move(message)}};
    }
    // Fails at one character inside a grid row. A JSON pointer can name no more than the whole
    // row, so the path stays empty and the line and column carry the place.
    [[noreturn]] void FailAtCell(GridCell cell, std::string message) const {
        const TextPosition at = CellPosition(cell);
        throw Fault{{_file, at.line, at.column, "", std::move(message)}};
    }
    TextPosition CellPosition(GridCell cell) const {
        // Rows hold no escapes (checked), so cell k sits k + 1 bytes after the opening quote.
        const size_t offset = _index.OffsetOf(fmt::format("/grid/{}", cell.row));
        // The 1 skips the opening quote: column 0 is at offset + 1 and column 4 at offset + 5.
        // This holds because rows are indexed by byte, just as the text is.
        return _index.PositionAt(offset + 1 + size_t(cell.column));
    }
    // The place of an earlier cell, put in the text of messages about duplicates and cut-off
    // cells, whose own position is that of the later or unreachable cell.
    std::string Where(GridCell cell) const {
        const TextPosition at = CellPosition(cell);
        return fmt::format("{}:{}", at.line, at.column);
    }

    // A missing key has no place in the text, so the error points at the object that should hold
    // it. The returned reference points into the parsed document.
    const json& Member(const json& object, const std::string& pointer, const char* key) const {
        auto found = object.find(key);
        if (found == object.end()) FailAt(pointer, fmt::format("missing \"{}\"", key));
        return *found;
    }
    std::string String(const json& value, const std::string& pointer) const {
        if (!value.is_string() || value.get_ref<const std::string&>().empty())
            FailAt(pointer, "must be a non-empty string");
        return value.get<std::string>();
    }
    // Reads a whole number in [min, max], both ends allowed. A number written as 1.0 is a float to
    // the JSON library and is refused, even though its value is whole.
    int Integer(const json& value, const std::string& pointer, int min, int max) const {
        if (!value.is_number_integer()) FailAt(pointer, "must be a whole number");
        // Above the signed range the library keeps a number unsigned only; it fits no int.
        const bool huge =
            value.is_number_unsigned() &&
            value.get<unsigned long long>() > unsigned(std::numeric_limits<int>::max());
        // For a huge number 0 is just a placeholder that avoids the conversion. It may itself lie
        // in the range, so the next test has to look at `huge` as well: 3000000000 is refused by
        // that flag, not by its value.
        const long long number = huge ? 0 : value.get<long long>();
        if (huge || number < min || number > max)
            FailAt(pointer, fmt::format("must be from {} to {} (got {})", min, max, value.dump()));
        return int(number);
    }
    // A finite number in (min, max] when `exclusiveMin`, else [min, max], checked as the
    // float it is kept as (1e-50 is kept as 0).
    float Number(const json& value, const std::string& pointer, float min, float max,
                 bool exclusiveMin, const char* what) const {
        if (!value.is_number()) FailAt(pointer, fmt::format("{} must be a number", what));
        const std::optional<float> number = Engine::JsonToFloat(value);
        // The comparisons are negated so that a NaN, for which every comparison is false, counts
        // as too low. A missing float does too, and must be tested first because the rest
        // dereferences it.
        const bool low = !number || (exclusiveMin ? !(*number > min) : !(*number >= min));
        if (low || *number > max) {
            FailAt(pointer,
                   fmt::format("{} must be {} {} and at most {} (got {})", what,
                               exclusiveMin ? "above" : "at least", min, max, value.dump()));
        }
        return *number;
    }
    Engine::Color Colour(const json& value, const std::string& pointer) const {
        if (!value.is_array() || value.size() < 3 || value.size() > 4)
            FailAt(pointer, "a colour is an array of 3 or 4 numbers from 0 to 1");
        // Alpha starts at 1, so a colour of three numbers is opaque: [0.2, 0.3, 0.4] gives (0.2,
        // 0.3, 0.4, 1).
        float channel[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < value.size(); ++i) {
            channel[i] =
                Number(value[i], JsonPathAppend(pointer, i), 0, 1, false, "a colour channel");
        }
        return {channel[0], channel[1], channel[2], channel[3]};
    }
    // Refuses keys outside the list, so that a misspelt optional key is an error instead of being
    // silently ignored. A new setting has to be added to the caller's list as well as read.
    void OnlyKeys(const json& object, const std::string& pointer,
                  std::initializer_list<const char*> keys) const {
        for (auto member = object.begin(); member != object.end(); ++member) {
            const std::string& key = member.key();
            const bool known =
                std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
            if (!known) {
                // The key is printed as a JSON string with non-ASCII characters escaped, so quotes
                // or control characters in it cannot garble the message.
                FailAt(JsonPathAppend(pointer, key),
                       fmt::format("unknown key {}", json(key).dump(-1, ' ', true)));
            }
        }
    }

    bool Flag(const json& value, const std::string& pointer) const {
        if (!value.is_boolean()) FailAt(pointer, "must be true or false");
        return value.get<bool>();
    }
    // [min, max] of seconds within [0, `most`], min not above max.
    std::pair<float, float> Span(const json& value, const std::string& pointer, float most) const {
        if (!value.is_array() || value.size() != 2)
            FailAt(pointer, "a range is an array of two numbers [min, max]");
        const float low = Number(value[0], pointer + "/0", 0, most, false, "the range's min");
        const float high = Number(value[1], pointer + "/1", 0, most, false, "the range's max");
        // Equal ends are allowed: [2, 2] is a fixed time of 2 seconds.
        if (low > high) FailAt(pointer, "the range's min is above its max");
        return {low, high};
    }

    // Tells whether the string is written without escapes, which CellPosition needs to turn a
    // column into a byte offset.
    bool IsPlainString(const std::string& pointer) const { return _index.IsPlainString(pointer); }
    const json& Root() const { return _root; }

private:
    const Engine::JsonTextIndex& _index;
    std::string _file;
    const json& _root;
};

// Reads everything except tasks, props and grid, whose keys it still has to list as known. The
// root is checked to be an object first, because the member lookups after it depend on that.
void ReadSettings(const Reader& in, LevelPlan& plan) {
    const json& root = in.Root();
    if (!root.is_object()) in.FailAt("", "a level file holds one JSON object");
    in.OnlyKeys(root, "",
                {"id", "name", "chapter", "order", "cellSize", "wallHeight", "lighting", "tasks",
                 "props", "grid"});
    plan.id = in.String(in.Member(root, "", "id"), "/id");
    if (!plan.id.empty() && !Base::IsValidAssetId(plan.id))
        in.FailAt("/id", "an id uses only a-z, 0-9, '_' and '-'");
    plan.displayName = in.String(in.Member(root, "", "name"), "/name");
    // Chapter and order together form the level's slot, which LoadLevelDirectory requires to be
    // unique in the folder.
    plan.chapter = in.Integer(in.Member(root, "", "chapter"), "/chapter", 0, 99);
    plan.order = in.Integer(in.Member(root, "", "order"), "/order", 0, 99);
    // Zero is excluded, and the check is made after conversion to float, so a tiny value that
    // rounds to 0 is refused too.
    plan.cellSize = in.Number(in.Member(root, "", "cellSize"), "/cellSize", 0, MaxCellSize, true,
                              "the cell size (metres)");
    plan.wallHeight = in.Number(in.Member(root, "", "wallHeight"), "/wallHeight", 0, MaxWallHeight,
                                true, "the wall height (metres)");

    // The whole block is optional, and so is each key in it: whatever is left out keeps the
    // default that LevelLighting starts with.
    if (auto found = root.find("lighting"); found != root.end()) {
        const json& light = *found;
        if (!light.is_object()) in.FailAt("/lighting", "must be an object");
        in.OnlyKeys(
            light, "/lighting",
            {"ambient", "lampColor", "lampIntensity", "lampRange", "fogColor", "fogDensity"});
        LevelLighting& out = plan.lighting;
        if (light.contains("ambient"))
            out.ambient = in.Colour(light["ambient"], "/lighting/ambient");
        if (light.contains("lampColor"))
            out.lampColor = in.Colour(light["lampColor"], "/lighting/lampColor");
        if (light.contains("lampIntensity")) {
            // An intensity of 0 is allowed, whereas the lamp range below must be above 0.
            out.lampIntensity = in.Number(light["lampIntensity"], "/lighting/lampIntensity", 0, 10,
                                          false, "the lamp intensity");
        }
        if (light.contains("lampRange")) {
            out.lampRange = in.Number(light["lampRange"], "/lighting/lampRange", 0, 100, true,
                                      "the lamp range (metres)");
        }
        if (light.contains("fogColor"))
            out.fogColor = in.Colour(light["fogColor"], "/lighting/fogColor");
        if (light.contains("fogDensity")) {
            out.fogDensity = in.Number(light["fogDensity"], "/lighting/fogDensity", 0, 1, false,
                                       "the fog density");
        }
    }
}

struct PropEntry {
    const char* name;
    PropKind kind;
    char cell;
};
// Ties the kind names used in "props" to prop kinds and grid letters. The names must match the
// branches of ReadPropSettings, and the letters those of ReadLegend. "coin" is not listed, because
// coins are kept apart from props in the plan and have no PropKind.
constexpr PropEntry PropEntries[] = {
    {"lamp", PropKind::Lamp, 'l'},     {"blinkingLamp", PropKind::BlinkingLamp, 'b'},
    {"egg", PropKind::Egg, 'g'},       {"pumpkin", PropKind::Pumpkin, 'p'},
    {"screen", PropKind::Screen, 't'}, {"wallHand", PropKind::WallHand, 'w'},
};
constexpr int MaxScreenFrames = 32;

// Reads the settings of one kind into the level's single LevelPropSettings, so they hold for the
// kind as a whole and not for one cell. Each kind allows its own keys, with "kind" always among
// them, and a setting that is left out keeps its default.
void ReadPropSettings(const Reader& in, const json& entry, const std::string& pointer,
                      const std::string& kind, LevelPropSettings& out) {
    const auto has = [&](const char* key) { return entry.contains(key); };
    const auto at = [&](const char* key) { return pointer + "/" + key; };
    if (kind == "blinkingLamp") {
        in.OnlyKeys(entry, pointer, {"kind", "interval"});
        if (has("interval"))
            std::tie(out.blinkIntervalMin, out.blinkIntervalMax) =
                in.Span(entry["interval"], at("interval"), 60);
    } else if (kind == "egg") {
        in.OnlyKeys(entry, pointer, {"kind", "health", "damage", "force", "onTaskComplete"});
        if (has("health")) out.eggHealth = in.Integer(entry["health"], at("health"), 1, 100);
        if (has("damage")) out.eggDamage = in.Integer(entry["damage"], at("damage"), 1, 100);
        if (has("force"))
            out.eggForce = in.Number(entry["force"], at("force"), 0, 50, true, "the burst force");
        if (has("onTaskComplete"))
            out.eggOnTaskComplete = in.Flag(entry["onTaskComplete"], at("onTaskComplete"));
    } else if (kind == "pumpkin") {
        in.OnlyKeys(entry, pointer, {"kind", "onTaskComplete"});
        if (has("onTaskComplete"))
            out.pumpkinOnTaskComplete = in.Flag(entry["onTaskComplete"], at("onTaskComplete"));
    } else if (kind == "screen") {
        in.OnlyKeys(entry, pointer, {"kind", "frames", "frameRate", "onTaskComplete"});
        if (has("frames")) {
            const json& frames = entry["frames"];
            if (!frames.is_array() || frames.empty() || frames.size() > size_t(MaxScreenFrames))
                in.FailAt(at("frames"), fmt::format("must be an array of 1 to {} texture names",
                                                    MaxScreenFrames));
            // A given list replaces the default frames; without the clear, the new names would be
            // appended to them.
            out.screenFrames.clear();
            for (size_t i = 0; i < frames.size(); ++i)
                out.screenFrames.push_back(in.String(frames[i], JsonPathAppend(at("frames"), i)));
        }
        if (has("frameRate")) {
            // Despite its key, the value is checked as seconds per frame: above 0 and at most 10.
            out.screenFrameRate = in.Number(entry["frameRate"], at("frameRate"), 0, 10, true,
                                            "the frame time (seconds)");
        }
        if (has("onTaskComplete"))
            out.screenOnTaskComplete = in.Flag(entry["onTaskComplete"], at("onTaskComplete"));
    } else if (kind == "wallHand") {
        in.OnlyKeys(entry, pointer, {"kind", "delay"});
        if (has("delay"))
            std::tie(out.wallHandDelayMin, out.wallHandDelayMax) =
                in.Span(entry["delay"], at("delay"), 60);
    } else if (kind == "coin") {
        in.OnlyKeys(entry, pointer, {"kind", "count", "turnSeconds"});
        if (has("count")) out.coinCount = in.Integer(entry["count"], at("count"), 1, 1000);
        if (has("turnSeconds")) {
            out.coinTurnSeconds = in.Number(entry["turnSeconds"], at("turnSeconds"), 0, 60, true,
                                            "the time of one turn (seconds)");
        }
    } else {
        // Reached by a known kind without settings, which is "lamp" today. A new kind in
        // PropEntries without a branch here would have every setting refused as an unknown key.
        in.OnlyKeys(entry, pointer, {"kind"});
    }
}

// After the grid: a listed kind must have cells to act on.
void ReadProps(const Reader& in, LevelPlan& plan) {
    // Props are optional: with no "props" key, the cells in the grid keep the default settings.
    const json& root = in.Root();
    auto found = root.find("props");
    if (found == root.end()) return;
    const json& props = *found;
    if (!props.is_array()) in.FailAt("/props", "must be an array of prop settings");
    std::set<std::string> seen;
    for (size_t i = 0; i < props.size(); ++i) {
        const std::string pointer = fmt::format("/props/{}", i);
        const json& entry = props[i];
        if (!entry.is_object()) in.FailAt(pointer, "a prop setting is an object with a \"kind\"");
        const std::string kind = in.String(in.Member(entry, pointer, "kind"), pointer + "/kind");
        const bool coin = kind == "coin";
        // For "coin" this search finds nothing, and `known` is the end of the table. The code
        // below therefore tests `coin` before it dereferences `known`.
        const auto known = std::find_if(std::begin(PropEntries), std::end(PropEntries),
                                        [&](const PropEntry& e) { return kind == e.name; });
        if (!coin && known == std::end(PropEntries)) {
            in.FailAt(pointer + "/kind",
                      fmt::format("unknown prop kind \"{}\" (lamp, blinkingLamp, egg, pumpkin, "
                                  "screen, wallHand or coin)",
                                  kind));
        }
        // One entry per kind, since a second one would write over the settings of the first.
        if (!seen.insert(kind).second)
            in.FailAt(pointer + "/kind", fmt::format("prop kind \"{}\" is listed twice", kind));
        // Needs the coins and props that ReadCells collected. Run before it, every entry would
        // look as if the grid had no cell for it.
        const bool inGrid =
            coin ? !plan.coins.empty()
                 : std::any_of(plan.props.begin(), plan.props.end(),
                               [&](const LevelProp& p) { return p.kind == known->kind; });
        if (!inGrid) {
            in.FailAt(pointer + "/kind",
                      fmt::format("settings for \"{}\" but the grid has no '{}' cell", kind,
                                  coin ? 'c' : known->cell));
        }
        ReadPropSettings(in, entry, pointer, kind, plan.propSettings);
    }
}

// Fills names and durations; the cells follow in CheckMarkers. The position in the array is the
// digit that marks the task in the grid, so reordering the list moves the names to other cells.
void ReadTasks(const Reader& in, LevelPlan& plan) {
    const json& tasks = in.Member(in.Root(), "", "tasks");
    if (!tasks.is_array() || tasks.empty() || tasks.size() > size_t(MaxTasks))
        in.FailAt("/tasks", fmt::format("must be an array of 1 to {} tasks", MaxTasks));
    for (size_t i = 0; i < tasks.size(); ++i) {
        const std::string pointer = fmt::format("/tasks/{}", i);
        const json& task = tasks[i];
        if (!task.is_object()) in.FailAt(pointer, "a task is an object with a name and a duration");
        in.OnlyKeys(task, pointer, {"name", "duration"});
        LevelTask& out = plan.tasks.emplace_back();
        out.name = in.String(in.Member(task, pointer, "name"), pointer + "/name");
        out.duration = in.Number(in.Member(task, pointer, "duration"), pointer + "/duration", 0,
                                 MaxTaskDuration, true, "the duration (seconds)");
    }
}

// Places found while scanning the grid, held here until CheckMarkers has made sure that the
// required ones exist. The optionals tell "not seen yet" from a real cell, which is also how
// ReadCells notices a duplicate.
struct Markers {
    std::vector<GridCell> survivors;
    std::optional<GridCell> hunter;
    std::optional<GridCell> exit;
    std::vector<std::optional<GridCell>> tasks;  // by digit
};

// Returns the rows as equally long strings of at least MinGridSide bytes, which lets ReadCells
// index them without further checks. Sizes are in bytes, so a non-ASCII character counts as more
// than one cell.
std::vector<std::string> ReadRows(const Reader& in) {
    const json& grid = in.Member(in.Root(), "", "grid");
    if (!grid.is_array() || grid.size() < size_t(MinGridSide) || grid.size() > size_t(MaxGridSide))
        in.FailAt("/grid", fmt::format("must be an array of {} to {} row strings", MinGridSide,
                                       MaxGridSide));
    std::vector<std::string> rows;
    for (size_t r = 0; r < grid.size(); ++r) {
        const std::string pointer = fmt::format("/grid/{}", r);
        if (!grid[r].is_string()) in.FailAt(pointer, "a grid row must be a string");
        if (!in.IsPlainString(pointer))
            in.FailAt(pointer, "a grid row must not hold escape sequences");
        rows.push_back(grid[r].get<std::string>());
        const size_t width = rows.back().size();
        if (width < size_t(MinGridSide) || width > size_t(MaxGridSide)) {
            in.FailAt(pointer, fmt::format("a grid row must have {} to {} cells (got {})",
                                           MinGridSide, MaxGridSide, width));
        }
        // The first row is compared with itself and passes, so it sets the width for the rest. The
        // message counts rows from 1, while the JSON pointer counts from 0.
        if (width != rows.front().size()) {
            in.FailAt(pointer, fmt::format("row {} has {} cells but the first row has {}; all "
                                           "rows must be equally long",
                                           r + 1, width, rows.front().size()));
        }
    }
    return rows;
}

// Walks the grid row by row from the top left, so survivors, coins and props are listed in reading
// order. Tasks must already be read, as their number decides which digits are valid.
Markers ReadCells(const Reader& in, const std::vector<std::string>& rows, LevelPlan& plan) {
    plan.rows = int(rows.size());
    plan.columns = int(rows.front().size());
    // Cells start as Floor, and just voids and walls change that. A spawn, exit, task, coin or
    // prop therefore stays walkable for the flood fill.
    plan.cells.assign(size_t(plan.rows * plan.columns), CellKind::Floor);
    Markers markers;
    markers.tasks.resize(plan.tasks.size());
    for (int r = 0; r < plan.rows; ++r) {
        for (int c = 0; c < plan.columns; ++c) {
            const GridCell cell{c, r};
            const char ch = rows[size_t(r)][size_t(c)];
            const auto legend = ReadLegend(ch);
            if (!legend) {
                in.FailAtCell(cell, fmt::format("unknown cell character {}; see "
                                                "assets/levels/README.md for the legend",
                                                Printable(ch)));
            }
            // Cells are stored row after row: with 10 columns, row 2 column 3 is index 2 * 10 + 3
            // = 23. FloodFill and CheckMarkers use the same formula.
            CellKind& kind = plan.cells[size_t(r * plan.columns + c)];
            switch (legend->cell) {
                case Cell::Void:
                    kind = CellKind::Void;
                    break;
                case Cell::OuterWall:
                    kind = CellKind::OuterWall;
                    break;
                case Cell::InnerWall:
                    kind = CellKind::InnerWall;
                    break;
                case Cell::Floor:
                    break;
                case Cell::Survivor:
                    markers.survivors.push_back(cell);
                    break;
                case Cell::Hunter:
                    if (markers.hunter) {
                        in.FailAtCell(cell, fmt::format("a second hunter spawn 'H' (the first "
                                                        "is at {})",
                                                        in.Where(*markers.hunter)));
                    }
                    markers.hunter = cell;
                    break;
                case Cell::Exit:
                    if (markers.exit) {
                        in.FailAtCell(cell, fmt::format("a second exit 'E' (the first is at {})",
                                                        in.Where(*markers.exit)));
                    }
                    markers.exit = cell;
                    break;
                case Cell::Task: {
                    // '0' gives 0 and '7' gives 7. With three tasks listed, '0' to '2' are valid
                    // and '3' fails the next test, which also guards the indexing of
                    // markers.tasks.
                    const size_t digit = size_t(ch - '0');
                    if (digit >= markers.tasks.size()) {
                        in.FailAtCell(cell,
                                      fmt::format("task cell '{}' has no entry in \"tasks\" "
                                                  "({} tasks are listed, cells '0' to '{}')",
                                                  ch, plan.tasks.size(), plan.tasks.size() - 1));
                    }
                    if (markers.tasks[digit]) {
                        in.FailAtCell(cell, fmt::format("a second task cell '{}' (the first is at "
                                                        "{})",
                                                        ch, in.Where(*markers.tasks[digit])));
                    }
                    markers.tasks[digit] = cell;
                    break;
                }
                case Cell::Coin:
                    plan.coins.push_back(cell);
                    break;
                case Cell::Prop:
                    plan.props.push_back({legend->prop, cell});
                    break;
            }
        }
    }
    return markers;
}

// Looks at the cell kind alone, so props and coins do not block the way.
bool Walkable(const LevelPlan& plan, GridCell cell) {
    return plan.At(cell) == CellKind::Floor;
}

// Makes sure that each cell which is neither void nor outer wall has all eight neighbours inside
// the grid and not void. It must pass before CheckMarkers, whose neighbour lookups rely on a floor
// cell never lying on the grid's edge.
void CheckBoundary(const Reader& in, const LevelPlan& plan) {
    for (int r = 0; r < plan.rows; ++r) {
        for (int c = 0; c < plan.columns; ++c) {
            const CellKind kind = plan.At(c, r);
            if (kind == CellKind::Void || kind == CellKind::OuterWall) continue;
            // Diagonals count, so corners must be walled too: if the cell at row 1, column 1 is
            // floor, a space at row 0, column 0 is an error although no side is open. The pass
            // with both offsets 0 looks at the cell itself and finds nothing wrong.
            for (int dr = -1; dr <= 1; ++dr) {
                for (int dc = -1; dc <= 1; ++dc) {
                    const bool outside =
                        c + dc < 0 || r + dr < 0 || c + dc >= plan.columns || r + dr >= plan.rows;
                    if (!outside && plan.At(c + dc, r + dr) != CellKind::Void) continue;
                    in.FailAtCell({c, r}, kind == CellKind::InnerWall
                                              ? "an inner wall '+' on the level's edge; the edge "
                                                "must be outer wall '#'"
                                              : "the outer wall is not closed: this cell touches "
                                                "the outside");
                }
            }
        }
    }
}

// Checks the four sides but not the diagonals, so a wall that touches just a corner does not
// count. The cell must be inside the closed boundary, as its neighbours are looked up without a
// range check here.
bool NextToWall(const LevelPlan& plan, GridCell cell) {
    const GridCell around[] = {{cell.column, cell.row - 1},
                               {cell.column + 1, cell.row},
                               {cell.column, cell.row + 1},
                               {cell.column - 1, cell.row}};
    return std::any_of(std::begin(around), std::end(around),
                       [&](GridCell n) { return plan.IsWall(n); });
}

// Cells reachable from `start` over walkable cells, stepping to the four side neighbours.
std::vector<bool> FloodFill(const LevelPlan& plan, GridCell start) {
    // One flag per cell, in the same row-by-row order as plan.cells.
    std::vector<bool> seen(plan.cells.size(), false);
    std::vector<GridCell> open{start};
    // The start is marked without a test, so it has to be a walkable cell; the survivor spawn
    // passed in always is.
    seen[size_t(start.row * plan.columns + start.column)] = true;
    while (!open.empty()) {
        const GridCell cell = open.back();
        open.pop_back();
        const GridCell around[] = {{cell.column, cell.row - 1},
                                   {cell.column + 1, cell.row},
                                   {cell.column, cell.row + 1},
                                   {cell.column - 1, cell.row}};
        for (GridCell n : around) {
            if (!Walkable(plan, n)) continue;
            // An element of vector<bool> is a temporary proxy, which auto& could not bind to;
            // writing through it sets the bit in `seen`.
            auto&& mark = seen[size_t(n.row * plan.columns + n.column)];
            if (mark) continue;
            // Marked when pushed, not when popped, so a cell enters the list at most once and the
            // loop ends.
            mark = true;
            open.push_back(n);
        }
    }
    return seen;
}

// Moves the markers into the plan once the required ones are known to exist, then checks their
// surroundings and that they can be reached. The optionals are dereferenced just after their own
// tests, so those tests have to stay in front.
void CheckMarkers(const Reader& in, Markers& markers, LevelPlan& plan) {
    if (!markers.hunter) in.FailAt("/grid", "no hunter spawn 'H' in the grid");
    if (markers.survivors.size() < 2) {
        in.FailAt("/grid", fmt::format("fewer than two survivor spawns 'S' in the grid (found {})",
                                       markers.survivors.size()));
    }
    if (!markers.exit) in.FailAt("/grid", "no exit 'E' in the grid");
    for (size_t i = 0; i < markers.tasks.size(); ++i) {
        if (!markers.tasks[i]) {
            // The task is what lacks a cell, so the error points at its entry in "tasks" and not
            // at the grid.
            in.FailAt(fmt::format("/tasks/{}", i),
                      fmt::format("task {} (\"{}\") has no cell '{}' in the grid", i,
                                  plan.tasks[i].name, i));
        }
        plan.tasks[i].cell = *markers.tasks[i];
    }
    plan.survivorSpawns = markers.survivors;
    plan.hunterSpawn = *markers.hunter;
    plan.exit = *markers.exit;

    if (!NextToWall(plan, plan.exit))
        in.FailAtCell(plan.exit, "the exit 'E' must be next to a wall (its elevator sits in it)");
    for (const LevelProp& prop : plan.props) {
        if (prop.kind == PropKind::WallHand && !NextToWall(plan, prop.cell))
            in.FailAtCell(prop.cell, "a wall hand 'w' must be next to a wall");
    }

    // One fill is enough: steps work in both directions, so cells reached from the first survivor
    // spawn can also reach one another.
    const GridCell from = plan.survivorSpawns.front();
    const std::vector<bool> reach = FloodFill(plan, from);
    const auto reached = [&](GridCell cell) {
        return reach[size_t(cell.row * plan.columns + cell.column)];
    };
    const std::string origin = fmt::format("the survivor spawn at {}", in.Where(from));
    for (GridCell spawn : plan.survivorSpawns) {
        if (!reached(spawn))
            in.FailAtCell(spawn, fmt::format("this survivor spawn is cut off from {}", origin));
    }
    if (!reached(plan.hunterSpawn))
        in.FailAtCell(plan.hunterSpawn, fmt::format("the hunter spawn is cut off from {}", origin));
    for (size_t i = 0; i < plan.tasks.size(); ++i) {
        if (!reached(plan.tasks[i].cell)) {
            in.FailAtCell(plan.tasks[i].cell,
                          fmt::format("task point '{}' (\"{}\") cannot be reached from {}", i,
                                      plan.tasks[i].name, origin));
        }
    }
    if (!reached(plan.exit))
        in.FailAtCell(plan.exit, fmt::format("the exit cannot be reached from {}", origin));
}

}  // namespace

// Returns either a complete plan or one error, never a half-filled plan. The text must stay alive
// during the call alone as far as the error is concerned, since the error holds its own strings.
LevelLoadResult ParseLevelPlan(std::string_view text, std::string fileName) {
    auto parsed = Engine::ParseJsonText(text);
    if (const auto* fault = std::get_if<Engine::JsonTextFault>(&parsed)) {
        // Only text that is not JSON gets the "invalid JSON" prefix; other faults from the parser
        // keep their message as it is.
        return LevelLoadError{
            fileName, fault->at.line, fault->at.column, fault->pointer,
            fault->malformed ? "invalid JSON: " + fault->message : fault->message};
    }
    try {
        LevelPlan plan;
        plan.file = fileName;
        const Reader in(std::get<Engine::ParsedJson>(parsed), fileName);
        // Keep this order: ReadCells needs the tasks, ReadProps needs the cells, and CheckMarkers
        // needs a grid that CheckBoundary has accepted.
        ReadSettings(in, plan);
        ReadTasks(in, plan);
        const std::vector<std::string> rows = ReadRows(in);
        Markers markers = ReadCells(in, rows, plan);
        ReadProps(in, plan);
        CheckBoundary(in, plan);
        CheckMarkers(in, markers, plan);
        return plan;
    } catch (const Fault& fault) {
        return fault.error;
    } catch (const json::exception& error) {
        // Every read checks its type first; should one slip, the file is still refused.
        return LevelLoadError{fileName, 1, 1, "",
                              fmt::format("unexpected value: {}", error.what())};
    }
}

LevelLoadResult LoadLevelPlan(const std::filesystem::path& path) {
    Engine::DataFileText read = Engine::ReadDataFile(path);
    // A file that cannot be read has no position, so line and column are 0 and ToString leaves
    // them out.
    if (!read.text) return LevelLoadError{path.string(), 0, 0, "", read.problem};
    return ParseLevelPlan(*read.text, path.string());
}

// Loads the .json files directly in the folder, without going into subfolders. Plans come out in
// path order, not by chapter and order. Both lists can be filled at once, so a caller must look at
// the errors even when there are plans.
LevelDirectory LoadLevelDirectory(const std::filesystem::path& folder) {
    LevelDirectory out;
    std::error_code failure;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, failure)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    }
    if (failure) {
        out.errors.push_back({folder.string(), 0, 0, "",
                              fmt::format("cannot list the folder: {}", failure.message())});
        return out;
    }
    // A directory is listed in no fixed order. Sorting decides which of two clashing files is
    // kept, the first by path, so that the result is the same on every run.
    std::sort(files.begin(), files.end());
    // Ids and slots claimed by accepted plans, each with its file name for the message. A file
    // that fails to load claims neither.
    std::map<std::string, std::string> idFiles;
    std::map<std::pair<int, int>, std::string> slotFiles;
    for (const auto& path : files) {
        LevelLoadResult result = LoadLevelPlan(path);
        if (!result) {
            out.errors.push_back(result.Error());
            continue;
        }
        LevelPlan plan = std::move(result).Plan();
        // emplace leaves an existing entry alone, so `it` then names the file that came first.
        // Skipping the rest also keeps the refused plan from claiming its slot.
        if (auto [it, fresh] = idFiles.emplace(plan.id, plan.file); !fresh) {
            out.errors.push_back(
                {plan.file, 0, 0, "/id",
                 fmt::format("id \"{}\" is already used by {}", plan.id, it->second)});
            continue;
        }
        if (auto [it, fresh] = slotFiles.emplace(std::pair{plan.chapter, plan.order}, plan.file);
            !fresh) {
            out.errors.push_back({plan.file, 0, 0, "/order",
                                  fmt::format("chapter {} order {} is already taken by {}",
                                              plan.chapter, plan.order, it->second)});
            // This plan claimed its id just above but is now refused, so the id is given back.
            // Otherwise a later file with the same id would be turned down in favour of a plan
            // that is not in the result.
            idFiles.erase(plan.id);
            continue;
        }
        out.plans.push_back(std::move(plan));
    }
    return out;
}

std::filesystem::path ShippedLevelsFolder() {
    return Engine::AssetsFolder() / "levels";
}

}  // namespace Shadehold::Content
