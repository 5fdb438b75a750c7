/*
 * Exercises the level parser from JSON text to finished plan or exact error message. Small level
 * texts are assembled with a fixed line layout, so an expected message can name the line and
 * column of the fault. Valid texts are checked field by field against the grid they came from,
 * while tables of broken ones run through a shared pattern: parse, require failure, compare the
 * whole message. Further tests go through files on disk, covering size, absence and conflicts
 * between levels in one folder. Changing the text layout, the sample grid or a message's wording
 * therefore breaks many expectations at once.
 */
#include "content/levels/level_loader.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/engine/storage/temp_folder.h"

namespace Shadehold::Content {
namespace {

// A small level laid out on fixed lines: tasks on lines 4-5, grid rows from line 8, each
// row's opening quote in column 5 (so cell c is in column 6 + c).
std::string LevelText(
    std::vector<std::string> rows,
    std::vector<std::string> tasks = {R"({"name": "A", "duration": 2})",
                                      R"({"name": "B", "duration": 3})"},
    std::string header =
        R"("id": "t", "name": "T", "chapter": 0, "order": 0, "cellSize": 2, "wallHeight": 3,)") {
    std::string text = "{\n  " + header + "\n  \"tasks\": [\n";
    // JSON allows no comma after the last element, so the last task gets a bare newline. Writing
    // the test as i + 1 < size, not i < size - 1, also avoids unsigned wrap-around on an empty
    // list.
    for (size_t i = 0; i < tasks.size(); ++i)
        text += "    " + tasks[i] + (i + 1 < tasks.size() ? ",\n" : "\n");
    text += "  ],\n  \"grid\": [\n";
    for (size_t i = 0; i < rows.size(); ++i)
        text += "    \"" + rows[i] + (i + 1 < rows.size() ? "\",\n" : "\"\n");
    text += "  ]\n}\n";
    return text;
}

// The smallest layout the tests share: closed outer wall '#', inner walls '+', two survivor spawns
// 'S', one hunter spawn 'H', one exit 'E' beside a wall, and task cells '0' and '1' matching the
// two default tasks. Many broken cases change one cell of it, so removing a required marker here
// would make them fail for another reason.
const std::vector<std::string> Good = {
    "#######", "#S.0.S#", "#.+++.#", "#1.H.E#", "#######",
};

// Expected cells are written {column, row}, counted from zero at the top left of the text. For
// example, the 'E' in "#1.H.E#" is the sixth character of the fourth row, hence {5, 3}.
TEST(LevelLoader, ReadsAValidLevel) {
    const LevelLoadResult result = ParseLevelPlan(LevelText(Good), "t.json");
    // Stops the test before the plan is read from a failed result. The streamed error text is
    // evaluated only when the assertion fails, so Error() is not called on a good result.
    ASSERT_TRUE(result.Ok()) << result.Error().ToString();
    const LevelPlan& plan = result.Plan();
    EXPECT_EQ(plan.id, "t");
    EXPECT_EQ(plan.columns, 7);
    EXPECT_EQ(plan.rows, 5);
    // Both spawns lie in row 1 and are expected left to right; the comparison is order-sensitive.
    EXPECT_EQ(plan.survivorSpawns, (std::vector<GridCell>{{1, 1}, {5, 1}}));
    EXPECT_EQ(plan.hunterSpawn, (GridCell{3, 3}));
    EXPECT_EQ(plan.exit, (GridCell{5, 3}));
    ASSERT_EQ(plan.tasks.size(), 2u);
    // The digit in the grid is the index into the tasks list: '0' at column 3, row 1 gives
    // tasks[0] its cell, while name and duration come from the list entry.
    EXPECT_EQ(plan.tasks[0].cell, (GridCell{3, 1}));
    EXPECT_EQ(plan.tasks[1].name, "B");
    EXPECT_FLOAT_EQ(plan.tasks[1].duration, 3);
    EXPECT_EQ(plan.At(0, 0), CellKind::OuterWall);
    EXPECT_EQ(plan.At(2, 2), CellKind::InnerWall);
    // This cell holds an 'S' in the text: a spawn marker stands on floor and leaves no cell kind
    // of its own.
    EXPECT_EQ(plan.At(1, 1), CellKind::Floor);
    // Row 0 is the far edge: the file's last row is nearest z = 0.
    const Engine::Vector3 center = plan.CellCenter({1, 3});
    // With cells 2 wide and 5 rows, x is (1 + 0.5) * 2 = 3 and z is (5 - 3 - 0.5) * 2 = 3. Row 0
    // in the same column gives z = (5 - 0 - 0.5) * 2 = 9.
    EXPECT_FLOAT_EQ(center.x, 3);
    EXPECT_FLOAT_EQ(center.z, 3);
    EXPECT_FLOAT_EQ(plan.CellCenter({1, 0}).z, 9);
}

// One row of a table of inputs that must be rejected.
struct BadCase {
    // Printed with a failed check; without it a failure inside the loop would not say which case
    // it was.
    const char* what;
    // Held as a std::string, so a NUL byte inside the text keeps its place and the bytes after it
    // still count.
    std::string text;
    // Compared in full, including file name, place and JSON pointer, so a reworded message has to
    // be changed here too.
    std::string message;
};

std::vector<BadCase> BadCases() {
    // The number cases guard against narrowing before the range check. 1e-50 is above zero as a
    // double but becomes 0 as a float, and the low 32 bits of -9223372036854775808 are all zero,
    // which would pass as order 0. Pointers escape '/' as ~1 and '~' as ~0, so key "a/b" appears
    // as a~1b. Reachability is measured from the first survivor spawn, here at 9:7.
    return {
        {"unknown character", LevelText({"#######", "#S.0.Q#", "#.+++.#", "#1.H.E#", "#######"}),
         "t.json:9:11: unknown cell character 'Q'; see assets/levels/README.md for the legend"},
        {"non-printable character",
         LevelText({"#######", "#S.0.S#", "#.+\x7f+.#", "#1.H.E#", "#######"}),
         "t.json:10:9: unknown cell character byte 0x7f; see assets/levels/README.md for the "
         "legend"},
        {"no hunter spawn", LevelText({"#######", "#S.0.S#", "#.+++.#", "#1...E#", "#######"}),
         "t.json:7:11: no hunter spawn 'H' in the grid (at /grid)"},
        {"second hunter spawn", LevelText({"#######", "#S.0.S#", "#H+++.#", "#1.H.E#", "#######"}),
         "t.json:11:9: a second hunter spawn 'H' (the first is at 10:7)"},
        {"one survivor spawn", LevelText({"#######", "#S.0..#", "#.+++.#", "#1.H.E#", "#######"}),
         "t.json:7:11: fewer than two survivor spawns 'S' in the grid (found 1) (at /grid)"},
        {"no exit", LevelText({"#######", "#S.0.S#", "#.+++.#", "#1.H..#", "#######"}),
         "t.json:7:11: no exit 'E' in the grid (at /grid)"},
        {"exit away from the walls",
         LevelText({"########", "#S.0..S#", "#......#", "#..E...#", "#1.H...#", "########"}),
         "t.json:11:9: the exit 'E' must be next to a wall (its elevator sits in it)"},
        {"unreachable task point",
         LevelText({"#######", "#S.0.S#", "#++++.#", "#1+H.E#", "#######"}),
         "t.json:11:7: task point '1' (\"B\") cannot be reached from the survivor spawn at 9:7"},
        {"cut-off survivor spawn",
         LevelText({"#######", "#S+0.S#", "#++++.#", "#1.H.E#", "#######"}),
         "t.json:9:11: this survivor spawn is cut off from the survivor spawn at 9:7"},
        {"unreachable exit", LevelText({"#######", "#S.0.S#", "#.++++#", "#1.H+E#", "#######"}),
         "t.json:11:11: the exit cannot be reached from the survivor spawn at 9:7"},
        {"rows of unequal length",
         LevelText({"#######", "#S.0.S#", "#.+++.##", "#1.H.E#", "#######"}),
         "t.json:10:5: row 3 has 8 cells but the first row has 7; all rows must be equally long "
         "(at /grid/2)"},
        {"outer boundary open", LevelText({"#######", "#S.0.S.", "#.+++.#", "#1.H.E#", "#######"}),
         "t.json:9:12: the outer wall is not closed: this cell touches the outside"},
        {"floor next to the void",
         LevelText({"#######", "#S.0.S#", "#.+ +.#", "#1.H.E#", "#######"}),
         "t.json:9:8: the outer wall is not closed: this cell touches the outside"},
        {"inner wall on the edge",
         LevelText({"###+###", "#S.0.S#", "#.+++.#", "#1.H.E#", "#######"}),
         "t.json:8:9: an inner wall '+' on the level's edge; the edge must be outer wall '#'"},
        {"task cell without a task",
         LevelText({"#######", "#S.0.S#", "#.+++.#", "#1.H2E#", "#######"}),
         "t.json:11:10: task cell '2' has no entry in \"tasks\" (2 tasks are listed, cells '0' to "
         "'1')"},
        {"task without a cell", LevelText({"#######", "#S.0.S#", "#.+++.#", "#..H.E#", "#######"}),
         "t.json:5:5: task 1 (\"B\") has no cell '1' in the grid (at /tasks/1)"},
        {"two cells for one task",
         LevelText({"#######", "#S.0.S#", "#.+++.#", "#1.H0E#", "#######"}),
         "t.json:11:10: a second task cell '0' (the first is at 9:9)"},
        {"negative duration",
         LevelText(Good, {R"({"name": "A", "duration": -1})", R"({"name": "B", "duration": 3})"}),
         "t.json:4:31: the duration (seconds) must be above 0 and at most 120 (got -1) (at "
         "/tasks/0/duration)"},
        {"zero duration",
         LevelText(Good, {R"({"name": "A", "duration": 2})", R"({"name": "B", "duration": 0})"}),
         "t.json:5:31: the duration (seconds) must be above 0 and at most 120 (got 0) (at "
         "/tasks/1/duration)"},
        {"duration as text",
         LevelText(Good, {R"({"name": "A", "duration": "2"})", R"({"name": "B", "duration": 3})"}),
         "t.json:4:31: the duration (seconds) must be a number (at /tasks/0/duration)"},
        {"task without a name",
         LevelText(Good, {R"({"duration": 2})", R"({"name": "B", "duration": 3})"}),
         "t.json:4:5: missing \"name\" (at /tasks/0)"},
        {"escape in a row",
         LevelText({"#######", "#S.0.S#", "#.+\\u002b+.#", "#1.H.E#", "#######"}),
         "t.json:10:5: a grid row must not hold escape sequences (at /grid/2)"},
        {"unknown key",
         LevelText(
             Good, {R"({"name": "A", "duration": 2})", R"({"name": "B", "duration": 3})"},
             R"("id": "t", "name": "T", "chapter": 0, "order": 0, "celSize": 2, "wallHeight": 3,)"),
         "t.json:2:64: unknown key \"celSize\" (at /celSize)"},
        {"missing cell size",
         LevelText(Good, {R"({"name": "A", "duration": 2})", R"({"name": "B", "duration": 3})"},
                   R"("id": "t", "name": "T", "chapter": 0, "order": 0, "wallHeight": 3,)"),
         "t.json:1:1: missing \"cellSize\""},
        {"unsafe id",
         LevelText(
             Good, {R"({"name": "A", "duration": 2})", R"({"name": "B", "duration": 3})"},
             R"("id": "../t", "name": "T", "chapter": 0, "order": 0, "cellSize": 2, "wallHeight": 3,)"),
         "t.json:2:9: an id uses only a-z, 0-9, '_' and '-' (at /id)"},
        {"tiny duration kept as zero",
         LevelText(Good,
                   {R"({"name": "A", "duration": 1e-50})", R"({"name": "B", "duration": 3})"}),
         "t.json:4:31: the duration (seconds) must be above 0 and at most 120 (got 1e-50) (at "
         "/tasks/0/duration)"},
        {"tiny cell size kept as zero",
         LevelText(
             Good, {R"({"name": "A", "duration": 2})", R"({"name": "B", "duration": 3})"},
             R"("id": "t", "name": "T", "chapter": 0, "order": 0, "cellSize": 1e-50, "wallHeight": 3,)"),
         "t.json:2:65: the cell size (metres) must be above 0 and at most 10 (got 1e-50) (at "
         "/cellSize)"},
        {"number past double",
         LevelText(
             Good, {R"({"name": "A", "duration": 2})", R"({"name": "B", "duration": 3})"},
             R"("id": "t", "name": "T", "chapter": 0, "order": 0, "cellSize": 2, "wallHeight": 1e400,)"),
         "t.json:2:82: invalid JSON: number overflow parsing '1e400'"},
        {"chapter past every integer",
         LevelText(
             Good, {R"({"name": "A", "duration": 2})", R"({"name": "B", "duration": 3})"},
             R"("id": "t", "name": "T", "chapter": 18446744073709551615, "order": 0, "cellSize": 2, "wallHeight": 3,)"),
         "t.json:2:38: must be from 0 to 99 (got 18446744073709551615) (at /chapter)"},
        {"order below every int",
         LevelText(
             Good, {R"({"name": "A", "duration": 2})", R"({"name": "B", "duration": 3})"},
             R"("id": "t", "name": "T", "chapter": 0, "order": -9223372036854775808, "cellSize": 2, "wallHeight": 3,)"),
         "t.json:2:50: must be from 0 to 99 (got -9223372036854775808) (at /order)"},
        {"unknown key with a slash",
         LevelText(Good, {R"({"name": "A", "duration": 2, "a/b": 1})",
                          R"({"name": "B", "duration": 3})"}),
         "t.json:4:41: unknown key \"a/b\" (at /tasks/0/a~1b)"},
        {"unknown key with a tilde",
         LevelText(Good, {R"({"name": "A", "duration": 2})",
                          R"({"name": "B", "a~b": 3, "duration": 3})"}),
         "t.json:5:26: unknown key \"a~b\" (at /tasks/1/a~0b)"},
        {"unknown key written with an escape",
         LevelText(
             Good, {R"({"name": "A", "duration": 2})", R"({"name": "B", "duration": 3})"},
             R"("id": "t", "name": "T", "chapter": 0, "order": 0, "cellSize": 2, "\u0078": 3,)"),
         "t.json:2:78: unknown key \"x\" (at /x)"},
        {"grid given twice",
         "{\"id\": \"t\", \"name\": \"T\", \"chapter\": 0, \"order\": 0, \"cellSize\": 2,\n"
         "\"wallHeight\": 3, \"tasks\": [{\"name\": \"A\", \"duration\": 2}],\n"
         "\"grid\": [\"#####\", \"#S0S#\", \"#H.E#\", \"#####\"],\n"
         "\"grid\": [\"\\u0023####\", \"#S0S#\", \"#H.E#\", \"#####\"]}\n",
         "t.json:4:1: a key given twice in one object (the first is at 3:1) (at /grid)"},
        {"byte-order mark and an error", "\xEF\xBB\xBF{\"id\": 5}",
         "t.json:1:8: must be a non-empty string (at /id)"},
        {"invalid JSON", "{\n  \"id\": \"t\"\n  \"name\": \"T\"\n}\n",
         "t.json:3:8: invalid JSON: syntax error while parsing object - unexpected string "
         "literal; expected '}'"},
        // Places count after the first mark; the library would skip the second unseen.
        {"two byte-order marks", "\xEF\xBB\xBF\xEF\xBB\xBF" + LevelText(Good),
         "t.json:1:1: invalid JSON: a second byte-order mark"},
        // The library stops at a NUL as at the end of the text.
        {"bytes after a NUL", LevelText(Good) + std::string(1, '\0') + "{\"id\": 5}",
         "t.json:15:1: invalid JSON: a NUL byte, which JSON text never holds"},
    };
}

// A level with a blinking lamp, a coin and an egg, and `props` as its props list.
const std::vector<std::string> WithProps = {
    "#######", "#S.0.S#", "#b+++c#", "#1.HgE#", "#######",
};
// Same fields as the default header of LevelText, repeated so that a props entry can be added
// after them.
const char* const Header =
    R"("id": "t", "name": "T", "chapter": 0, "order": 0, "cellSize": 2, "wallHeight": 3,)";
std::string PropsText(const std::string& props) {
    return LevelText(WithProps,
                     {R"({"name": "A", "duration": 2})", R"({"name": "B", "duration": 3})"},
                     std::string(Header) + "\n  \"props\": " + props + ",");
}

// The three kinds listed each have a cell in the grid; settings for a kind without one are an
// error, as the "kind with no cell" case shows.
TEST(LevelLoader, ReadsThePropSettingsAndKeepsTheDefaultsOfKindsNotListed) {
    const LevelLoadResult result =
        ParseLevelPlan(PropsText(R"([{"kind": "blinkingLamp", "interval": [0.1, 0.2]},
    {"kind": "egg", "health": 5, "damage": 2, "force": 3, "onTaskComplete": false},
    {"kind": "coin", "count": 7, "turnSeconds": 2}])"),
                       "t.json");
    ASSERT_TRUE(result.Ok()) << result.Error().ToString();
    const LevelPropSettings& props = result.Plan().propSettings;
    // The two-number interval is split into min and max fields, in that order.
    EXPECT_FLOAT_EQ(props.blinkIntervalMin, 0.1f);
    EXPECT_FLOAT_EQ(props.blinkIntervalMax, 0.2f);
    EXPECT_EQ(props.eggHealth, 5);
    EXPECT_EQ(props.eggDamage, 2);
    EXPECT_FLOAT_EQ(props.eggForce, 3);
    EXPECT_FALSE(props.eggOnTaskComplete);
    EXPECT_EQ(props.coinCount, 7);
    EXPECT_FLOAT_EQ(props.coinTurnSeconds, 2);
    // Screen and wall hand are absent from the list, so their fields must equal those of a fresh
    // settings object. Comparing with that object instead of literals keeps the test valid when a
    // default changes.
    const LevelPropSettings defaults;
    EXPECT_EQ(props.screenFrames, defaults.screenFrames);
    EXPECT_EQ(props.wallHandDelayMax, defaults.wallHandDelayMax);
    EXPECT_EQ(result.Plan().props.size(), 2u) << "the grid still places them";
}

TEST(LevelLoader, RejectsBadPropSettingsWithTheirPlace) {
    // Columns follow from the value starting at 12: in [{"kind": "lantern"}] the brace is at 13,
    // the key at 14 and its value at 22. A second setting after "egg" has its value further right,
    // such as 39 for "health".
    const std::vector<BadCase> cases = {
        {"props not a list", PropsText(R"({"kind": "egg"})"),
         "t.json:3:12: must be an array of prop settings (at /props)"},
        {"unknown kind", PropsText(R"([{"kind": "lantern"}])"),
         "t.json:3:22: unknown prop kind \"lantern\" (lamp, blinkingLamp, egg, pumpkin, screen, "
         "wallHand or coin) (at /props/0/kind)"},
        {"kind listed twice", PropsText(R"([{"kind": "egg"}, {"kind": "egg", "health": 2}])"),
         "t.json:3:39: prop kind \"egg\" is listed twice (at /props/1/kind)"},
        {"kind with no cell", PropsText(R"([{"kind": "screen", "frameRate": 1}])"),
         "t.json:3:22: settings for \"screen\" but the grid has no 't' cell (at /props/0/kind)"},
        {"key of another kind", PropsText(R"([{"kind": "egg", "frames": ["a"]}])"),
         "t.json:3:39: unknown key \"frames\" (at /props/0/frames)"},
        {"range upside down", PropsText(R"([{"kind": "blinkingLamp", "interval": [2, 1]}])"),
         "t.json:3:50: the range's min is above its max (at /props/0/interval)"},
        {"range of one number", PropsText(R"([{"kind": "blinkingLamp", "interval": [2]}])"),
         "t.json:3:50: a range is an array of two numbers [min, max] (at /props/0/interval)"},
        {"no health", PropsText(R"([{"kind": "egg", "health": 0}])"),
         "t.json:3:39: must be from 1 to 100 (got 0) (at /props/0/health)"},
        {"flag as text", PropsText(R"([{"kind": "egg", "onTaskComplete": "yes"}])"),
         "t.json:3:47: must be true or false (at /props/0/onTaskComplete)"},
        {"entry without a kind", PropsText(R"([{"count": 3}])"),
         "t.json:3:13: missing \"kind\" (at /props/0)"},
    };
    for (const BadCase& bad : cases) {
        const LevelLoadResult result = ParseLevelPlan(bad.text, "t.json");
        // An accepted bad text ends the test here, since there would be no error to compare; a
        // wrong message below is recorded and the loop goes on.
        ASSERT_FALSE(result.Ok()) << bad.what;
        EXPECT_EQ(result.Error().ToString(), bad.message) << bad.what;
    }
}

TEST(LevelLoader, RejectsMalformedFilesWithTheirPlace) {
    for (const BadCase& bad : BadCases()) {
        const LevelLoadResult result = ParseLevelPlan(bad.text, "t.json");
        ASSERT_FALSE(result.Ok()) << bad.what;
        EXPECT_EQ(result.Error().ToString(), bad.message) << bad.what;
    }
}

// A single mark is tolerated, whereas the table of bad cases expects a second one to be refused.
TEST(LevelLoader, AByteOrderMarkBeforeAValidLevelIsSkipped) {
    const LevelLoadResult result = ParseLevelPlan("\xEF\xBB\xBF" + LevelText(Good), "t.json");
    ASSERT_TRUE(result.Ok()) << result.Error().ToString();
    EXPECT_EQ(result.Plan().columns, 7);
}

TEST(LevelLoader, AnOversizedFileIsRefusedUnread) {
    const TempFolder folder;
    const auto file = folder.Path() / "big_level.json";
    std::ofstream(file) << LevelText(Good);
    // Growing the file by resizing pads it with zero bytes, to 4 * 1048576 + 1 = 4194305, one byte
    // over the limit. The content starts as a valid level followed by NULs, so parsing it would
    // give a different error from the size message expected below. The stream above is a temporary
    // and has closed by now, so its text is already written.
    std::filesystem::resize_file(file, (4 << 20) + 1);
    const LevelLoadResult result = LoadLevelPlan(file);
    ASSERT_FALSE(result.Ok());
    EXPECT_EQ(result.Error().ToString(), file.string() + ": larger than 4 MiB (4194305 bytes)");
}

TEST(LevelLoader, UnreadableFileNamesTheFile) {
    const LevelLoadResult result = LoadLevelPlan("/nonexistent/level.json");
    ASSERT_FALSE(result.Ok());
    // The problem is with the file rather than a spot in its text, so the message has a path but
    // no line or column.
    EXPECT_EQ(result.Error().ToString(), "/nonexistent/level.json: file not found");
}

}  // namespace
}  // namespace Shadehold::Content

