/*
 * Checks the parsers for the tuning, names and rating files, both the exact error messages and the
 * values they read. Most error cases take the shipped file, change it with a JSON Patch and
 * compare the whole error list. Faults that a parsed document cannot hold, such as broken syntax
 * or a repeated key, are instead edited into the raw text. The last tests compare loaded values
 * with a separate parse of the same file and check the colour parser by itself.
 */
#include "game/game_data/config_loaders.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

using namespace Shadehold::GameData;

namespace {

// Returns the file as it is laid out on disk, so positions in errors from this text follow the
// shipped lines, unlike those from Patched.
std::string ShippedText(const char* file) {
    std::ifstream in(std::string(SHADEHOLD_ASSETS_DIR) + "/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Patched(const char* file, const char* patch) {
    return nlohmann::json::parse(ShippedText(file)).patch(nlohmann::json::parse(patch)).dump(2);
}

// The name selects the parser and is also the prefix of the messages; the content comes from text
// alone. A name other than the first two goes to the rating parser.
std::vector<std::string> ErrorsOf(const char* file, const std::string& text) {
    std::string kind(file);
    if (kind == "tuning.json") return ParseTuning(text, file).errors;
    if (kind == "names.json") return ParseNamesList(text, file).errors;
    return ParseRatingConfig(text, file).errors;
}

// One fault and its full message. The name becomes part of the test's name, so it must be unique
// and use characters that gtest accepts.
struct LoaderCase {
    const char* name;
    const char* file;
    const char* patch;  // JSON Patch applied to the shipped file
    const char* error;  // the one expected message
};

class LoaderErrors : public testing::TestWithParam<LoaderCase> {};

// Comparing whole vectors also fails a case in which one fault sets off a second message.
TEST_P(LoaderErrors, NameTheFileThePlaceThePathAndTheProblem) {
    const LoaderCase& c = GetParam();
    EXPECT_EQ(ErrorsOf(c.file, Patched(c.file, c.patch)), std::vector<std::string>{c.error});
}

// A missing field is reported at the opening brace of the object that lacks it, other faults at
// the value: 15:25 is the brace of hideGameModeConfig, 18:22 the value of TotalPlayTime inside it.
// A round bracket in a range excludes the bound. That matters for 1e-50, which is above 0 as a
// double but becomes 0 as a float. Adding or removing a shipped field can shift the line numbers
// expected here, and the quoted values follow the dump's spelling, so 1e9 appears as 1000000000.0.
INSTANTIATE_TEST_SUITE_P(
    Table, LoaderErrors,
    testing::Values(
        LoaderCase{"MissingField", "tuning.json",
                   R"([{"op":"remove","path":"/hideGameModeConfig/TotalPlayTime"}])",
                   "tuning.json:15:25: /hideGameModeConfig/TotalPlayTime: required field is "
                   "missing"},
        LoaderCase{"WrongType", "tuning.json",
                   R"([{"op":"replace","path":"/hideGameModeConfig/TotalPlayTime","value":"abc"}])",
                   "tuning.json:18:22: /hideGameModeConfig/TotalPlayTime: expected a number in "
                   "(0, 3600], got \"abc\""},
        LoaderCase{"NegativeTime", "tuning.json",
                   R"([{"op":"replace","path":"/timeBonus","value":-5}])",
                   "tuning.json:68:16: /timeBonus: expected a number in [0, 3600], got -5"},
        LoaderCase{"ProbabilityAboveOne", "tuning.json",
                   R"([{"op":"replace","path":"/chanceLast","value":1.5}])",
                   "tuning.json:4:17: /chanceLast: expected a number in [0, 1], got 1.5"},
        LoaderCase{"FractionalCount", "tuning.json",
                   R"([{"op":"replace","path":"/maxTasksOnLevel","value":2.5}])",
                   "tuning.json:34:22: /maxTasksOnLevel: expected an integer in [0, 10], got 2.5"},
        LoaderCase{"NoKillsToWin", "tuning.json",
                   R"([{"op":"replace","path":"/seekGameModeConfig/KillsToWin","value":0}])",
                   "tuning.json:38:19: /seekGameModeConfig/KillsToWin: expected an integer in [1, "
                   "1000], got 0"},
        LoaderCase{"StandingSurvivor", "tuning.json",
                   R"([{"op":"replace","path":"/survivorConfigs/bot_survivor/speed","value":0}])",
                   "tuning.json:54:16: /survivorConfigs/bot_survivor/speed: expected a number in "
                   "(0, 100], got 0"},
        LoaderCase{
            "TinySpeedKeptAsZero", "tuning.json",
            R"([{"op":"replace","path":"/survivorConfigs/bot_survivor/speed","value":1e-50}])",
            "tuning.json:54:16: /survivorConfigs/bot_survivor/speed: expected a number in (0, "
            "100], got 1e-50"},
        LoaderCase{
            "SpeedPastFloat", "tuning.json",
            R"([{"op":"replace","path":"/survivorConfigs/bot_survivor/speed","value":3.5e38}])",
            "tuning.json:54:16: /survivorConfigs/bot_survivor/speed: expected a number in (0, "
            "100], got 3.5e+38"},
        LoaderCase{"TinyHidePlayTime", "tuning.json",
                   R"([{"op":"replace","path":"/hideGameModeConfig/TotalPlayTime","value":1e-50}])",
                   "tuning.json:18:22: /hideGameModeConfig/TotalPlayTime: expected a number in "
                   "(0, 3600], got 1e-50"},
        LoaderCase{"TinyPlayTime", "tuning.json",
                   R"([{"op":"replace","path":"/seekGameModeConfig/TotalPlayTime","value":1e-50}])",
                   "tuning.json:40:22: /seekGameModeConfig/TotalPlayTime: expected a number in "
                   "(0, 3600], got 1e-50"},
        LoaderCase{
            "HugeStamina", "tuning.json",
            R"([{"op":"replace","path":"/survivorConfigs/player_survivor/stamina","value":1e30}])",
            "tuning.json:62:18: /survivorConfigs/player_survivor/stamina: expected a number in "
            "[0, 100000], got 1e+30"},
        LoaderCase{
            "HugeStun", "tuning.json",
            R"([{"op":"replace","path":"/hunterConfigs/bot_hunter/stunDuration","value":1e9}])",
            "tuning.json:24:23: /hunterConfigs/bot_hunter/stunDuration: expected a number in "
            "[0, 3600], got 1000000000.0"},
        LoaderCase{"HugeCount", "rating.json",
                   R"([{"op":"replace","path":"/firstPlace","value":18446744073709551615}])",
                   "rating.json:2:17: /firstPlace: expected an integer in [0, 1000000], got "
                   "18446744073709551615"},
        LoaderCase{"NoColours", "tuning.json",
                   R"([{"op":"replace","path":"/survivorColors","value":[]}])",
                   "tuning.json:42:21: /survivorColors: expected at least one colour, got []"},
        LoaderCase{"BadColour", "tuning.json",
                   R"([{"op":"replace","path":"/survivorColors/1","value":"red"}])",
                   "tuning.json:44:5: /survivorColors/1: expected a colour \"#RRGGBB\" or "
                   "\"#RRGGBBAA\", got \"red\""},
        LoaderCase{"UnknownReference", "tuning.json",
                   R"([{"op":"replace","path":"/botHunterConfig","value":"nobody"}])",
                   "tuning.json:2:22: /botHunterConfig: no entry \"nobody\" in /hunterConfigs"},
        LoaderCase{"MisspeltField", "tuning.json",
                   R"([{"op":"add","path":"/hideGameModeConfig/BonusTimePerTaks","value":3}])",
                   "tuning.json:16:25: /hideGameModeConfig/BonusTimePerTaks: unknown field"},
        LoaderCase{"NotAnObject", "tuning.json",
                   R"([{"op":"replace","path":"/hunterConfigs/bot_hunter","value":[1]}])",
                   "tuning.json:21:19: /hunterConfigs/bot_hunter: expected an object, got [1]"},
        LoaderCase{"NoNames", "names.json", R"([{"op":"replace","path":"/names","value":[]}])",
                   "names.json:2:12: /names: expected at least one name, got []"},
        LoaderCase{"EmptyName", "names.json", R"([{"op":"replace","path":"/names/2","value":""}])",
                   "names.json:5:5: /names/2: expected a non-empty string, got \"\""},
        LoaderCase{"NameTwice", "names.json",
                   R"([{"op":"replace","path":"/names/1","value":"Ash"}])",
                   "names.json:4:5: /names/1: \"Ash\" is listed twice"},
        LoaderCase{"MissingPlace", "rating.json", R"([{"op":"remove","path":"/thirdPlace"}])",
                   "rating.json:1:1: /thirdPlace: required field is missing"},
        LoaderCase{"NegativePoints", "rating.json",
                   R"([{"op":"replace","path":"/perKill","value":-1}])",
                   "rating.json:3:14: /perKill: expected an integer in [0, 1000000], got -1"}),
    [](const auto& info) { return std::string(info.param.name); });

// A small file with its faults on lines of their own: each value error names its place.
TEST(LoaderErrors, ValueErrorsNameTheLineAndColumnOfTheValue) {
    // On the fifth line the value of thirdPlace is at column 17 and the value of fourth at column
    // 30, so an unknown field is also placed at its value, not its key. The valid perKill and
    // thirdPlace add no error.
    const std::string text =
        "{\n  \"perKill\": 1,\n  \"firstPlace\": -3,\n  \"secondPlace\": 2.5,\n"
        "  \"thirdPlace\": 1, \"fourth\": 0\n}\n";
    EXPECT_EQ(ErrorsOf("rating.json", text),
              (std::vector<std::string>{
                  "rating.json:3:17: /firstPlace: expected an integer in [0, 1000000], got -3",
                  "rating.json:4:18: /secondPlace: expected an integer in [0, 1000000], got 2.5",
                  "rating.json:5:30: /fourth: unknown field"}));
}

TEST(LoaderErrors, MalformedJsonNamesTheLine) {
    std::string text = ShippedText("tuning.json");
    size_t line4 = 0;
    for (int i = 0; i < 3; ++i) line4 = text.find('\n', line4) + 1;
    text.insert(line4, "  oops\n");  // a new line 4
    auto errors = ErrorsOf("tuning.json", text);
    ASSERT_EQ(errors.size(), 1u);
    // Only the prefix is compared, because the rest of the message is left to the JSON library.
    EXPECT_TRUE(errors[0].starts_with("tuning.json:4:3: malformed JSON: ")) << errors[0];
}

// Past double's range the library itself refuses the number; the loader names the place.
TEST(LoaderErrors, ANumberPastDoubleNamesItsPlace) {
    std::string text = ShippedText("tuning.json");
    // The search text has 15 characters, the same count that replace takes out below. It includes
    // the shipped value, so a change to timeBonus stops the test at the assertion instead of
    // passing npos to replace.
    const size_t at = text.find("\"timeBonus\": 20");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 15, "\"timeBonus\": 1e400");
    for (const char* file : {"tuning.json", "names.json", "rating.json"}) {
        EXPECT_EQ(ErrorsOf(file, text),
                  std::vector<std::string>{std::string(file) +
                                           ":5:16: malformed JSON: number overflow parsing "
                                           "'1e400'"});
    }
}

TEST(LoaderErrors, AKeyGivenTwiceIsRefused) {
    std::string text = ShippedText("rating.json");
    // The second perKill takes the place where the thirdPlace key stood, hence 5:3, and the error
    // points at the key rather than the value. Raw text is needed because a parsed JSON object
    // holds a key once, so Patched could not produce this fault.
    text.insert(text.find("\"thirdPlace\""), "\"perKill\": 5, ");
    EXPECT_EQ(ErrorsOf("rating.json", text),
              std::vector<std::string>{
                  "rating.json:5:3: /perKill: a key given twice in one object (the first is at "
                  "2:3)"});
}

// Three unrelated faults, a value out of range, a missing field and a null in place of a number,
// must give three errors, so checking goes on after the first.
TEST(LoaderErrors, EveryProblemOfAFileIsReportedAndNothingIsLoaded) {
    auto load = ParseTuning(Patched("tuning.json", R"([
        {"op":"replace","path":"/chancePrevious","value":-1},
        {"op":"remove","path":"/flags"},
        {"op":"replace","path":"/hunterConfigs/player_hunter/stunDuration","value":null}])"),
                            "tuning.json");
    EXPECT_FALSE(load.Ok());
    EXPECT_EQ(load.errors.size(), 3u);
}

