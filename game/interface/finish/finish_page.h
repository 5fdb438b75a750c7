#pragma once
// The page after a level: rewards, multiplier and the way back to the lobby. For now only
// its object, shown and hidden by UISystem; its content comes with the finish page itself.

#include "engine/core/component.h"

namespace Shadehold::UserInterface::Finish {

class FinishPage : public Engine::Component {};

}  // namespace Shadehold::UserInterface::Finish
