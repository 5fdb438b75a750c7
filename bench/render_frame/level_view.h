#pragma once
// A shipped level seen from a survivor spawn down its longest straight view, with the
// survivors and one hunter in each skin standing in that view, the lamps lit, a flashlight on
// the camera, and the characters' poses: what the render benchmark draws and writes out.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "content/characters/headless_cast.h"
#include "engine/graphics/scene_renderer.h"

namespace Engine {
class Camera;
}

namespace Shadehold::Bench {

struct LevelView {
    std::unique_ptr<Content::HeadlessRound> round;
    Engine::Camera* camera = nullptr;
    Engine::SceneAtmosphere atmosphere;
    int characters = 0;
};

// In the current runtime; null with the reason in `error` when the level does not load.
std::unique_ptr<LevelView> MakeLevelView(const std::filesystem::path& assets,
                                         std::string_view levelFile, std::string& error);

}  // namespace Shadehold::Bench
