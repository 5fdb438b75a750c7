/*
 * Reads the characters' tuning from JSON and checks every value against a range. Each section has
 * its own reader function, and all of them add to one shared error list, so a single load can
 * report faults from several sections. ParseCharacterTuning runs them and hands out a tuning only
 * when that list stays empty. Loading from a file and the check of an assets folder both go
 * through it.
 */
#include "content/characters/character_tuning.h"

#include <optional>

#include "game/game_data/json_asset_reader.h"

namespace Shadehold::Content {

using GameData::AssetErrors;
using GameData::AssetLoad;
using GameData::JsonObjectReader;
using GameData::NumberRule;

namespace {

// Every rule has a finite top, so an overflowing number (1e999) is refused too.
NumberRule Above0UpTo(double max) {
    // Zero itself is refused, which suits speeds, durations and intervals that make no sense at
    // zero.
    return {.min = 0, .max = max, .minExclusive = true};
}
// Zero is accepted here, for values such as a stopping distance or a shortest wait.
NumberRule From0UpTo(double max) {
    return {.min = 0, .max = max};
}

constexpr double MaxDistance = 100;  // metres: larger than any level
constexpr double MaxSensitivity = 20;

AgentTuning ReadAgent(JsonObjectReader reader) {
    // The fields of a braced initializer are evaluated in the order written, so faults are added
    // in that order too.
    AgentTuning agent{
        .speed = reader.Float("speed", Above0UpTo(50)),
        .acceleration = reader.Float("acceleration", Above0UpTo(500)),
        .angularSpeed = reader.Float("angularSpeed", Above0UpTo(7200)),
        .stoppingDistance = reader.Float("stoppingDistance", From0UpTo(5)),
    };
    // Stays after the last read: it is given no list of names, so the members it can accept are
    // those asked for above. A new field has to be read before this call.
    reader.RejectUnknownMembers();
    return agent;
}

// A relation between fields is checked only once each of them was read without a fault: a
// missing or refused value reads as 0, and a second report about it would mislead.
Tools::MinMaxFloat ReadRange(JsonObjectReader reader, double max) {
    // The list may already hold faults from other sections, so the count is compared with this one
    // instead of testing for an empty list. A fault elsewhere then doesn't hide a bad range here.
    const size_t faultsBefore = reader.Errors().Count();
    Tools::MinMaxFloat range{.Min = reader.Float("min", From0UpTo(max)),
                             .Max = reader.Float("max", From0UpTo(max))};
    // Equal ends pass, giving a fixed value. With min 5 and max 3 the fault is reported at max;
    // with min 5 and a refused max, only the refusal is.
    if (reader.Errors().Count() == faultsBefore && range.Min > range.Max) {
        reader.Errors().Add(reader.PathOf("max"), "expected max >= min");
    }
    reader.RejectUnknownMembers();
    return range;
}

SurvivorBotTuning ReadSurvivorBot(JsonObjectReader reader) {
    SurvivorBotTuning bot{
        .agent = ReadAgent(reader.Object("agent")),
        .sectionsToFleeTo = reader.Int("sectionsToFleeTo", {.min = 1, .max = 1000}),
        .waitTime = ReadRange(reader.Object("waitTime"), 600),
        .stepInterval = reader.Float("stepInterval", Above0UpTo(10)),
    };
    reader.RejectUnknownMembers();
    return bot;
}

PlayerSurvivorTuning ReadPlayerSurvivor(JsonObjectReader reader) {
    PlayerSurvivorTuning player{
        .cameraViewSensitivity = reader.Float("cameraViewSensitivity", Above0UpTo(MaxSensitivity)),
        .stepInterval = reader.Float("stepInterval", Above0UpTo(10)),
        .invisibleAlpha = reader.Float("invisibleAlpha", GameData::Probability),
        .flashlightDuration = reader.Float("flashlightDuration", Above0UpTo(60)),
        .hunterNoticeRadius = reader.Float("hunterNoticeRadius", Above0UpTo(MaxDistance)),
    };
    reader.RejectUnknownMembers();
    return player;
}

HunterBotTuning ReadHunterBot(JsonObjectReader reader) {
    // Filled by statements, not by one initializer as in the other readers, so that the fault
    // count can be taken between two reads.
    HunterBotTuning bot;
    bot.agent = ReadAgent(reader.Object("agent"));
    bot.turnSpeed = reader.Float("turnSpeed", Above0UpTo(20));
    // Taken after the agent and turnSpeed, so a fault in those doesn't switch off the comparison
    // of the two distances below.
    const size_t faultsBefore = reader.Errors().Count();
    bot.playerTriggerDistance = reader.Float("playerTriggerDistance", Above0UpTo(MaxDistance));
    bot.playerChaseDistance = reader.Float("playerChaseDistance", Above0UpTo(MaxDistance));
    // A player let go nearer than where it is noticed would be picked and dropped at once.
    if (reader.Errors().Count() == faultsBefore &&
        bot.playerChaseDistance < bot.playerTriggerDistance) {
        // Equal distances are accepted. A trigger distance of 10 with a chase distance of 8 is
        // reported, although each is within its own range.
        reader.Errors().Add(reader.PathOf("playerChaseDistance"),
                            "expected playerChaseDistance >= playerTriggerDistance");
    }
    bot.stepInterval = reader.Float("stepInterval", Above0UpTo(10));
    bot.killReach = reader.Float("killReach", Above0UpTo(5));
    reader.RejectUnknownMembers();
    return bot;
}

PlayerHunterTuning ReadPlayerHunter(JsonObjectReader reader) {
    PlayerHunterTuning player{
        .cameraViewSensitivity = reader.Float("cameraViewSensitivity", Above0UpTo(MaxSensitivity)),
    };
    reader.RejectUnknownMembers();
    return player;
}

TongueTuning ReadTongue(JsonObjectReader reader) {
    TongueTuning tongue{
        .range = reader.Float("range", Above0UpTo(50)),
        .maxAngle = reader.Float("maxAngle", Above0UpTo(180)),
    };
    reader.RejectUnknownMembers();
    return tongue;
}

KeyTuning ReadKey(JsonObjectReader reader) {
    // A jump height of 0 is accepted, an animation duration of 0 is not.
    KeyTuning key{
        .animDuration = reader.Float("animDuration", Above0UpTo(10)),
        .jumpHeight = reader.Float("jumpHeight", From0UpTo(10)),
    };
    reader.RejectUnknownMembers();
    return key;
}

}  // namespace

AssetLoad<CharacterTuning> ParseCharacterTuning(std::string_view text, std::string fileName) {
    AssetErrors errors(std::move(fileName));
    std::optional<nlohmann::json> document = GameData::ParseJsonAsset(text, errors);
    // Text that can't be parsed ends the load here, since there are no members to check.
    if (!document) return GameData::FailedLoad<CharacterTuning>(errors);
    JsonObjectReader root(*document, "", errors);
    auto tuning = std::make_unique<CharacterTuning>(CharacterTuning{
        .survivorBot = ReadSurvivorBot(root.Object("survivorBot")),
        .playerSurvivor = ReadPlayerSurvivor(root.Object("playerSurvivor")),
        .hunterBot = ReadHunterBot(root.Object("hunterBot")),
        .playerHunter = ReadPlayerHunter(root.Object("playerHunter")),
        .tongue = ReadTongue(root.Object("tongue")),
        .key = ReadKey(root.Object("key")),
    });
    root.RejectUnknownMembers();
    // Tested only after every section and the root's own members are checked. Refused values read
    // as 0, so a tuning with any fault is dropped whole and those zeros never reach a character.
    if (!errors.Empty()) return GameData::FailedLoad<CharacterTuning>(errors);
    return {std::move(tuning), {}};
}

AssetLoad<CharacterTuning> LoadCharacterTuning(const std::filesystem::path& file) {
    return GameData::LoadAssetFile<CharacterTuning>(file, ParseCharacterTuning);
}

// Loads the file in full and keeps only the messages; the tuning is thrown away. An empty result
// means the file was accepted.
std::vector<std::string> CheckCharacterTuning(const std::filesystem::path& assetsFolder) {
    return LoadCharacterTuning(assetsFolder / CharacterTuningFile).errors;
}

}  // namespace Shadehold::Content
