#pragma once
// A level's cast for headless runs (balance checks, benchmarks) until the game modes place
// the characters themselves: it gives the built level its tasks and configurator, makes the
// hunter bot and the survivor bots from the templates at the level's spawn points,
// initialises them with the tuning and activates them, as a hide-mode round does after its
// hiding phase.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/characters/character_templates.h"
#include "content/levels/level_builder.h"
#include "engine/core/object.h"
#include "game/game_data/config_loaders.h"

namespace Shadehold::LevelOrganization {
class GameConfigurator;
}
namespace Shadehold::Characters::Hunter {
class HunterAI;
}
namespace Shadehold::Characters::Survivor {
class SurvivorAI;
}

namespace Shadehold::Content {

struct CastSettings {
    // Survivor bots: the level's spawn points in turn; beyond their count each extra one
    // stands at a random mesh point near its spawn point.
    int survivorBots = 1;
    // False: the bots' bodies are active but their brains are not, so they stand still.
    bool survivorsThink = true;
    // False: the hunter waits, as in a round's hiding phase, until its brain is activated.
    bool activateHunter = true;
    int hunterSkin = 0;
};

struct LevelCast {
    Engine::Ref<LevelOrganization::GameConfigurator> configurator;
    Engine::Ref<Characters::Hunter::HunterAI> hunter;
    std::vector<Engine::Ref<Characters::Survivor::SurvivorAI>> survivors;
};

// Gives the built level its task points and its configurator: the templates, the tuning, the
// spawn points and a level camera (off until a mode mounts it). `tuning` and `botsNames` must
// outlive the level.
LevelOrganization::GameConfigurator& ConfigureLevel(const BuiltLevel& level,
                                                    const CharacterTemplates& templates,
                                                    const GameData::TuningAssets& tuning,
                                                    const GameData::NamesList* botsNames = nullptr);

// Everything asked for is active when it returns. `tuning` must outlive the cast (the bodies keep
// its configs).
LevelCast CastLevel(const BuiltLevel& level, const CharacterTemplates& templates,
                    const GameData::TuningAssets& tuning, const CastSettings& settings = {});

// A whole headless round from the assets folder: its tuning files, the level file of that
// folder's levels/ built in the current runtime, the templates and the cast. Null, with
// every problem in `errors`, when a file does not load.
struct HeadlessRound {
    std::unique_ptr<GameData::TuningAssets> tuning;
    CharacterTuning characterTuning;
    BuiltLevel level;
    CharacterTemplates templates;
    LevelCast cast;
};

std::unique_ptr<HeadlessRound> StartHeadlessRound(const std::filesystem::path& assetsFolder,
                                                  std::string_view levelFile,
                                                  const CastSettings& settings,
                                                  std::vector<std::string>& errors);

}  // namespace Shadehold::Content
