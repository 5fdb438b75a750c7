// The record's JSON line: the fields in their fixed order, read back as written, and a line
// that is not a record named as such.

#include "content/simulation/run_record.h"

#include <gtest/gtest.h>

using namespace Shadehold::Simulation;

namespace {

// Gives each number, string and flag a value that shows up in the JSON text, so a dropped or
// misplaced field changes the line. The error is empty and the warning lead is absent, to cover
// two different ways of having no value.
RunRecord Sample() {
    return {.levelId = "level_03",
            .mode = "hide",
            .seed = 42,
            .finishType = "TimeIsOver",
            .won = false,
            .playerAlive = true,
            .tasksActive = 5,
            .tasksCompleted = 3,
            .kills = 2,
            .bots = 5,
            .keyCollected = true,
            .reward = 30,
            .coins = 45,
            .playTimeS = 130.25,
            .frames = 8123,
            .skill = 0.5,
            .stuck = false,
            .warningLeadS = std::nullopt,
            .firstSightingS = 12.5,
            .build = {.version = "0.1.0",
                      .commit = "0123456789ab",
                      .compiler = "gcc 12.2.0",
                      .assetsDigest = "5e1f"},
            .error = ""};
}

TEST(RunRecordTest, TheLineListsTheFieldsInTheirOrder) {
    // Compares the whole text, so a new, renamed or moved key fails here. The absent warning lead
    // is written as null, while an empty error gives no key at all. Coins stand after skill in the
    // line, although the record lists them after reward.
    EXPECT_EQ(ToJsonLine(Sample()),
              R"({"level_id":"level_03","mode":"hide","seed":42,"finish_type":"TimeIsOver",)"
              R"("won":false,"player_alive":true,"tasks_active":5,"tasks_completed":3,"kills":2,)"
              R"("bots":5,"key_collected":true,"reward":30,"play_time_s":130.25,"frames":8123,)"
              R"("skill":0.5,"coins":45,"stuck":false,"warning_lead_s":null,"first_sighting_s":12.5,)"
              R"("version":"0.1.0","commit":"0123456789ab",)"
              R"("compiler":"gcc 12.2.0","assets_digest":"5e1f"})");
}

TEST(RunRecordTest, ALineReadsBackToTheSameLine) {
    RunRecord failed = Sample();
    failed.error = "the run crashed (signal 11)";
    failed.stuck = true;
    failed.warningLeadS = 3.25;
    failed.firstSightingS = std::nullopt;
    // Equality is checked through the text, not field by field. The two records swap which
    // optional is absent: the sample has a null lead and a sighting of 12.5, the failed one a lead
    // of 3.25 and a null sighting, so each is read both as a number and as null.
    for (const RunRecord& record : {Sample(), failed}) {
        std::string error;
        const std::optional<RunRecord> read = ParseRunRecord(ToJsonLine(record), error);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(ToJsonLine(*read), ToJsonLine(record));
    }
}

TEST(RunRecordTest, ALineWithoutTheBuildReadsAsAnUnknownBuild) {
    std::string line = ToJsonLine(Sample());
    // Without an error the build's four keys end the line, so cutting at the first of them also
    // drops the closing brace, which is put back to keep the JSON valid.
    line = line.substr(0, line.find(",\"version\"")) + "}";
    std::string error;
    const std::optional<RunRecord> read = ParseRunRecord(line, error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->build, Provenance{});
    EXPECT_EQ(read->seed, 42u);
}

TEST(RunRecordTest, WhatIsNotARecordIsRefusedWithAReason) {
    std::string line = ToJsonLine(Sample());
    std::string wrongMode = line;
    // The length 6 covers the word and its two quotes, so the line stays valid JSON and only the
    // mode's value is wrong.
    wrongMode.replace(wrongMode.find("\"hide\""), 6, "\"fly\"");
    std::string noFrames = line;
    // Renaming the key leaves a well-formed object that lacks a required field.
    noFrames.replace(noFrames.find("\"frames\""), 8, "\"framez\"");
    std::string lateSighting = line;
    // The first "12.5" in the line is the sighting time, as the compiler's version reads 12.2.0. A
    // negative time must be refused.
    lateSighting.replace(lateSighting.find("12.5"), 4, "-1");
    std::string numberCommit = line;
    // Puts a bare number where a string belongs; 14 is the twelve characters and their quotes.
    numberCommit.replace(numberCommit.find("\"0123456789ab\""), 14, "12");
    for (const std::string& bad :
         {std::string("not json"), std::string("[1,2]"), std::string("{\"level_id\":3}"), wrongMode,
          noFrames, lateSighting, numberCommit, line.substr(0, line.size() / 2)}) {
        // Declared inside the loop, so a reason left by an earlier bad line can't satisfy the
        // check for this one.
        std::string error;
        EXPECT_FALSE(ParseRunRecord(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

}  // namespace
