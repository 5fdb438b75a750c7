#pragma once
// A game mode with no rules of its own, for tests of the base factory and of its owner. It
// counts the frame time it is fed.

#include "engine/core/event.h"
#include "game/level_flow/game_mode.h"

namespace Shadehold::GameModeLogic::Testing {

class BareMode final : public GameMode {
public:
    using GameMode::GameMode;
    Engine::Event<>& OnWin() override { return _win; }
    Engine::Event<bool>& OnLose() override { return _lose; }
    void Start() override {}
    void AddBonusTime(float) override {}
    void Pause() override {}
    void Update(float timeDelta) override { fed += timeDelta; }

    float fed = 0;

private:
    Engine::Event<> _win;
    Engine::Event<bool> _lose;
};

}  // namespace Shadehold::GameModeLogic::Testing
