#pragma once
// Characters and a status frame template for the gameplay page's tests: bare survivor bodies
// with a colour on their visual, and a hunter body with a capsule that sight rays can hit.

#include "engine/core/template.h"
#include "engine/physics/collider.h"
#include "game/characters/hunter/hunter.h"
#include "game/characters/survivor/survivor.h"
#include "game/characters/survivor/survivor_visual.h"
#include "game/interface/gameplay/survivor_status_frame.h"
#include "tests/game/interface/interface_test_util.h"

namespace GameplayTest {

using namespace InterfaceTest;
using Shadehold::Characters::Hunter::Hunter;
using Shadehold::Characters::Survivor::Survivor;
using Shadehold::Characters::Survivor::SurvivorDef;
using Shadehold::Characters::Survivor::SurvivorVisual;
using Shadehold::UserInterface::Gameplay::SurvivorStatusFrame;
using Shadehold::UserInterface::Gameplay::SurvivorStatusFrameDef;

inline Survivor& MakeSurvivor(const char* name, Color color, Vector3 position = Vector3(0)) {
    GameObject& root = GameObject::Create(name);
    root.GetTransform().SetPosition(position);
    auto& visual = root.AddComponent<SurvivorVisual>();
    visual.SetColor(color);
    return root.AddComponent<Survivor>(SurvivorDef{.visual = &visual});
}

inline Hunter& MakeHunter(Vector3 position) {
    GameObject& root = GameObject::Create("Hunter");
    root.GetTransform().SetPosition(position);
    root.AddComponent<CapsuleCollider>(CapsuleColliderDef{.center = {0, 1, 0}});
    return root.AddComponent<Hunter>();
}

// Colours the frames take when their survivor is dead.
inline constexpr Color DeadColor{0.2f, 0.2f, 0.2f, 1};
inline constexpr Color DeadIconColor{0.4f, 0.4f, 0.4f, 0.8f};

// A frame: background, icon and cross images under a rectangle.
inline Template StatusFrameTemplate() {
    return Template(
        "StatusFrame",
        [](GameObject& root) {
            Transform* parent = &root.GetTransform();
            Image& background = UiTest::MakeImage("Background", parent, {0, 0}, {40, 40});
            Image& icon = UiTest::MakeImage("Icon", parent, {0, 0}, {40, 40});
            Image& cross = UiTest::MakeImage("Cross", parent, {0, 0}, {40, 40});
            root.AddComponent<SurvivorStatusFrame>(SurvivorStatusFrameDef{
                .background = &background,
                .icon = &icon,
                .cross = &cross,
                .deadColor = DeadColor,
                .deadColorIcon = DeadIconColor,
            });
        },
        [] { return std::make_unique<RectTransform>(); });
}

}  // namespace GameplayTest
