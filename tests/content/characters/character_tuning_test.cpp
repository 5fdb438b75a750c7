/*
 * Checks how character tuning is loaded: the shipped file must arrive with its own values, and a
 * damaged copy must give an error naming the file, the place and the JSON path. Most tests take a
 * fresh copy from ShippedJson, damage one value in memory, dump it to text and hand that to
 * ParseCharacterTuning, so they share no changed state and write nothing to disk. The wide table
 * looks for parts of a message; the smaller one on related values compares the whole error list.
 */
#include "content/characters/character_tuning.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/game_data/json_asset_reader.h"

using namespace Shadehold;
using ::testing::HasSubstr;

namespace {

const std::filesystem::path ShippedFile =
    std::filesystem::path(SHADEHOLD_ASSETS_DIR) / Content::CharacterTuningFile;

// An ASSERT cannot be used here because the function returns a value. An unreadable file is
// therefore recorded as a failure and the caller goes on with an empty object.
nlohmann::json ShippedJson() {
    GameData::AssetErrors errors("characters.json");
    auto json = GameData::ReadJsonAsset(ShippedFile, errors);
    EXPECT_TRUE(json.has_value());
    return json.value_or(nlohmann::json::object());
}

std::string JoinedErrors(const GameData::AssetLoad<Content::CharacterTuning>& load) {
    std::string all;
    for (const std::string& error : load.errors) all += error + "\n";
    return all;
}

TEST(CharacterTuning, TheShippedFileLoadsWithItsValues) {
    auto load = Content::LoadCharacterTuning(ShippedFile);
    ASSERT_TRUE(load.Ok()) << JoinedErrors(load);
    nlohmann::json json = ShippedJson();
    // The expected values are read from the same file, so retuning it does not break the test; a
    // field filled from the wrong key does, if the two values differ.
    EXPECT_FLOAT_EQ(load.asset->hunterBot.playerTriggerDistance,
                    json["hunterBot"]["playerTriggerDistance"].get<float>());
    EXPECT_EQ(load.asset->survivorBot.sectionsToFleeTo,
              json["survivorBot"]["sectionsToFleeTo"].get<int>());
    EXPECT_FLOAT_EQ(load.asset->survivorBot.waitTime.Max,
                    json["survivorBot"]["waitTime"]["max"].get<float>());
    EXPECT_FLOAT_EQ(load.asset->tongue.maxAngle, json["tongue"]["maxAngle"].get<float>());
    EXPECT_TRUE(Content::CheckCharacterTuning(SHADEHOLD_ASSETS_DIR).empty());
}

struct BadValue {
    std::string pointer;  // JSON pointer of the value replaced
    nlohmann::json value;
    std::string expected;    // in the message after "file: pointer: "
    std::string reported{};  // the pointer named, when not the value's own
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadValue. Without it a failing row would be printed as raw bytes.
void PrintTo(const BadValue& bad, std::ostream* out) {
    *out << bad.pointer << " = " << bad.value;
}

class CharacterTuningBadValue : public ::testing::TestWithParam<BadValue> {};

TEST_P(CharacterTuningBadValue, IsRefusedWithFilePlaceAndPath) {
    const BadValue& bad = GetParam();
    nlohmann::json json = ShippedJson();
    // Indexing with a pointer creates a member that does not exist yet, so the same line replaces
    // a value and adds the unknown field.
    json[nlohmann::json::json_pointer(bad.pointer)] = bad.value;
    auto load = Content::ParseCharacterTuning(json.dump(), "characters.json");
    ASSERT_FALSE(load.Ok());
    // Exactly one error: a bad value must not set off a second complaint. It also guards the
    // errors[0] below.
    ASSERT_EQ(load.errors.size(), 1u) << JoinedErrors(load);
    const std::string& named = bad.reported.empty() ? bad.pointer : bad.reported;
    // The text is one line: the place is line 1 and a column.
    EXPECT_THAT(load.errors[0], ::testing::StartsWith("characters.json:1:"));
    // The colons on both sides pin the whole path. Setting waitTime/min to 5 must give ":
    // /survivorBot/waitTime/max: expected max >= min", naming the other value of the pair.
    EXPECT_THAT(load.errors[0], HasSubstr(": " + named + ": " + bad.expected));
}

// The relation rows count on the shipped values: the longest wait must stay under 5 and the chase
// distance under 20, or no error arises. 1e300 is a valid double that no float can hold.
INSTANTIATE_TEST_SUITE_P(
    Table, CharacterTuningBadValue,
    ::testing::Values(
        BadValue{"/survivorBot/agent/speed", 0, "expected a number in"},
        BadValue{"/survivorBot/agent/acceleration", -1, "expected a number in"},
        BadValue{"/hunterBot/agent/stoppingDistance", 6, "expected a number in"},
        BadValue{"/survivorBot/sectionsToFleeTo", 0, "expected an integer in"},
        BadValue{"/survivorBot/sectionsToFleeTo", 2.5, "expected an integer in"},
        BadValue{"/survivorBot/waitTime/min", -0.5, "expected a number in"},
        BadValue{"/playerSurvivor/invisibleAlpha", 1.5, "expected a number in"},
        BadValue{"/playerSurvivor/flashlightDuration", "long", "expected a number in"},
        BadValue{"/hunterBot/turnSpeed", 1e300, "expected a number in"},
        BadValue{"/hunterBot/killReach", 0, "expected a number in"},
        BadValue{"/tongue/maxAngle", 181, "expected a number in"},
        BadValue{"/key/animDuration", 0, "expected a number in"},
        BadValue{"/playerHunter/cameraViewSensitivity", nullptr, "expected a number in"},
        // Relations between two values.
        BadValue{"/survivorBot/waitTime/min", 5, "expected max >= min",
                 "/survivorBot/waitTime/max"},
        BadValue{"/hunterBot/playerTriggerDistance", 20,
                 "expected playerChaseDistance >= playerTriggerDistance",
                 "/hunterBot/playerChaseDistance"},
        BadValue{"/hunterBot/turnSpeeed", 1, "unknown field"}));

TEST(CharacterTuning, AMissingFieldIsNamed) {
    nlohmann::json json = ShippedJson();
    json["key"].erase("jumpHeight");
    auto load = Content::ParseCharacterTuning(json.dump(), "characters.json");
    ASSERT_FALSE(load.Ok());
    EXPECT_THAT(JoinedErrors(load), HasSubstr(": /key/jumpHeight: required field is missing"));
}

struct RelationFault {
    const char* name;
    std::string object;    // the JSON pointer of the object that holds the two related values
    std::string key;       // the value removed or spoilt
    // Since null means removal here, an explicit null in the file cannot be a row of this table.
    nlohmann::json value;  // its new value; null removes it
    const char* message;   // after "file:line:column: object/key: "
};

class RelatedValueFault : public ::testing::TestWithParam<RelationFault> {};

// A value that takes part in a relation (max >= min, chase >= trigger distance) and is
// missing or refused is reported once: the relation is not checked against its stand-in 0.
TEST_P(RelatedValueFault, IsReportedOnceAtItsPlace) {
    const RelationFault& fault = GetParam();
    nlohmann::json json = ShippedJson();
    const nlohmann::json::json_pointer object(fault.object);
    if (fault.value.is_null()) {
        json[object].erase(fault.key);
    } else {
        json[object][fault.key] = fault.value;
    }
    // Dumped after the change, because the offsets below are positions in this very text.
    const std::string text = json.dump();
    // The place is the value's own, or for a missing one the opening brace of its object.
    const std::string parentKey = "\"" + object.back() + "\":";
    // Just past the parent's colon, which is its opening brace. This takes the first key of that
    // name in the text.
    const size_t objectAt = text.find(parentKey) + parentKey.size();
    // The 3 covers two quotes and the colon. In {"a":{"max":601}} objectAt is 5, "max": is found
    // at 6, and 6 + 3 + 3 = 12 is the first digit, reported as column 13. Searching from objectAt
    // skips equal keys in earlier objects.
    const size_t at = fault.value.is_null()
                          ? objectAt
                          : text.find("\"" + fault.key + "\":", objectAt) + fault.key.size() + 3;
    auto load = Content::ParseCharacterTuning(text, "characters.json");
    EXPECT_EQ(load.errors,
              std::vector<std::string>{"characters.json:1:" + std::to_string(at + 1) + ": " +
                                       fault.object + "/" + fault.key + ": " + fault.message});
}

// The names become test name suffixes, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Table, RelatedValueFault,
    ::testing::Values(RelationFault{"NoChaseDistance", "/hunterBot", "playerChaseDistance", nullptr,
                                    "required field is missing"},
                      RelationFault{"NoTriggerDistance", "/hunterBot", "playerTriggerDistance",
                                    nullptr, "required field is missing"},
                      RelationFault{"ChaseDistanceAsText", "/hunterBot", "playerChaseDistance",
                                    "far", "expected a number in (0, 100], got \"far\""},
                      RelationFault{"NoLongestWait", "/survivorBot/waitTime", "max", nullptr,
                                    "required field is missing"},
                      RelationFault{"LongestWaitPastItsRange", "/survivorBot/waitTime", "max", 601,
                                    "expected a number in [0, 600], got 601"}),
    [](const auto& info) { return std::string(info.param.name); });

// The number is put in as text because a double cannot hold 1e999: it would become infinity, which
// dumps as null.
TEST(CharacterTuning, AnOverflowingNumberIsRefusedNotThrown) {
    std::string text = ShippedJson().dump();
    const std::string field = "\"range\":6";
    // Stops here if the shipped range is no longer written as 6; replacing at npos would throw.
    ASSERT_NE(text.find(field), std::string::npos);
    text.replace(text.find(field), field.size(), "\"range\":1e999");
    GameData::AssetLoad<Content::CharacterTuning> load;
    ASSERT_NO_THROW(load = Content::ParseCharacterTuning(text, "characters.json"));
    ASSERT_FALSE(load.Ok());
    EXPECT_THAT(JoinedErrors(load), HasSubstr("characters.json"));
}

TEST(CharacterTuning, AMissingOrMalformedFileIsReportedWithItsName) {
    auto missing = Content::CheckCharacterTuning("/nonexistent/assets");
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_THAT(missing[0], HasSubstr("/nonexistent/assets/characters.json"));

    // The text ends where a value is due, so this is a syntax error with a place, unlike the
    // unreadable file above.
    auto malformed = Content::ParseCharacterTuning("{\"tongue\": ", "characters.json");
    ASSERT_FALSE(malformed.Ok());
    EXPECT_THAT(malformed.errors[0], HasSubstr("characters.json:1:"));
}

}  // namespace
