#pragma once
// Ties level dressing to the level's progress: each time any level task completes, the
// authored reactions run (a television switches on, an egg takes a hit, a pumpkin's eyes
// light up). Listens only while enabled.

#include <functional>
#include <vector>

#include "engine/core/component.h"

namespace Shadehold::LevelTasks {
class GameplayTask;
}

namespace Shadehold::Props {

class TaskCompleteReaction final : public Engine::Component {
public:
    explicit TaskCompleteReaction(std::vector<std::function<void()>> reactions = {})
        : _reactions(std::move(reactions)) {}

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnTaskComplete(LevelTasks::GameplayTask& task);

    std::vector<std::function<void()>> _reactions;
};

}  // namespace Shadehold::Props
