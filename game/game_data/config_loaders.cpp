/*
 * Turns the text of the tuning, names and rating files into typed config objects or a list of
 * problems. Each parser parses the JSON, reads the members through a JsonObjectReader that writes
 * to one shared AssetErrors, rejects unknown members, and builds the final asset only when no
 * error was recorded. Reading goes on after a bad value, so one load can report several problems.
 * In the tuning file the survivor and hunter tables must be read before the fields that name their
 * entries.
 */
#include "game/game_data/config_loaders.h"

#include <charconv>
#include <set>

#include "game/game_data/json_asset_reader.h"

namespace Shadehold::GameData {

namespace fs = std::filesystem;
using nlohmann::json;

// Hex digits may be in either letter case. "#FF8000" gives red 1, green 128 / 255 (about 0.5),
// blue 0 and alpha 1; a wrong length, a missing '#' or a non-hex digit gives nullopt.
std::optional<Engine::Color> ParseHexColor(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    // Alpha starts opaque and is overwritten only when the text has a fourth pair.
    float channels[4] = {0, 0, 0, 1};
    // Pair i starts at character 1 + 2 * i, so 7 characters give i = 0 to 2 and 9 characters give
    // 0 to 3.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        unsigned value = 0;
        const char* begin = text.data() + 1 + i * 2;
        auto [end, error] = std::from_chars(begin, begin + 2, value, 16);
        // from_chars reports success after a single valid digit, so a pair like "1G" is caught
        // only by the check on where it stopped.
        if (error != std::errc() || end != begin + 2) return std::nullopt;
        channels[i] = float(value) / 255.0f;
    }
    return Engine::Color{channels[0], channels[1], channels[2], channels[3]};
}

