#pragma once
// The framework's fixed event channels, each with one typed callback list (see
// callback_list.h for the add / remove / raise rules).

#include <string>

#include "game/services/callback_list.h"

namespace Brightkit {

// The framework's per-level data asset (defined with the framework's level template).
class LevelData;

// Passes its own authored name, so one listener can serve several channels.
class CustomEvent {
public:
    explicit CustomEvent(std::string eventName = {}) : _eventName(std::move(eventName)) {}
    const std::string& EventName() const { return _eventName; }

    CallbackList<const std::string&> OnInvoke;
    void Raise() const;

private:
    std::string _eventName;
};

class GameIsFinishedEvent {
public:
    CallbackList<bool> OnGameFinished;
    void Raise(bool isWin) const;
};

class LevelChangedEvent {
public:
    CallbackList<int, const LevelData*> OnLevelChanged;
    void Raise(int levelNumber, const LevelData* levelData) const;
};

class OpenMainMenuEvent {
public:
    CallbackList<> OnOpenMain;
    void Raise() const;
};

class PlayerTapOnScreenEvent {
public:
    CallbackList<> OnTap;
    void Raise() const;
};

class StartGameEvent {
public:
    CallbackList<bool> OnGameStarted;
    void Raise(bool active) const;
};

}  // namespace Brightkit
