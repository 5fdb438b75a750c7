#pragma once
// Authored data of the arrow minigame, with nothing in it yet.

namespace MG::Arrow {

struct MGGameData {};

}  // namespace MG::Arrow
