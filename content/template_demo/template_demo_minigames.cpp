// The two reward minigames of the demo's end-of-level page: a wheel of four quarters and a
// bar of five sectors with a pointer sliding from end to end.

#include <vector>

#include "content/game/ui_layout_internal.h"
#include "content/template_demo/template_demo_assets.h"
#include "content/template_demo/template_demo_builders_internal.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/framework_template/arrow_controller.h"
#include "game/framework_template/mg_arrow_game_controller.h"
#include "game/framework_template/mg_roulet.h"
#include "game/framework_template/mg_roulet_selector.h"
#include "game/framework_template/mg_sector_controller.h"
#include "game/framework_template/movement_to_poin.h"

namespace Shadehold::Content::TemplateDemo {
namespace {

namespace L = Shadehold::Content::Layout;
using Engine::GameObject;
using Engine::Vector2;

// Starts the panel invisible. The group goes into the minigame's def, and nothing in the builders
// raises the alpha again.
Engine::UI::CanvasGroup& HiddenGroup(Engine::UI::RectTransform& panel) {
    auto& group = panel.GetGameObject().AddComponent<Engine::UI::CanvasGroup>();
    group.SetAlpha(0);
    return group;
}

// Pairs three things by index: the entry of assets.wheelSectors, the label position and the place
// in sectorsArray. labelAt has four positions and is read without a check, so wheelSectors may
// hold four entries at most.
MG::Roulet::MGRoulet& BuildWheel(Engine::Transform* parent, TemplateDemoAssets& assets) {
    Engine::UI::RectTransform& panel =
        L::MakeRect("Wheel", parent, L::Pin({0.5f, 0.5f}, {0, 100}, {600, 600}));
    Engine::UI::CanvasGroup& group = HiddenGroup(panel);
    L::MakeOverlayImage("Disc", &panel, L::Stretch(), {0.2f, 0.2f, 0.3f, 1});
    // Sector labels at the middle of their quarter, counter-clockwise from the top.
    const std::vector<Vector2> labelAt{{-150, 150}, {-150, -150}, {150, -150}, {150, 150}};
    std::vector<Brightkit::MGRouletSelector*> sectors;
    for (size_t i = 0; i < assets.wheelSectors.size(); ++i) {
        // The text is left empty and handed to the selector along with the sector's data.
        Engine::UI::Text& label = L::MakeText(
            "Sector", &panel, L::Place{.position = labelAt[i], .size = {160, 80}}, "", 56);
        sectors.push_back(&label.GetGameObject().AddComponent<Brightkit::MGRouletSelector>(
            Brightkit::MGRouletSelectorDef{.rouletData = &assets.wheelSectors[i],
                                           .multiplayer = &label}));
    }
    // The pivot at the middle of the lower edge makes the pointer turn about that end and not its
    // own centre. It is 280 long where the panel reaches 300 from its middle, so the tip stays 20
    // inside.
    Engine::UI::Image& pointer = L::MakeOverlayImage(
        "Pointer", &panel, L::Place{.pivot = {0.5f, 0}, .size = {24, 280}}, {1, 1, 1, 1});
    auto& arrow = pointer.GetGameObject().AddComponent<Brightkit::ArrowController>(
        Brightkit::ArrowControllerDef{.durationMove = 1.2f});
    return panel.GetGameObject().AddComponent<MG::Roulet::MGRoulet>(
        MG::Roulet::MGRouletDef{.game = {.audioDataManager = &assets.audio, .canvasGroup = &group},
                                .arrowController = &arrow,
                                .sectorsArray = sectors});
}

// Five sectors of 160 fill the 800 wide panel exactly: index 0 at x -320 covers -400 to -240,
// index 2 goes on to -80, and index 4 covers -80 to 80. As on the wheel, the positions are read
// without a check, so barSectors may hold five entries at most.
MG::Arrow::MGArrowGameController& BuildBar(Engine::Transform* parent, TemplateDemoAssets& assets) {
    Engine::UI::RectTransform& panel =
        L::MakeRect("Bar", parent, L::Pin({0.5f, 0.5f}, {0, 100}, {800, 100}));
    Engine::UI::CanvasGroup& group = HiddenGroup(panel);
    // Sectors by index: 0 and 1 the outer fifths, 2 and 3 the next ones, 4 the middle.
    const std::vector<float> sectorX{-320, 320, -160, 160, 0};
    std::vector<MG::Arrow::MGSectorController*> sectors;
    for (size_t i = 0; i < assets.barSectors.size(); ++i) {
        // A reference and not a copy: its address goes into the sector's def and has to stay valid
        // after the loop.
        const MG::Arrow::MGSectorData& data = assets.barSectors[i];
        Engine::UI::Image& image = L::MakeOverlayImage(
            "Sector", &panel, L::Place{.position = {sectorX[i], 0}, .size = {160, 100}},
            data.Color());
        Engine::UI::Text& label = L::MakeText("Label", &image.GetTransform(), L::Stretch(), "", 40);
        auto& toggle = image.GetGameObject().AddComponent<Engine::UI::Toggle>();
        toggle.SetTargetGraphic(&image);
        sectors.push_back(&image.GetGameObject().AddComponent<MG::Arrow::MGSectorController>(
            MG::Arrow::MGSectorControllerDef{
                .data = &data, .text = &label, .image = &image, .toggle = &toggle}));
    }
    // The two ends are bare 1 by 1 markers at the edges of the panel, x 400 and -400. The pointer
    // is placed on the left one, so pointArray opens with the far end.
    GameObject& right =
        L::MakeRect("Right end", &panel, L::Place{.position = {400, 0}, .size = {1, 1}})
            .GetGameObject();
    GameObject& left =
        L::MakeRect("Left end", &panel, L::Place{.position = {-400, 0}, .size = {1, 1}})
            .GetGameObject();
    // At 140 high the pointer stands out 20 above and below the sectors.
    Engine::UI::Image& pointer = L::MakeOverlayImage(
        "Pointer", &panel, L::Place{.position = {-400, 0}, .size = {16, 140}}, {1, 1, 1, 1});
    auto& mover = pointer.GetGameObject().AddComponent<Brightkit::MovementToPoin>(
        Brightkit::MovementToPoinDef{.movementType = Engine::Tweening::Ease::Linear,
                                     .durationMove = 0.8f,
                                     .pointArray = {&right, &left}});
    std::vector<const MG::Arrow::MGSectorConditionData*> conditions;
    // The loop variable must be a reference: the address of a copy would be dead after each turn.
    for (const auto& condition : assets.barConditions) conditions.push_back(&condition);
    return panel.GetGameObject().AddComponent<MG::Arrow::MGArrowGameController>(
        MG::Arrow::MGArrowGameControllerDef{
            .game = {.audioDataManager = &assets.audio, .canvasGroup = &group},
            .arrowController = &mover,
            .sectorControllerArray = sectors,
            .conditionRewardDataArray = conditions});
}

}  // namespace

// Both panels are pinned at the same place under one parent, which works because each starts
// invisible and the director starts one per visit to the page.
DemoMinigames BuildDemoMinigames(Engine::Transform* parent, TemplateDemoAssets& assets) {
    return {.wheel = &BuildWheel(parent, assets), .bar = &BuildBar(parent, assets)};
}

}  // namespace Shadehold::Content::TemplateDemo
