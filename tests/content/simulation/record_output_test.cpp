// The --out file: a line per finished run, a resumed file handing back what it holds without
// the line a kill cut short, and a file of another build refused.

#include "content/simulation/record_output.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/engine/storage/temp_folder.h"

using namespace Shadehold::Simulation;

namespace {

namespace fs = std::filesystem;

// Opens an output file for a batch, writes records to it and compares its bytes with the lines
// expected. Opening either starts the file anew or, on a resume, first checks its records against
// the current build and hands them back in a list, from which the runs still to do are worked out.
// A failed open gives a null pointer and a failed write gives false, both with the reason in the
// error text.
const Provenance Build{
    .version = "0.1.0", .commit = "aaaaaaaaaaaa", .compiler = "gcc 12.2.0", .assetsDigest = "d1"};

// Level, mode and skill are fixed, so the seed alone tells one run from another, and two calls
// with the same seed and build give the same line.
RunRecord Record(uint64_t seed, Provenance build = Build) {
    RunRecord record = RecordOf({"level_01", RunMode::Hide, seed, 1});
    record.build = std::move(build);
    return record;
}

// Reads through a stream of its own, so it sees just what has left the writer's buffers.
std::string Text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class RecordOutputTest : public testing::Test {
protected:
    std::unique_ptr<RecordOutput> Open(bool resume, std::vector<RunRecord>& earlier,
                                       std::string& error, Provenance build = Build) {
        return RecordOutput::Open(_file, resume, build, earlier, error);
    }
    const TempFolder _folder;
    // Must stay below the folder: members are initialised in the order they are declared, and this
    // path is made from it.
    const fs::path _file = _folder.Path() / "runs.jsonl";
};

TEST_F(RecordOutputTest, EachRecordIsAWholeLineInTheFileAtOnce) {
    std::vector<RunRecord> earlier;
    std::string error;
    auto out = Open(false, earlier, error);
    ASSERT_TRUE(out) << error;
    ASSERT_TRUE(out->Write(Record(1), error)) << error;
    EXPECT_EQ(Text(_file), ToJsonLine(Record(1)) + "\n") << "there before the file is closed";
    ASSERT_TRUE(out->Write(Record(2), error)) << error;
    EXPECT_EQ(Text(_file), ToJsonLine(Record(1)) + "\n" + ToJsonLine(Record(2)) + "\n");
}

TEST_F(RecordOutputTest, AResumeKeepsTheWholeLinesAndDropsACutOne) {
    // The first 40 characters with no newline stand for a write that was stopped halfway.
    const std::string cut = ToJsonLine(Record(3)).substr(0, 40);
    // The unnamed stream closes at the end of the statement, so the whole text is in the file
    // before it is opened again.
    std::ofstream(_file) << ToJsonLine(Record(1)) << "\n" << ToJsonLine(Record(2)) << "\n" << cut;
    std::vector<RunRecord> earlier;
    std::string error;
    auto out = Open(true, earlier, error);
    ASSERT_TRUE(out) << error;
    ASSERT_EQ(earlier.size(), 2u);
    EXPECT_EQ(earlier[1].seed, 2u);
    // Run 3 is written again in full. Had the cut piece stayed, the new line would be joined to it
    // and neither could be read.
    ASSERT_TRUE(out->Write(Record(3), error)) << error;
    EXPECT_EQ(Text(_file), ToJsonLine(Record(1)) + "\n" + ToJsonLine(Record(2)) + "\n" +
                               ToJsonLine(Record(3)) + "\n");
    // Seed 2 is dropped because the file held it. Seek with seed 1 stays although hide with seed 1
    // was there, since the mode is part of what makes a run the same.
    const std::vector<RunSpec> left = RunsNotIn({{"level_01", RunMode::Hide, 2, 1},
                                                 {"level_01", RunMode::Hide, 4, 1},
                                                 {"level_01", RunMode::Seek, 1, 1}},
                                                earlier);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].seed, 4u);
    EXPECT_EQ(left[1].mode, RunMode::Seek);
}

TEST_F(RecordOutputTest, WithoutResumeTheFileStartsEmpty) {
    std::ofstream(_file) << ToJsonLine(Record(1)) << "\n";
    std::vector<RunRecord> earlier;
    std::string error;
    ASSERT_TRUE(Open(false, earlier, error)) << error;
    EXPECT_TRUE(earlier.empty());
    EXPECT_EQ(Text(_file), "");
}

TEST_F(RecordOutputTest, AResumeRefusesAnotherBuildsRunsAndBadLines) {
    struct Case {
        std::string content;
        std::string says;
    };
    Provenance other = Build;
    other.assetsDigest = "d2";
    // In the second case the bad line ends with a newline, so it is not a cut last line to be
    // dropped but a reason to refuse the file.
    for (const Case& c : {Case{ToJsonLine(Record(1)) + "\n" + ToJsonLine(Record(2, other)) + "\n",
                               "runs.jsonl:2 is a run of another build"},
                          Case{"not a record\n" + ToJsonLine(Record(2)) + "\n", "runs.jsonl:1"}}) {
        std::ofstream(_file, std::ios::trunc) << c.content;
        std::vector<RunRecord> earlier;
        std::string error;
        EXPECT_FALSE(Open(true, earlier, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // The check comes before any change to the file, so a resume with the wrong build loses no
        // results.
        EXPECT_EQ(Text(_file), c.content) << "a refused file is left as it was";
    }
}

TEST_F(RecordOutputTest, TwoBatchesDoNotShareAFile) {
    std::vector<RunRecord> earlier;
    std::string error;
    // The first output has to stay alive through the second open, as it is what holds the file.
    auto first = Open(false, earlier, error);
    ASSERT_TRUE(first) << error;
    EXPECT_FALSE(Open(true, earlier, error));
    EXPECT_NE(error.find("another batch is writing it"), std::string::npos) << error;
}

TEST_F(RecordOutputTest, AFullDiskIsAnError) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    std::vector<RunRecord> earlier;
    std::string error;
    // Called directly because the fixture's Open uses its own path. On Linux /dev/full opens
    // normally and fails each write for lack of space, so the error shows at Write.
    auto out = RecordOutput::Open("/dev/full", false, Build, earlier, error);
    ASSERT_TRUE(out) << error;
    EXPECT_FALSE(out->Write(Record(1), error));
    EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;
}

}  // namespace
