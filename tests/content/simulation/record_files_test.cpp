// Reading a batch's JSON Lines files back: a record with a value no run writes is refused
// with its file and line, and the records around it still count; a line longer than the
// limit is refused before it is parsed.

#include "content/simulation/record_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/engine/storage/temp_folder.h"

using namespace Shadehold::Simulation;

namespace {

namespace fs = std::filesystem;

// Writes small JSON Lines files into a temporary folder, reads them back and compares the errors
// and the records that come out. A valid record is the base: its line is written as it is, or with
// one field changed, so that a refusal can come from that field alone. The seed marks which good
// record a line holds, which lets a test tell the surviving lines apart.
RunRecord Good(uint64_t seed) {
    return {.levelId = "level_02",
            .mode = "seek",
            .seed = seed,
            .finishType = "Win",
            .won = true,
            .tasksActive = 5,
            .tasksCompleted = 2,
            .kills = 4,
            .bots = 5,
            .reward = 20,
            .coins = 20,
            .playTimeS = 61.5,
            .frames = 4000,
            .skill = 0.5};
}

// A good record's line with one field set to `value` (or taken out, for a null).
std::string With(const std::string& field, const nlohmann::json& value) {
    // The ordered type keeps the fields in the order they were written, so the changed line
    // differs from a real one in this field alone.
    nlohmann::ordered_json line = nlohmann::ordered_json::parse(ToJsonLine(Good(9)));
    if (value.is_null()) {
        line.erase(field);
    } else {
        line[field] = value;
    }
    return line.dump();
}

class RecordFilesTest : public testing::Test {
protected:
    // The fixture: good records on every line but `badLine`, which holds `bad`.
    std::string Fixture(const std::string& name, int lines, int badLine, const std::string& bad) {
        const fs::path file = _temporary.Path() / name;
        // Binary mode writes each newline as one byte, so the line lengths in the file are those
        // of the strings.
        std::ofstream out(file, std::ios::binary);
        for (int line = 1; line <= lines; ++line) {
            // The bad text goes in unchanged. If it holds a newline itself, it fills two lines of
            // the file and moves the later ones down by one, while the seeds still follow the
            // loop's own count.
            out << (line == badLine ? bad : ToJsonLine(Good(uint64_t(line)))) << "\n";
        }
        return file.string();
    }

    // gtest makes a new fixture object for each test, so no test finds files of another.
    const TempFolder _temporary;
};

TEST_F(RecordFilesTest, ARecordWithAValueNoRunWritesIsRefusedAtItsLine) {
    struct Case {
        const char* name;
        int badLine;
        std::string bad;
        std::string says;
    };
    // The range cases lie outside what a run can write, yet are well-formed JSON: -5 is a number,
    // but no skill. The last case is not JSON at all, and must be refused by line in the same way.
    const std::vector<Case> cases{
        {"negative_skill", 2, With("skill", -5), R"("skill" must be a number from 0 to 1, got -5)"},
        {"endless_play_time", 3, With("play_time_s", 1e308),
         R"("play_time_s" must be a number from 0 to 604800, got 1e+308)"},
        {"long_id", 1, With("level_id", std::string(100000, 'l')),
         R"("level_id" is 100000 characters long, more than 64)"},
        {"odd_id", 2, With("level_id", "Level 1/../x"), R"("level_id" must be 1 to 64 lowercase)"},
        {"negative_seed", 3, With("seed", -1), R"("seed" must be a whole number from 0 to)"},
        {"fractional_kills", 2, With("kills", 1.5), R"("kills" must be a whole number from 0)"},
        {"negative_tasks", 2, With("tasks_completed", -6),
         R"("tasks_completed" must be a whole number from 0 to 1000000, got -6)"},
        {"unknown_finish", 1, With("finish_type", "Draw"),
         R"("finish_type" must be Win, Lose or TimeIsOver)"},
        {"unknown_mode", 2, With("mode", "fly"), R"("mode" must be hide or seek)"},
        {"text_for_a_flag", 2, With("won", "yes"), R"("won" must be true or false)"},
        {"no_frames", 3, With("frames", nullptr), R"("frames" is missing)"},
        {"not_json", 2, "{\"level_id\": oops", "not a JSON object"},
    };
    for (const Case& c : cases) {
        const std::string file = Fixture(std::string(c.name) + ".jsonl", 3, c.badLine, c.bad);
        const RecordFiles read = ReadRecordFiles({file});
        ASSERT_EQ(read.errors.size(), 1u) << c.name;
        const std::string place = file + ":" + std::to_string(c.badLine) + ": ";
        // A match at position 0 means the message starts with the file and line, so the place is
        // not merely somewhere in the text.
        EXPECT_EQ(read.errors[0].rfind(place, 0), 0u) << c.name << ": " << read.errors[0];
        EXPECT_NE(read.errors[0].find(c.says), std::string::npos)
            << c.name << ": " << read.errors[0];
        EXPECT_EQ(read.records.size(), 2u) << c.name << ": the good lines still count";
    }
}

TEST_F(RecordFilesTest, ALineOverTheLimitIsRefusedAndTheNextLineStillReads) {
    // The longest line allowed is read (and found wrong as a record, not as too long).
    const std::string atLimit =
        "{\"level_id\":\"" + std::string(MaximumRecordLineBytes - 15, ' ') + "\"}";
    // The 15 bytes taken off are the text around the spaces: 13 before them, up to the opening
    // quote of the value, and 2 after them.
    ASSERT_EQ(atLimit.size(), MaximumRecordLineBytes);
    // The file gets five lines: good, exactly at the limit, one byte over, good, good. The extra
    // space after the closing brace would be valid JSON, so the length alone makes the third line
    // differ from the second.
    const std::string file = Fixture("long.jsonl", 4, 2, atLimit + "\n" + atLimit + " ");
    const RecordFiles read = ReadRecordFiles({file});
    ASSERT_EQ(read.errors.size(), 2u);
    EXPECT_EQ(read.errors[0], file + ":2: not a run record: \"level_id\" is " +
                                  std::to_string(MaximumRecordLineBytes - 15) +
                                  " characters long, more than 64");
    EXPECT_EQ(read.errors[1], file + ":3: the line is longer than 1048576 bytes");
    ASSERT_EQ(read.records.size(), 3u) << "lines 1, 4 and 5";
    // The records hold seeds 1, 3 and 4: seed 2 was never written, as the two long lines took its
    // place.
    EXPECT_EQ(read.records[1].seed, 3u) << "line 4 holds the third line's good record";
}

TEST_F(RecordFilesTest, AFileThatCannotBeReadIsNamed) {
    // The file is never created. The failure comes back as an entry in the errors, like a bad
    // line, but without a line number.
    const RecordFiles read = ReadRecordFiles({(_temporary.Path() / "none.jsonl").string()});
    ASSERT_EQ(read.errors.size(), 1u);
    EXPECT_NE(read.errors[0].find("none.jsonl: cannot be read"), std::string::npos);
}

}  // namespace
