#pragma once
// The drawer of the game's frames, shared by the window and the screenshot command: the one
// place where the renderers are put together. A frame is the main camera's 3D view in the
// current level's air (lighting and fog), with the characters' poses, then the names above the
// characters, then the interface; without a camera (the lobby) the interface over the dark.
// Names read as a person needs them: never through a wall or a body in front, never over one
// another or a text of the interface (the nearest keep their place, the others stack or go),
// fainter far off.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/graphics/hud_entry.h"
#include "engine/graphics/scene_renderer.h"
#include "engine/graphics/screen_label.h"
#include "engine/graphics/ui_renderer.h"
#include "engine/math/color.h"
#include "engine/platform/frame_drawer.h"

namespace Shadehold::Content {
struct GameAssets;
}

namespace Shadehold::Desktop {

// The dark of the game's empty frame.
inline constexpr Engine::Color BackgroundColour{0.02f, 0.02f, 0.035f, 1};

class GameFrameDrawer final : public Engine::FrameDrawer {
public:
    GameFrameDrawer(std::unique_ptr<Engine::SceneRenderer> scene,
                    std::unique_ptr<Engine::UiRenderer> interface,
                    const Content::GameAssets* assets);

    void Draw(int width, int height) override;

    // Every text, image and name the last frame showed, boxes in its pixels from the top left.
    std::vector<Engine::HudEntry> Hud();
    // The names over the world as the last frame drew them.
    const std::vector<Engine::ScreenLabel>& Labels() const { return _labels; }

    // How strongly a name at `distance` world units is drawn: whole near, fading far off.
    static float NameAlpha(float distance);

private:
    Engine::SceneAtmosphere CurrentAir() const;

    std::unique_ptr<Engine::SceneRenderer> _scene;
    std::unique_ptr<Engine::UiRenderer> _interface;
    Engine::ClearDrawer _clear;
    std::unordered_map<std::string, Engine::SceneAtmosphere> _airs;
    std::vector<Engine::ScreenLabel> _labels;
    int _height = 0;  // of the last frame
};

// Needs the GL context current and the current runtime made. `assets` (may be null: scenes
// other than the game's, such as the template demo) gives each level its air. Paints the
// interface's icons into the runtime. Null with the reason in `error` when a renderer cannot
// be made (no font, shaders that do not build).
std::unique_ptr<GameFrameDrawer> MakeGameFrameDrawer(const Content::GameAssets* assets,
                                                     std::string& error);

}  // namespace Shadehold::Desktop
