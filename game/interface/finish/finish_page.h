#pragma once
// The page after a level: rewards, multiplier and the way back to the lobby. For now its
// object, shown and hidden by UISystem, and the skip event the level launcher listens to; its
// content comes with the finish page itself.

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace Shadehold::UserInterface::Finish {

class FinishPage : public Engine::Component {
public:
    // The player leaves the finish page for the lobby.
    Engine::Event<> OnSkipButtonClick;
};

}  // namespace Shadehold::UserInterface::Finish
