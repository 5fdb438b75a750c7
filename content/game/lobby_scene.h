#pragma once
// The lobby scene: the objects that live for the whole run, each a root carrying
// Core::DoNotDestroyOnLoad, so every level scene is loaded beside them:
// - "UISystem": the screen canvas with its four pages (the lobby page active, the gameplay
//   and finish pages inactive, the overlay strip with the coin and key counters over them),
//   in layout units of the 1080 x 1920 portrait reference fitted into the screen; the fit
//   follows the screen every frame, and the pages' anchors spread over a wider or taller one;
// - "LevelsManager": the level launcher with its scene loader, and the default audio listener
//   on a child object of its own (the launcher switches that object off while a level runs);
// - "Wallet" and "PowerUpsManager".
// Loading the lobby again builds them again; each later copy removes its whole object, so
// the first ones stay the only ones.

namespace Shadehold::Content {

struct GameAssets;

// Builds the lobby's roots in the scene being built. `assets` outlives them.
void BuildLobby(const GameAssets& assets);

}  // namespace Shadehold::Content
