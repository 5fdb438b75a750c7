#pragma once
// The lobby page: chapters, levels and the Hide / Seek start. For now only what the
// interface system needs: its object is shown and hidden by UISystem, and it raises
// OnChapterUnlocked, which refreshes the overlay. The page's content comes with the lobby
// page itself.

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace Shadehold::UserInterface::Lobby {

class LobbyPage : public Engine::Component {
public:
    // Raised after the player unlocks a chapter (the key balance changed).
    Engine::Event<> OnChapterUnlocked;
};

}  // namespace Shadehold::UserInterface::Lobby
