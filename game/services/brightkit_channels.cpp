/*
 * Forwards each channel's Raise to its callback list with the arguments unchanged. Nothing is
 * stored here, so a listener added after a raise does not learn of it.
 */
#include "game/services/brightkit_channels.h"

namespace Brightkit {

void CustomEvent::Raise() const {
    OnInvoke.Raise(_eventName);
}
void GameIsFinishedEvent::Raise(bool isWin) const {
    OnGameFinished.Raise(isWin);
}
void LevelChangedEvent::Raise(int levelNumber, const LevelData* levelData) const {
    OnLevelChanged.Raise(levelNumber, levelData);
}
void OpenMainMenuEvent::Raise() const {
    OnOpenMain.Raise();
}
void PlayerTapOnScreenEvent::Raise() const {
    OnTap.Raise();
}
void StartGameEvent::Raise(bool active) const {
    OnGameStarted.Raise(active);
}

}  // namespace Brightkit