namespace {

// Every tuning value has a finite bound: far past these a value is a typing slip, and the
// game's arithmetic is not meant for it.
constexpr NumberRule Speed{.min = 0, .max = 100, .minExclusive = true};
constexpr NumberRule StaminaAmount{.min = 0, .max = 100000};
constexpr NumberRule StaminaRate{.min = 0, .max = 100000};
constexpr NumberRule Seconds{.min = 0, .max = 3600};
// The minimum is exclusive: a play time of 0 is refused, while the Seconds rule accepts 0.
constexpr NumberRule PlayTime{.min = 0, .max = 3600, .minExclusive = true};
constexpr NumberRule Percent{.min = 0, .max = 1000};
constexpr NumberRule Count{.min = 0, .max = 1000000};

SurvivorConfigDef ReadSurvivor(JsonObjectReader reader) {
    SurvivorConfigDef def{
        .speed = reader.Float("speed", Speed),
        .stamina = reader.Float("stamina", StaminaAmount),
        .staminaLoss = reader.Float("staminaLoss", StaminaRate),
        .staminaRecovery = reader.Float("staminaRecovery", StaminaRate),
        .staminaStandRecovery = reader.Float("staminaStandRecovery", StaminaRate),
    };
    // This comes after the reads: the call takes no list of names, so the reader can tell known
    // members only by what was asked for before.
    reader.RejectUnknownMembers();
    return def;
}

HunterConfigDef ReadHunter(JsonObjectReader reader) {
    HunterConfigDef def{
        // Down to (not including) -100 %: a hunter may be slower than the bots, never still.
        .speedPercent =
            reader.Float("speedPercent", {.min = -100, .max = 1000, .minExclusive = true}),
        .speedUpPerKill = reader.Float("speedUpPerKill", Percent),
        .timeAddPerKill = reader.Float("timeAddPerKill", Seconds),
        .stunDuration = reader.Float("stunDuration", Seconds),
    };
    reader.RejectUnknownMembers();
    return def;
}

// Resolves a name stored in a root field to the config of that name in a table that is already
// filled. The pointer it returns leads to the object owned by the table's unique_ptr, so it is
// valid only while the table keeps that entry. An unknown name is recorded as an error and gives
// null.
template <class Config>
const Config* Lookup(JsonObjectReader& root, std::string_view field,
                     const std::map<std::string, std::unique_ptr<Config>, std::less<>>& configs,
                     std::string_view table) {
    std::string name = root.String(field);
    // An empty name is not looked up, so it gets no "no entry" message.
    if (name.empty()) return nullptr;
    auto found = configs.find(name);
    if (found == configs.end()) {
        root.Errors().Add(root.PathOf(field),
                          "no entry \"" + name + "\" in " + JsonPathAppend("", table));
        return nullptr;
    }
    return found->second.get();
}

// Bad entries are left out and reported under their own index. The shortened list never reaches a
// finished config, because a recorded error makes ParseTuning fail.
std::vector<Engine::Color> ReadColors(JsonObjectReader& root) {
    std::vector<Engine::Color> colors;
    const json* array = root.Array("survivorColors");
    if (!array) return colors;
    std::string path = root.PathOf("survivorColors");
    // The loop has nothing to report for an empty array, so that case needs its own error.
    if (array->empty()) root.Errors().Add(path, "expected at least one colour, got []");
    for (size_t i = 0; i < array->size(); ++i) {
        const json& item = (*array)[i];
        auto color =
            item.is_string() ? ParseHexColor(item.get_ref<const std::string&>()) : std::nullopt;
        if (!color) {
            root.Errors().Add(
                JsonPathAppend(path, i),
                "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + DescribeJsonValue(item));
            continue;
        }
        colors.push_back(*color);
    }
    return colors;
}

// An array of non-empty strings; `unique` rejects repeats.
std::vector<std::string> ReadStrings(JsonObjectReader& reader, std::string_view key, bool unique) {
    std::vector<std::string> out;
    const json* array = reader.Array(key);
    if (!array) return out;
    std::string path = reader.PathOf(key);
    // Holds the texts accepted so far; it stays empty when repeats are allowed.
    std::set<std::string, std::less<>> seen;
    for (size_t i = 0; i < array->size(); ++i) {
        const json& item = (*array)[i];
        if (!item.is_string() || item.get_ref<const std::string&>().empty()) {
            reader.Errors().Add(JsonPathAppend(path, i),
                                "expected a non-empty string, got " + DescribeJsonValue(item));
            continue;
        }
        const std::string& text = item.get_ref<const std::string&>();
        // insert gives false in `second` for a text already in the set: in ["A", "B", "A"] the
        // entry at index 2 is reported and the first "A" stays.
        if (unique && !seen.insert(text).second) {
            reader.Errors().Add(JsonPathAppend(path, i), "\"" + text + "\" is listed twice");
            continue;
        }
        out.push_back(text);
    }
    return out;
}

}  // namespace

AssetLoad<TuningAssets> ParseTuning(std::string_view text, std::string fileName) {
    AssetErrors errors(std::move(fileName));
    auto document = ParseJsonAsset(text, errors);
    // Without a parsed document there is nothing to read, so this failure returns at once; later
    // ones are collected up to the check at the end.
    if (!document) return FailedLoad<TuningAssets>(errors);

    auto tuning = std::make_unique<TuningAssets>();
    JsonObjectReader root(*document, "", errors);

    JsonObjectReader survivors = root.Object("survivorConfigs");
    // The member names are the config names themselves and free to choose, so the table gets no
    // unknown-member check; each entry gets one in ReadSurvivor.
    for (const std::string& name : survivors.MemberNames()) {
        tuning->survivorConfigs.emplace(
            name, std::make_unique<SurvivorConfig>(ReadSurvivor(survivors.Object(name))));
    }
    JsonObjectReader hunters = root.Object("hunterConfigs");
    for (const std::string& name : hunters.MemberNames()) {
        tuning->hunterConfigs.emplace(
            name, std::make_unique<HunterConfig>(ReadHunter(hunters.Object(name))));
    }

    GameConfigDef def;
    def.maxTasksOnLevel = root.Int("maxTasksOnLevel", {.min = 0, .max = 10});  // cells '0'-'9'
    def.chancePrevious = root.Float("chancePrevious", Probability);
    def.chanceLast = root.Float("chanceLast", Probability);
    def.timeBonus = root.Float("timeBonus", Seconds);
    def.coinsPerTask = root.Int("coinsPerTask", Count);

    JsonObjectReader hide = root.Object("hideGameModeConfig");
    def.hideGameModeConfig = {
        .TimeToHide = hide.Float("TimeToHide", Seconds),
        .TotalPlayTime = hide.Float("TotalPlayTime", PlayTime),
        .BonusTimePerTask = hide.Float("BonusTimePerTask", Seconds),
    };
    hide.RejectUnknownMembers();
    JsonObjectReader seek = root.Object("seekGameModeConfig");
    // Unlike the hide mode, this one has a kill goal, which must be at least 1.
    def.seekGameModeConfig = {
        .TimeToHide = seek.Float("TimeToHide", Seconds),
        .TotalPlayTime = seek.Float("TotalPlayTime", PlayTime),
        .KillsToWin = seek.Int("KillsToWin", {.min = 1, .max = 1000}),
    };
    seek.RejectUnknownMembers();

    def.survivorColors = ReadColors(root);
    // Flags may repeat, and an empty array is accepted, unlike for the colours.
    def.flags = ReadStrings(root, "flags", false);
    // The four lookups need both tables filled; run earlier, they would report every non-empty
    // name as missing.
    def.botSurvivorConfig =
        Lookup(root, "botSurvivorConfig", tuning->survivorConfigs, "survivorConfigs");
    def.playerSurvivorConfig =
        Lookup(root, "playerSurvivorConfig", tuning->survivorConfigs, "survivorConfigs");
    def.botHunterConfig = Lookup(root, "botHunterConfig", tuning->hunterConfigs, "hunterConfigs");
    def.playerHunterConfig =
        Lookup(root, "playerHunterConfig", tuning->hunterConfigs, "hunterConfigs");
    // The lookups read root fields too, so the check on the root has to wait until they are done.
    root.RejectUnknownMembers();

    // One recorded error drops the whole asset, tables included, before a GameConfig is made from
    // partial values.
    if (!errors.Empty()) return FailedLoad<TuningAssets>(errors);
    // The config's survivor and hunter pointers lead into the tables of this same TuningAssets, so
    // a GameConfig must not be used after its owner is gone. Moving the unique_ptr on return
    // leaves those addresses unchanged.
    tuning->gameConfig = std::make_unique<GameConfig>(std::move(def));
    return {std::move(tuning), {}};
}

AssetLoad<NamesList> ParseNamesList(std::string_view text, std::string fileName) {
    AssetErrors errors(std::move(fileName));
    auto document = ParseJsonAsset(text, errors);
    if (!document) return FailedLoad<NamesList>(errors);
    JsonObjectReader root(*document, "", errors);
    std::vector<std::string> names = ReadStrings(root, "names", true);
    // The message is for a list that really is empty, as in {"names": []}. If entries were
    // rejected, their errors already explain the empty result, and a root that is not an object
    // has no list to judge.
    if (root.IsObject() && errors.Empty() && names.empty()) {
        errors.Add(root.PathOf("names"), "expected at least one name, got []");
    }
    root.RejectUnknownMembers();
    if (!errors.Empty()) return FailedLoad<NamesList>(errors);
    return {std::make_unique<NamesList>(std::move(names)), {}};
}

// The four values do not depend on each other; each is a whole number from 0 to 1000000, both ends
// allowed.
AssetLoad<RatingCalculationConfig> ParseRatingConfig(std::string_view text, std::string fileName) {
    AssetErrors errors(std::move(fileName));
    auto document = ParseJsonAsset(text, errors);
    if (!document) return FailedLoad<RatingCalculationConfig>(errors);
    JsonObjectReader root(*document, "", errors);
    RatingCalculationConfigDef def{
        .perKill = root.Int("perKill", Count),
        .firstPlace = root.Int("firstPlace", Count),
        .secondPlace = root.Int("secondPlace", Count),
        .thirdPlace = root.Int("thirdPlace", Count),
    };
    root.RejectUnknownMembers();
    if (!errors.Empty()) return FailedLoad<RatingCalculationConfig>(errors);
    return {std::make_unique<RatingCalculationConfig>(def), {}};
}

// The parser is passed in as a function, so the three loaders share the file handling, and the
// parsers need only text and a name for their errors.
AssetLoad<TuningAssets> LoadTuning(const fs::path& file) {
    return LoadAssetFile<TuningAssets>(file, ParseTuning);
}
AssetLoad<NamesList> LoadNamesList(const fs::path& file) {
    return LoadAssetFile<NamesList>(file, ParseNamesList);
}
AssetLoad<RatingCalculationConfig> LoadRatingConfig(const fs::path& file) {
    return LoadAssetFile<RatingCalculationConfig>(file, ParseRatingConfig);
}

}  // namespace Shadehold::GameData
