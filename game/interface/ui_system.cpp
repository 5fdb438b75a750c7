/*
 * Switches between the full-screen pages by turning their objects on and off, and keeps the
 * balance strip up to date on each switch. The Show operations share one path: hide all three
 * pages, refresh the overlay, then activate the requested page. The pages are held as references
 * that read empty once their object is gone, so an absent page is skipped.
 */
#include "game/interface/ui_system.h"

#include "engine/core/game_object.h"
#include "game/interface/finish/finish_page.h"
#include "game/interface/gameplay/gameplay_page.h"
#include "game/interface/lobby/lobby_page.h"
#include "game/interface/overlay_page.h"

namespace Shadehold::UserInterface {
namespace {
// Reads empty once the registered system is destroyed.
Engine::Ref<UISystem> g_instance;

void SetPageActive(Engine::Component* page, bool active) {
    if (page) page->GetGameObject().SetActive(active);
}
}  // namespace

UISystem* UISystem::Instance() {
    return g_instance.Get();
}

void UISystem::SetPages(Lobby::LobbyPage* lobby, Gameplay::GameplayPage* gameplay,
                        UserInterface::OverlayPage* overlay, Finish::FinishPage* finish) {
    _lobbyPage = lobby;
    _gameplayPage = gameplay;
    _overlayPage = overlay;
    _finishPage = finish;
}

void UISystem::OnCreate() {
    // The reference tests empty again after the registered system is destroyed, so a system
    // created later can take its place.
    if (!g_instance) {
        g_instance = this;
    } else if (g_instance.Get() != this) {
        Engine::Destroy(*this);
    }
    // The pages are read once here, so SetPages must have run before; without a lobby or an
    // overlay no listener is added.
    Lobby::LobbyPage* lobby = _lobbyPage.Get();
    if (!lobby || !_overlayPage) return;
    // The listener holds a weak handle, so a destroyed overlay is never called.
    Engine::Ref<UserInterface::OverlayPage> overlay = _overlayPage;
    lobby->OnChapterUnlocked.Add([overlay] {
        if (overlay) overlay->UpdateElements();
    });
}

void UISystem::HideAllPages() {
    SetPageActive(_finishPage.Get(), false);
    SetPageActive(_lobbyPage.Get(), false);
    SetPageActive(_gameplayPage.Get(), false);
}

void UISystem::Show(Engine::Component* page) {
    HideAllPages();
    if (UserInterface::OverlayPage* overlay = _overlayPage.Get()) overlay->UpdateElements();
    SetPageActive(page, true);
}

void UISystem::ShowLobbyPage() {
    Show(_lobbyPage.Get());
}
void UISystem::ShowGameplayPage() {
    Show(_gameplayPage.Get());
}
void UISystem::ShowFinishPage() {
    Show(_finishPage.Get());
}

}  // namespace Shadehold::UserInterface
