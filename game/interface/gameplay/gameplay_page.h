#pragma once
// The page shown while a level runs. For now only its object, shown and hidden by UISystem;
// its controls, task list, power-up screens and leaderboard come with the gameplay page
// itself.

#include "engine/core/component.h"

namespace Shadehold::UserInterface::Gameplay {

class GameplayPage : public Engine::Component {};

}  // namespace Shadehold::UserInterface::Gameplay
