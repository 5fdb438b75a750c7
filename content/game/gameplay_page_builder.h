#pragma once
// The gameplay page built in code on the lobby's canvas, in the units of the screen's shape
// (ShapeLayout; a landscape screen moves the banners, the task bar and the tutorial's hints and
// shows the leaderboard smaller):
// the controls at the bottom (the movement joystick lower left, the power-up column lower right,
// the swipe area behind them over the rest of the screen), the time, the alive count and the
// survivors' frames at the top, the banners and the countdown in the middle, the full-screen
// alarm and blood, the task list top left under the alive count, the task labels and arrows
// over the world, and over everything the power-up offer, the tutorial and the leaderboard.

#include <string_view>

#include "engine/core/transform.h"

namespace Shadehold::GameData {
class RatingCalculationConfig;
}
namespace Shadehold::UserInterface::Gameplay {
class GameplayPage;
}

namespace Shadehold::Content {

// The tutorial's words to each role.
inline constexpr std::string_view HideTutorialHint =
    "Hide from the hunter and finish the tasks.\nTap to start";
inline constexpr std::string_view SeekTutorialHint =
    "You are the hunter: find and catch the survivors.\nTap to start";

struct GameplayPageSettings {
    float showSkipButtonDelay = 2;  // real-time seconds before the offer's skip button shows
    int tutorialLevelMin = 0;       // the stored level numbers that show the tutorial
    int tutorialLevelMax = 0;
    // The leaderboard's points per place; outlives the page. Absent, every place scores 0.
    const GameData::RatingCalculationConfig* ratingConfig = nullptr;
};

// The page's object covers `canvas` and is inactive (UISystem shows it).
UserInterface::Gameplay::GameplayPage& BuildGameplayPage(Engine::Transform& canvas,
                                                         const GameplayPageSettings& settings = {});

}  // namespace Shadehold::Content
