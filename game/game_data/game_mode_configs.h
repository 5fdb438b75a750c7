#pragma once
// Timing records of the two game modes, copied when read. The modes name them
// HideGameMode::Config and SeekGameMode::Config.

namespace Shadehold::GameData {

struct HideGameModeConfig {
    float TimeToHide = 0;        // seconds of the hiding phase before the hunter bot starts
    float TotalPlayTime = 0;     // seconds: initial length of the game timer
    float BonusTimePerTask = 0;  // seconds added to the game timer per completed task
};

struct SeekGameModeConfig {
    float TimeToHide = 0;     // seconds in which the bots hide and the player hunter is held
    float TotalPlayTime = 0;  // seconds: initial length of the game timer
    int KillsToWin = 0;       // kills needed to win when time runs out
};

}  // namespace Shadehold::GameData
