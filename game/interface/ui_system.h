#pragma once
// The root of the game's screen interface in the lobby scene: the three full-screen pages
// and the overlay strip of balances. Exactly one page is visible at a time; pages switch
// only through the Show…Page operations. One instance registers itself when created; a
// later duplicate removes its own component.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Shadehold::UserInterface {

namespace Lobby {
class LobbyPage;
}
namespace Gameplay {
class GameplayPage;
}
namespace Finish {
class FinishPage;
}
class OverlayPage;

class UISystem : public Engine::Component {
public:
    // The registered system, or null when none is alive.
    static UISystem* Instance();

    // Each hides every page, refreshes the overlay from the stored balances, then shows its
    // page. Absent pages are skipped.
    void ShowLobbyPage();
    void ShowGameplayPage();
    void ShowFinishPage();
    // Deactivates the finish, the lobby and the gameplay page, in that order; never the
    // overlay.
    void HideAllPages();

    Lobby::LobbyPage* LobbyPage() const { return _lobbyPage.Get(); }
    Gameplay::GameplayPage* GameplayPage() const { return _gameplayPage.Get(); }
    UserInterface::OverlayPage* OverlayPage() const { return _overlayPage.Get(); }
    Finish::FinishPage* FinishPage() const { return _finishPage.Get(); }

    // Authored references; set before the object is first active.
    void SetPages(Lobby::LobbyPage* lobby, Gameplay::GameplayPage* gameplay,
                  UserInterface::OverlayPage* overlay, Finish::FinishPage* finish);

    // Registers (or removes a duplicate), then has the lobby's OnChapterUnlocked refresh the
    // overlay.
    void OnCreate() override;

private:
    void Show(Engine::Component* page);

    Engine::Ref<Lobby::LobbyPage> _lobbyPage;
    Engine::Ref<Gameplay::GameplayPage> _gameplayPage;
    Engine::Ref<UserInterface::OverlayPage> _overlayPage;
    Engine::Ref<Finish::FinishPage> _finishPage;
};

}  // namespace Shadehold::UserInterface