namespace Shadehold::Content {
namespace {

// Nesting this deep could exhaust the stack of a recursive parser, so the depth limit has to act
// while the text is being read.
TEST(LevelLoader, DeeplyNestedJsonIsAnErrorNotACrash) {
    const std::string text =
        "{\"grid\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    const LevelLoadResult result = ParseLevelPlan(text, "deep.json");
    ASSERT_FALSE(result.Ok());
    // The outer object is level 1 and the first bracket, at column 10, is level 2. Level 65 is the
    // first one too many, and its bracket is at column 10 + 63 = 73.
    EXPECT_EQ(result.Error().ToString(), "deep.json:1:73: nested deeper than 64 levels");
}

// Two levels may share neither an id nor a chapter and order pair. The file met first keeps its
// claim, the later one becomes an error, and the remaining files still load.
TEST(LevelLoader, DirectoryChecksIdsAndChapterSlotsAcrossFiles) {
    const TempFolder temporary;
    const std::filesystem::path& folder = temporary.Path();
    // Grid and tasks are the same valid ones in each file, so the headers alone decide which files
    // conflict. The temporary stream closes at the end of the statement, which puts the text on
    // disk before the folder is loaded.
    const auto write = [&](const char* name, const std::string& header) {
        std::ofstream(folder / name) << LevelText(
            Good, {R"({"name": "A", "duration": 2})", R"({"name": "B", "duration": 3})"}, header);
    };
    write("a.json",
          R"("id": "one", "name": "T", "chapter": 0, "order": 0, "cellSize": 2, "wallHeight": 3,)");
    // Repeats the id of a.json but takes a free order, so the id is its sole conflict.
    write("b.json",
          R"("id": "one", "name": "T", "chapter": 0, "order": 1, "cellSize": 2, "wallHeight": 3,)");
    // The reverse case: a new id on the chapter 0, order 0 slot that a.json holds.
    write("c.json",
          R"("id": "two", "name": "T", "chapter": 0, "order": 0, "cellSize": 2, "wallHeight": 3,)");
    write(
        "d.json",
        R"("id": "three", "name": "T", "chapter": 0, "order": 2, "cellSize": 2, "wallHeight": 3,)");
    // Must yield neither a plan nor an error, which the exact counts below confirm.
    std::ofstream(folder / "notes.txt") << "not a level";

    const LevelDirectory levels = LoadLevelDirectory(folder);
    // Sizes are asserted before indexing, here and for the errors, so a wrong count stops the test
    // instead of reading past the end.
    ASSERT_EQ(levels.plans.size(), 2u);
    EXPECT_EQ(levels.plans[0].id, "one");
    EXPECT_EQ(levels.plans[1].id, "three");
    ASSERT_EQ(levels.errors.size(), 2u);
    // The later file is the one blamed, and the message names the earlier holder, so both sides of
    // the conflict can be found. Here b.json is reported against a.json.
    EXPECT_EQ(levels.errors[0].ToString(), (folder / "b.json").string() +
                                               ": id \"one\" is already used by " +
                                               (folder / "a.json").string() + " (at /id)");
    EXPECT_EQ(levels.errors[1].ToString(), (folder / "c.json").string() +
                                               ": chapter 0 order 0 is already taken by " +
                                               (folder / "a.json").string() + " (at /order)");
}

}  // namespace
}  // namespace Shadehold::Content
