#pragma once
// The drawer of the game's frames, shared by the window and the screenshot command: the one
// place where the renderers are put together.

#include <memory>
#include <string>

#include "engine/math/color.h"
#include "engine/platform/frame_drawer.h"

namespace Shadehold::Desktop {

// The dark of the game's empty frame.
inline constexpr Engine::Color BackgroundColour{0.02f, 0.02f, 0.035f, 1};

// Needs the GL context current. Null with the reason in `error` when a renderer cannot be
// made (its shaders do not compile on this driver).
std::unique_ptr<Engine::FrameDrawer> MakeGameFrameDrawer(std::string& error);

}  // namespace Shadehold::Desktop
