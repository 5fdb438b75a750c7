#pragma once
// The characters' own tuning, from assets/characters.json: what the templates author on the
// brains, agents, controls, triggers and looks. The speeds, stamina and stun of the bodies
// live in tuning.json (SurvivorConfig, HunterConfig); this file holds the rest.
//
// characters.json, every field required, unknown fields refused:
//   survivorBot   {agent, sectionsToFleeTo, waitTime {min, max}, stepInterval}
//   playerSurvivor {cameraViewSensitivity, stepInterval, invisibleAlpha, flashlightDuration,
//                   hunterNoticeRadius}
//   hunterBot     {agent, turnSpeed, playerTriggerDistance, playerChaseDistance, stepInterval,
//                  killReach}
//   playerHunter  {cameraViewSensitivity}
//   tongue        {range, maxAngle}
//   key           {animDuration, jumpHeight}
// where agent is {speed, acceleration, angularSpeed, stoppingDistance}.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_data/config_loaders.h"
#include "game/game_data/min_max_float.h"

namespace Shadehold::Content {

// The navigation agent of a bot. Bodies move at their own speed; the agent's speed and
// acceleration shape the planned velocity, which the brains use for direction and turning.
struct AgentTuning {
    float speed = 4;             // metres per second, (0, 50]
    float acceleration = 12;     // metres per second squared, (0, 500]
    float angularSpeed = 360;    // degrees per second, (0, 7200]
    float stoppingDistance = 0;  // metres, [0, 5]
};

struct SurvivorBotTuning {
    AgentTuning agent{};
    int sectionsToFleeTo = 3;                         // farthest sections to choose among, >= 1
    Tools::MinMaxFloat waitTime{.Min = 1, .Max = 3};  // seconds of pause, 0 <= Min <= Max
    float stepInterval = 1.5f;                        // the step sounds' interval factor, > 0
};

struct PlayerSurvivorTuning {
    float cameraViewSensitivity = 1;  // full turns per screen width of swipe, (0, 20]
    float stepInterval = 1.5f;        // > 0
    float invisibleAlpha = 0.5f;      // hands' opacity while invisible, [0, 1]
    float flashlightDuration = 2;     // seconds of real time, (0, 60]
    float hunterNoticeRadius = 4;     // radius of the trigger that notices the hunter, metres
};

struct HunterBotTuning {
    AgentTuning agent{};
    float turnSpeed = 1.5f;           // full turns per second, (0, 20]
    float playerTriggerDistance = 6;  // metres, > 0
    float playerChaseDistance = 12;   // metres, >= playerTriggerDistance
    float stepInterval = 2;           // > 0
    float killReach = 0.9f;           // radius of the kill trigger, metres, (0, 5]
};

struct PlayerHunterTuning {
    float cameraViewSensitivity = 1;  // (0, 20]
};

struct TongueTuning {
    float range = 6;      // metres, (0, 50]
    float maxAngle = 30;  // degrees either side, (0, 180]
};

struct KeyTuning {
    float animDuration = 0.6f;  // seconds, (0, 10]
    float jumpHeight = 1;       // metres, [0, 10]
};

struct CharacterTuning {
    SurvivorBotTuning survivorBot{};
    PlayerSurvivorTuning playerSurvivor{};
    HunterBotTuning hunterBot{};
    PlayerHunterTuning playerHunter{};
    TongueTuning tongue{};
    KeyTuning key{};
};

inline constexpr std::string_view CharacterTuningFile = "characters.json";

// All or nothing: the tuning, or every problem with file, line, column and JSON path.
GameData::AssetLoad<CharacterTuning> LoadCharacterTuning(const std::filesystem::path& file);
GameData::AssetLoad<CharacterTuning> ParseCharacterTuning(std::string_view text,
                                                          std::string fileName);
// For `shadehold check-assets`: the problems of `assetsFolder`/characters.json, none when it
// loads.
std::vector<std::string> CheckCharacterTuning(const std::filesystem::path& assetsFolder);

}  // namespace Shadehold::Content