TEST(ConfigLoaders, ReadTheShippedValuesIntoTheAssets) {
    auto tuning = ParseTuning(ShippedText("tuning.json"), "tuning.json");
    ASSERT_TRUE(tuning.Ok()) << testing::PrintToString(tuning.errors);
    // Expected values come from a plain parse of the same file, so the shipped numbers can be
    // retuned without touching this test.
    auto raw = nlohmann::json::parse(ShippedText("tuning.json"));
    const GameConfig& config = *tuning.asset->gameConfig;
    EXPECT_EQ(config.MaxTasksOnLevel(), raw["maxTasksOnLevel"].get<int>());
    EXPECT_FLOAT_EQ(config.HideGameModeConfig().BonusTimePerTask,
                    raw["hideGameModeConfig"]["BonusTimePerTask"].get<float>());
    EXPECT_EQ(config.SeekGameModeConfig().KillsToWin,
              raw["seekGameModeConfig"]["KillsToWin"].get<int>());
    EXPECT_EQ(config.SurvivorColors().size(), raw["survivorColors"].size());
    EXPECT_EQ(config.Flags(), raw["flags"].get<std::vector<std::string>>());
    const std::string botName = raw["botSurvivorConfig"];
    ASSERT_NE(config.BotSurvivorConfig(), nullptr);
    // Compares addresses: the config has to point at the very object held in the map under that
    // name, not at an equal copy.
    EXPECT_EQ(config.BotSurvivorConfig(), tuning.asset->survivorConfigs.at(botName).get());
    EXPECT_FLOAT_EQ(config.BotSurvivorConfig()->Speed(),
                    raw["survivorConfigs"][botName]["speed"].get<float>());
    EXPECT_EQ(config.PlayerHunterConfig(),
              tuning.asset->hunterConfigs.at(raw["playerHunterConfig"].get<std::string>()).get());
}

TEST(ConfigLoaders, HexColoursReadAsChannelFractions) {
    auto opaque = ParseHexColor("#FF8000");
    ASSERT_TRUE(opaque);
    EXPECT_FLOAT_EQ(opaque->r, 1.0f);
    // Hex 80 is 128, and dividing by 255 gives about 0.502, so FF maps to exactly 1.
    EXPECT_FLOAT_EQ(opaque->g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(opaque->b, 0.0f);
    EXPECT_FLOAT_EQ(opaque->a, 1.0f);
    // Lower-case digits are accepted, and the optional fourth pair is alpha; without it, as above,
    // alpha is 1.
    auto clear = ParseHexColor("#00ff0000");
    ASSERT_TRUE(clear);
    EXPECT_FLOAT_EQ(clear->g, 1.0f);
    EXPECT_FLOAT_EQ(clear->a, 0.0f);
    // In order: no hash, too few digits, letters outside hex, seven digits, and a plus sign. The
    // last has the right length and would pass a number parser that accepts signs.
    for (const char* bad : {"FF8000", "#FF80", "#GG8000", "#FF8000F", "#+F8000"}) {
        EXPECT_FALSE(ParseHexColor(bad)) << bad;
    }
}

}  // namespace
