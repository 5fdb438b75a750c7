#include "content/desktop/game_frame_drawer.h"

namespace Shadehold::Desktop {

std::unique_ptr<Engine::FrameDrawer> MakeGameFrameDrawer(std::string&) {
    // The 3D view and the interface come in here, drawn in that order over the clear.
    return std::make_unique<Engine::ClearDrawer>(BackgroundColour);
}

}  // namespace Shadehold::Desktop
