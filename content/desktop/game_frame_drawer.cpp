/*
 * Composes one frame from two renderers: the 3D scene with its atmosphere, then the name labels,
 * then the interface on top. The labels collected in Draw are kept, together with the frame's
 * height, so that Hud can describe exactly that frame afterwards. The atmospheres are copied out
 * of the level plans once, at construction, and looked up by level id for each frame that has a
 * camera.
 */
#include "content/desktop/game_frame_drawer.h"

#include <algorithm>

#include "content/game/game_assets.h"
#include "content/icons/icon_art.h"
#include "content/poses/character_poses.h"
#include "engine/render/camera.h"
#include "game/level_flow/level_so.h"
#include "game/level_flow/levels_manager.h"

namespace Shadehold::Desktop {

namespace {

// Names are whole up to here and fade to the faintest at the far end (world units).
constexpr float NameFadeStart = 10, NameFadeEnd = 30, FaintestName = 0.45f;

}  // namespace

// Without assets the table of airs stays empty and every frame gets the default atmosphere. Should
// two plans share an id, emplace keeps the first.
GameFrameDrawer::GameFrameDrawer(std::unique_ptr<Engine::SceneRenderer> scene,
                                 std::unique_ptr<Engine::UiRenderer> interface,
                                 const Content::GameAssets* assets)
    : _scene(std::move(scene)), _interface(std::move(interface)), _clear(BackgroundColour) {
    _scene->SetPoseHook(Content::CharacterPose);
    if (!assets) return;
    for (const Content::LevelPlan& plan : assets->levels) {
        const Content::LevelLighting& light = plan.lighting;
        _airs.emplace(plan.id, Engine::SceneAtmosphere{.ambient = light.ambient,
                                                       .fogColor = light.fogColor,
                                                       .fogDensity = light.fogDensity});
    }
}

float GameFrameDrawer::NameAlpha(float distance) {
    const float t = std::clamp((distance - NameFadeStart) / (NameFadeEnd - NameFadeStart), 0.0f, 1.0f);
    // Up to 10 units the result is 1. At 20, t is 0.5 and the result is 1 - 0.5 * 0.55 = 0.725;
    // from 30 on it stays at 0.45.
    return 1 - t * (1 - FaintestName);
}

void GameFrameDrawer::Draw(int width, int height) {
    // Height and labels are reset before the camera is looked at, so after a frame without a
    // camera Hud reports no names left over from an earlier one.
    _height = height;
    _labels.clear();
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) {
        _clear.Draw(width, height);
    } else {
        _scene->SetAtmosphere(CurrentAir());
        _scene->Draw(*camera, width, height);
        _labels = _scene->CollectScreenLabels(*camera, width, height, true);
        // A name stays readable far off and never fills the view close up.
        const float smallest = float(height) / 45, largest = float(height) / 24;
        for (Engine::ScreenLabel& label : _labels) {
            label.pixelHeight = std::clamp(label.pixelHeight, smallest, largest);
            label.color.a *= NameAlpha(label.distance);
        }
        // Arranged only after the heights are clamped, since the room a name takes depends on its
        // final size.
        _interface->ArrangeLabels(_labels, width, height);
        _interface->DrawLabels(_labels, width, height);
    }
    _interface->Draw(width, height);
}

std::vector<Engine::HudEntry> GameFrameDrawer::Hud() {
    return _interface->Inventory(_labels, _height);
}

Engine::SceneAtmosphere GameFrameDrawer::CurrentAir() const {
    // Asked anew for each frame, so a change of level needs no notice. No manager, no current
    // level and an id without a plan all lead to the default atmosphere.
    auto* launcher = LevelOrganization::LevelsManager::Instance();
    const LevelOrganization::LevelSO* level = launcher ? launcher->CurrentLevelSO() : nullptr;
    const auto found = level ? _airs.find(level->ID()) : _airs.end();
    return found != _airs.end() ? found->second : Engine::SceneAtmosphere{};
}

std::unique_ptr<GameFrameDrawer> MakeGameFrameDrawer(const Content::GameAssets* assets,
                                                     std::string& error) {
    std::unique_ptr<Engine::SceneRenderer> scene = Engine::SceneRenderer::Create(error);
    if (!scene) return nullptr;
    std::unique_ptr<Engine::UiRenderer> interface = Engine::UiRenderer::Create(error);
    if (!interface) return nullptr;
    // The icons are registered only once both renderers exist; a failure above returns with
    // nothing registered, and a scene renderer already made is freed by its owner.
    Content::Icons::RegisterIconArt();
    return std::make_unique<GameFrameDrawer>(std::move(scene), std::move(interface), assets);
}

}  // namespace Shadehold::Desktop
