#pragma once
// The drawer of the game's frames, shared by the window and the screenshot command: the one
// place where the renderers are put together. A frame is the main camera's 3D view in the
// current level's air (lighting and fog), with the characters' poses, then the names above the
// characters, then the interface; without a camera (the lobby) the interface over the dark.

#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/platform/frame_drawer.h"

namespace Shadehold::Content {
struct GameAssets;
}

namespace Shadehold::Desktop {

// The dark of the game's empty frame.
inline constexpr Engine::Color BackgroundColour{0.02f, 0.02f, 0.035f, 1};

// Needs the GL context current and the current runtime made. `assets` (may be null: scenes
// other than the game's, such as the template demo) gives each level its air. Paints the
// interface's icons into the runtime. Null with the reason in `error` when a renderer cannot
// be made (no font, shaders that do not build).
std::unique_ptr<Engine::FrameDrawer> MakeGameFrameDrawer(const Content::GameAssets* assets,
                                                         std::string& error);

}  // namespace Shadehold::Desktop
