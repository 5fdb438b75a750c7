#pragma once
// The lobby page built in code on the lobby's canvas, by anchors, in the units of the screen's
// shape (ShapeLayout), so it holds on a portrait and on a landscape screen: the chapter's
// background over the whole page; the player's name top left (the overlay's balances stand
// top right); the following chapter's lock and the keys status under the balances; the game's
// title and the chapter's name under them on a portrait screen, between them on a landscape
// one; the level carousel across the middle between the previous (left) and next (right)
// chapter buttons, and the Hide and Seek buttons at the bottom; the locked view, with the
// chapter's price, in the carousel's place for a locked chapter; the hand pointer beside the
// next button.

#include "engine/core/transform.h"

namespace Shadehold::UserInterface::Lobby {
class LobbyPage;
}

namespace Shadehold::Content {

// Characters a player name may have.
inline constexpr int PlayerNameCharacterLimit = 16;

// The page's object covers `canvas` and is active (the lobby is the page shown first).
UserInterface::Lobby::LobbyPage& BuildLobbyPage(Engine::Transform& canvas);

}  // namespace Shadehold::Content
