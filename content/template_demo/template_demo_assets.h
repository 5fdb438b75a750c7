#pragma once
// The authored content of the demo: its channels, audio and score data, the level list and
// the minigames' sectors. One set per run; it outlives the scene built from it. Made once the
// preferences store is registered (the audio data writes its switches when made).

#include <array>
#include <vector>

#include "game/framework_template/level_data.h"
#include "game/framework_template/level_manager_data.h"
#include "game/framework_template/mg_roulet_data.h"
#include "game/framework_template/mg_sector_condition_data.h"
#include "game/framework_template/mg_sector_data.h"
#include "game/services/audio_data_manager.h"
#include "game/services/brightkit_channels.h"
#include "game/services/score_data.h"

namespace Shadehold::Content::TemplateDemo {

// The track: the ball starts at z = 0 and the finish line lies at FinishZ.
inline constexpr float FinishZ = 20;
inline constexpr int LevelCount = 2;

struct TemplateDemoAssets {
    TemplateDemoAssets();
    TemplateDemoAssets(const TemplateDemoAssets&) = delete;
    TemplateDemoAssets& operator=(const TemplateDemoAssets&) = delete;

    Brightkit::GameIsFinishedEvent gameIsFinished;
    Brightkit::LevelChangedEvent levelChanged;
    Brightkit::StartGameEvent startGame;
    Brightkit::AudioDataManager audio;
    Brightkit::ScoreData score;
    std::array<Brightkit::LevelData, LevelCount> levels;
    // The level templates point at the assets above, so this comes after them.
    Brightkit::LevelManagerData levelManagerData;
    std::vector<MG::Arrow::MGRouletData> wheelSectors;
    std::vector<MG::Arrow::MGSectorData> barSectors;
    std::vector<MG::Arrow::MGSectorConditionData> barConditions;
};

}  // namespace Shadehold::Content::TemplateDemo
