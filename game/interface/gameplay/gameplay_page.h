#pragma once
// The page shown while a level runs. For now its object (shown and hidden by UISystem) and the
// task progress bar that the player's survivor fills while it works on a task; the timer,
// survivor status, power-up screens and leaderboard come with the rest of the page.

#include "engine/core/component.h"
#include "engine/ui/image.h"

namespace Shadehold::UserInterface::Gameplay {

struct GameplayPageDef {
    Engine::UI::Image* taskProgressBar = nullptr;  // a filled image; its object is shown and hidden
};

class GameplayPage : public Engine::Component {
public:
    explicit GameplayPage(GameplayPageDef def = {}) : _taskProgressBar(def.taskProgressBar) {}

    Engine::UI::Image* TaskProgressBar() const { return _taskProgressBar.Get(); }

private:
    Engine::Ref<Engine::UI::Image> _taskProgressBar;
};

}  // namespace Shadehold::UserInterface::Gameplay
