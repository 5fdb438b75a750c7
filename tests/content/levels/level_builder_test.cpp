/*
 * Turns small levels drawn as text into game objects and checks what comes out: the hierarchy,
 * walls, exit, map, navigation mesh, lines of sight and props. A plan is parsed from JSON by the
 * level loader and handed to BuildLevel, whose BuiltLevel result gives the tests direct handles to
 * the objects it made. The scene tests take the other way in, registering plans as named scenes
 * and loading them by id. Each test creates its Engine::Runtime before anything is built or
 * registered, and keeps it to the end because the objects, services and physics queries work
 * through it. Expected positions are worked out by hand from the text grids, so editing a grid
 * means working them out again.
 */
#include "content/levels/level_builder.h"

#include <gtest/gtest.h>

#include "content/levels/level_loader.h"
#include "content/levels/level_scenes.h"
#include "engine/animation/animator.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/level_flow/coin_point.h"
#include "game/level_flow/gameplay_task.h"
#include "game/level_flow/props/blinking_lamp.h"
#include "game/level_flow/props/coin.h"
#include "game/level_flow/props/evil_egg.h"
#include "game/level_flow/props/lamp.h"
#include "game/level_flow/props/pumpkin.h"
#include "game/level_flow/props/tv_show.h"
#include "game/level_flow/props/wall_hand.h"

namespace Shadehold::Content {
namespace {

using Engine::GameObject;

// Nine columns by eight rows of 2 m cells make a level 18 m wide and 16 m deep. Row 0 is the far
// edge, so the cell at column c, row r has its centre at x = 2c + 1 and z = 15 - 2r. The tests
// below take their numbers from this layout.
LevelPlan SmallPlan() {
    const char* text = R"({
  "id": "small", "name": "Small", "chapter": 0, "order": 0, "cellSize": 2, "wallHeight": 3,
  "tasks": [{"name": "Fix the fuse box", "duration": 4}, {"name": "Light the candles", "duration": 3}],
  "grid": [
    "#########",
    "#S..+..0#",
    "#.l.+.c.#",
    "#.......#",
    "#++.+++w#",
    "#1..H.S.#",
    "#c.p...E#",
    "#########"
  ]
})";
    LevelLoadResult result = ParseLevelPlan(text, "small.json");
    // The error is only asked for when there is one; its text then shows which place in the grid
    // was refused.
    EXPECT_TRUE(result.Ok()) << (result.Ok() ? "" : result.Error().ToString());
    return std::move(result).Plan();
}

// Lists direct children only, in sibling order, so comparing the whole list also fixes the order
// and lets no extra child through.
std::vector<std::string> ChildNames(const GameObject& object) {
    std::vector<std::string> names;
    for (Engine::Transform* child : object.GetTransform().Children())
        names.push_back(child->GetGameObject().Name());
    return names;
}

TEST(LevelBuilder, BuildsTheLevelHierarchy) {
    Engine::Runtime runtime;
    const LevelPlan plan = SmallPlan();
    const BuiltLevel level = BuildLevel(plan);
    ASSERT_TRUE(level.root);
    EXPECT_EQ(level.root->Name(), "Level small");
    EXPECT_EQ(ChildNames(*level.root),
              (std::vector<std::string>{"Environment", "SurvivorSpawnPoints", "HunterSpawnPoint",
                                        "Exit", "Characters", "Map"}));
    // Tidied by the map's preparation step.
    EXPECT_EQ(ChildNames(*level.environment),
              (std::vector<std::string>{"[OuterWalls]", "[InnerWalls]", "[Ground]", "[Roof]",
                                        "[Other]", "[Sprites]", "[Tasks]", "[Coins]"}));
    // One task for each digit in the grid, with the digit as its index: '1' is the second entry of
    // the list and so lasts 3 seconds.
    ASSERT_EQ(level.tasks.size(), 2u);
    EXPECT_EQ(level.tasks[0]->Name(), "Fix the fuse box");
    EXPECT_FLOAT_EQ(level.tasks[1]->CompleteDuration(), 3);
    EXPECT_EQ(level.tasks[0]->GetTransform().Parent()->GetGameObject().Name(), "[Tasks]");
    ASSERT_EQ(level.coins.size(), 2u);
    EXPECT_EQ(level.coins[0]->GetTransform().Parent()->GetGameObject().Name(), "[Coins]");
    EXPECT_NE(level.coins[0]->GetComponent<Props::CoinPoint>(), nullptr);
    EXPECT_EQ(level.survivorSpawnPoints.size(), 2u);
    // Coins are not among these: the two 'c' cells are in level.coins instead.
    EXPECT_EQ(level.props.size(), 3u);  // lamp, wall hand, pumpkin

    const Engine::Vector3 hunter = level.hunterSpawnPoint->GetTransform().Position();
    // 'H' is at column 4, row 5: x = 2 * 4 + 1 = 9 and z = 15 - 2 * 5 = 5.
    EXPECT_FLOAT_EQ(hunter.x, 9);
    EXPECT_FLOAT_EQ(hunter.z, 5);
}

TEST(LevelBuilder, WallsAreMergedSolidBoxesWithRenderers) {
    Engine::Runtime runtime;
    const BuiltLevel level = BuildLevel(SmallPlan());
    // One box for each side of the outer ring, however many cells the side has.
    EXPECT_EQ(level.outerWalls.size(), 4u);
    // Inner walls: the column at x=4 (rows 1-2), and row 4's runs "++" and "+++".
    EXPECT_EQ(level.innerWalls.size(), 3u);
    for (const auto* walls : {&level.outerWalls, &level.innerWalls}) {
        for (const auto& wall : *walls) {
            EXPECT_NE(wall->Name().find("Wall"), std::string::npos);
            // The line-of-sight test below casts its rays against this layer alone, so a wall on
            // another layer would no longer block them.
            EXPECT_EQ(wall->Layer(), Engine::Layers::Default);
            const auto* collider = wall->GetComponent<Engine::BoxCollider>();
            ASSERT_NE(collider, nullptr) << wall->Name();
            EXPECT_FALSE(collider->IsTrigger());
            const auto* renderer = wall->GetComponent<Engine::Renderer>();
            ASSERT_NE(renderer, nullptr);
            // The drawn box must be as wide as the solid one, or players would bump into air or
            // walk into a visible wall. The height is the plan's wallHeight.
            const Engine::Vector3 size = renderer->Bounds().size;
            EXPECT_FLOAT_EQ(size.x, collider->Size().x);
            EXPECT_FLOAT_EQ(size.y, 3);
        }
    }
    // The far outer wall spans the whole width along +Z's edge.
    const Engine::Bounds far = level.outerWalls[0]->GetComponent<Engine::Renderer>()->Bounds();
    // Depends on the far wall being the first in the list. It is 9 cells * 2 m = 18 m long and
    // takes up row 0, which is z from 14 to 16.
    EXPECT_FLOAT_EQ(far.Min().x, 0);
    EXPECT_FLOAT_EQ(far.Max().x, 18);
    EXPECT_FLOAT_EQ(far.Max().z, 16);
    EXPECT_FLOAT_EQ(far.Min().z, 14);

    const auto* ground = level.ground->GetComponent<Engine::BoxCollider>();
    ASSERT_NE(ground, nullptr);
    // The ground reaches under the outer walls too: the full 9 by 8 cells, not just the floor
    // inside them.
    EXPECT_FLOAT_EQ(ground->Size().x, 18);
    EXPECT_FLOAT_EQ(ground->Size().z, 16);
}

TEST(LevelBuilder, ExitIsATriggerWithElevatorAnchorsAndTheMapIsPrepared) {
    Engine::Runtime runtime;
    const BuiltLevel level = BuildLevel(SmallPlan());
    const auto* trigger = level.exit->GetComponent<Engine::BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->IsTrigger());
    const ElevatorAnchors& e = level.elevator;
    // Each anchor must exist and hang below the elevator, so that moving or turning the elevator
    // takes all nine along.
    for (const auto& anchor : {e.frontDoorL, e.frontDoorR, e.capDoorL, e.capDoorR, e.keyPlace,
                               e.keyPoint, e.survInnerPoint, e.survivorOuterPoint, e.cameraPoint}) {
        ASSERT_TRUE(anchor);
        EXPECT_TRUE(anchor->GetTransform().IsChildOf(e.elevator->GetTransform()));
    }
    // E at column 7, row 6: the first wall beside it is the right (+X) outer wall, so the
    // elevator stands on that wall's face and the outer point is back at the exit cell.
    const Engine::Vector3 wallFace = e.elevator->GetTransform().Position();
    // The exit cell's centre is x = 15, z = 15 - 2 * 6 = 3, and the outer wall's column starts at
    // x = 16. The elevator therefore stands 1 m from the centre, at the same depth.
    EXPECT_NEAR(wallFace.x, 16, 1e-4f);
    EXPECT_NEAR(wallFace.z, 3, 1e-4f);
    const Engine::Vector3 outside = e.survivorOuterPoint->GetTransform().Position();
    EXPECT_NEAR(outside.x, 15, 1e-4f);
    EXPECT_NE(level.exit->GetComponentInChildren<Engine::SpriteRenderer>(), nullptr);

    ASSERT_TRUE(level.map);
    EXPECT_EQ(level.map->GridSections().size(), 100u);
    // The walls' common box (0..18 × 0..16) shrunk by one wall thickness (2 m).
    EXPECT_FLOAT_EQ(level.map->Bounds().size.x, 16);
    EXPECT_FLOAT_EQ(level.map->Bounds().size.z, 14);
    EXPECT_EQ(level.map->InnerWalls().size(), level.innerWalls.size());

    // The build's own error is printed first, as the samples below mean nothing without a mesh.
    ASSERT_TRUE(level.navMesh.Succeeded()) << level.navMesh.error;
    const auto& mesh = runtime.GetService<Engine::NavMesh>();
    EXPECT_TRUE(mesh.HasMesh());
    Engine::NavMeshHit hit;
    // Inside an inner wall (column 4, row 1) there is no mesh within a short reach.
    EXPECT_FALSE(mesh.SamplePosition({9, 0, 13}, hit, 0.5f));
    EXPECT_TRUE(mesh.SamplePosition({3, 0, 13}, hit, 0.5f));
}

TEST(LevelBuilder, InnerWallsBlockSightUntilTheMapMakesThemPassable) {
    Engine::Runtime runtime;
    const BuiltLevel level = BuildLevel(SmallPlan());
    runtime.Step();
    // From the room left of the inner wall column (x 8..10) towards the right, 1 m up.
    const Engine::Vector3 from{5, 1, 13}, right{1, 0, 0};
    const int mask = Engine::Layers::MaskOf(Engine::Layers::Default);
    Engine::RaycastHit hit;
    ASSERT_TRUE(Engine::Physics::Raycast(from, right, hit, 20, mask));
    EXPECT_NEAR(hit.distance, 3, 1e-3f);
    EXPECT_NE(hit.GetGameObject()->Name().find("InnerWall"), std::string::npos);

    // Only the inner walls give way. The ray now goes on to the outer wall's inner face at x = 16,
    // which is 11 m from the start, and the task point in column 7 on its way must not stop it.
    level.map->SetWallsSolid(false);
    ASSERT_TRUE(Engine::Physics::Raycast(from, right, hit, 20, mask));
    EXPECT_NE(hit.GetGameObject()->Name().find("OuterWall"), std::string::npos);
    EXPECT_NEAR(hit.distance, 11, 1e-3f);
}

TEST(LevelScenes, EachLevelLoadsAsAScene) {
    Engine::Runtime runtime;
    RegisterLevelScenes(runtime.Scenes(), {SmallPlan()});
    ASSERT_TRUE(runtime.Scenes().HasScene("small"));
    ASSERT_TRUE(runtime.Scenes().LoadScene("small"));
    runtime.Step();
    Engine::Scene& scene = runtime.Scenes().ActiveScene();
    EXPECT_EQ(scene.Name(), "small");
    // Everything a level builds hangs under one root object, so the scene holds nothing beside it.
    ASSERT_EQ(scene.RootCount(), 1);
    EXPECT_EQ(scene.GetRootGameObjects()[0]->Name(), "Level small");
    EXPECT_NE(Engine::FindObjectOfType<LevelOrganization::Map>(), nullptr);
}

TEST(LevelScenes, EveryShippedLevelFileIsRegistered) {
    Engine::Runtime runtime;
    const LevelDirectory levels = RegisterLevelScenes(runtime.Scenes(), ShippedLevelsFolder());
    EXPECT_TRUE(levels.errors.empty());
    // Counts the level files that ship, so adding or removing one means changing this number. It
    // is an assertion because the loop below would pass on an empty list.
    ASSERT_EQ(levels.plans.size(), 12u);
    for (const LevelPlan& plan : levels.plans) EXPECT_TRUE(runtime.Scenes().HasScene(plan.id));
    ASSERT_TRUE(runtime.Scenes().LoadScene("level_12"));
    runtime.Step();
    EXPECT_EQ(runtime.Scenes().ActiveScene().GetRootGameObjects()[0]->Name(), "Level level_12");
    EXPECT_TRUE(runtime.GetService<Engine::NavMesh>().HasMesh());
}

}  // namespace
}  // namespace Shadehold::Content

namespace Shadehold::Content {
namespace {

// Every prop kind, the egg bursting at the second task and the pumpkin left out of the tasks.
LevelPlan PropsPlan() {
    // Listed settings apply to all props of that kind. The lamps and the wall hand have no entry
    // and keep their defaults. The egg's health of 2 matches the two completions sent by the test
    // below.
    const char* text = R"({
  "id": "props", "name": "Props", "chapter": 0, "order": 0, "cellSize": 2, "wallHeight": 3,
  "tasks": [{"name": "A", "duration": 1}, {"name": "B", "duration": 1}],
  "props": [{"kind": "egg", "health": 2}, {"kind": "pumpkin", "onTaskComplete": false},
            {"kind": "screen", "frames": ["one", "two"]}, {"kind": "coin", "count": 25}],
  "grid": [
    "#########",
    "#S.l.b.0#",
    "#t.....g#",
    "#.p.H..w#",
    "#1c...SE#",
    "#########"
  ]
})";
    LevelLoadResult result = ParseLevelPlan(text, "props.json");
    EXPECT_TRUE(result.Ok()) << (result.Ok() ? "" : result.Error().ToString());
    return std::move(result).Plan();
}

template <class T>
T* PropOf(const BuiltLevel& level, PropKind kind) {
    // The first prop of the kind decides. The result is null both when the level has none and when
    // that prop lacks the component, so callers check the pointer before using it.
    for (const BuiltProp& prop : level.props) {
        if (prop.kind == kind) return prop.object->GetComponent<T>();
    }
    return nullptr;
}

TEST(LevelBuilder, PropsAreBuiltAsTheirComponentsAndReactToCompletedTasksAsPlanned) {
    Engine::Runtime runtime;
    const BuiltLevel level = BuildLevel(PropsPlan());
    runtime.Step();
    auto* lamp = PropOf<Props::Lamp>(level, PropKind::Lamp);
    auto* blinking = PropOf<Effects::BlinkingLamp>(level, PropKind::BlinkingLamp);
    auto* egg = PropOf<Props::EvilEgg>(level, PropKind::Egg);
    auto* pumpkin = PropOf<Props::Pumpkin>(level, PropKind::Pumpkin);
    auto* tv = PropOf<Props::TVShow>(level, PropKind::Screen);
    auto* hand = PropOf<Props::WallHand>(level, PropKind::WallHand);
    ASSERT_TRUE(lamp && blinking && egg && pumpkin && tv && hand);
    // The two lamps are unrelated types to the loop, so they are cast to their common base to
    // share one list.
    for (auto* withLight :
         {static_cast<Engine::Component*>(lamp), static_cast<Engine::Component*>(blinking)}) {
        auto* light = withLight->GetGameObject().GetComponentInChildren<Engine::Light>();
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(light->GetColor(), level.lighting.lampColor);
    }
    EXPECT_FALSE(blinking->LightOn()) << "dark on the first frame";
    EXPECT_FALSE(hand->GetComponent<Engine::Animator>()->Enabled()) << "waiting for its delay";
    ASSERT_EQ(level.coins.size(), 1u);
    auto* coin = level.coins[0]->GetComponent<Props::Coin>();
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->CoinsCount(), 25);
    EXPECT_EQ(egg->CurrentHealth(), 2);
    EXPECT_EQ(tv->ScreenMaterial()->mainTexture, "tv_off");

    // Task completions reach the props through the tasks' shared event.
    auto& task = GameObject::Create("Task").AddComponent<LevelTasks::GameplayTask>();
    // The event belongs to the class and not to one task, so a task made here, outside the level,
    // reaches the props just as the level's own would.
    LevelTasks::GameplayTask::OnComplete().Invoke(task);
    EXPECT_TRUE(tv->IsOn());
    EXPECT_EQ(tv->ScreenMaterial()->mainTexture, "one");
    EXPECT_EQ(egg->CurrentHealth(), 1);
    // The same task is announced again, and the egg counts it again: its health goes 2, 1, 0 and
    // it bursts at the second completion.
    LevelTasks::GameplayTask::OnComplete().Invoke(task);
    EXPECT_EQ(egg->CurrentHealth(), 0);
    EXPECT_TRUE(egg->GetTransform().Find("Slime")->GetGameObject().ActiveSelf()) << "burst";
    // Looks at the pumpkin after a second and not at once, so that a change which takes time would
    // be seen too.
    runtime.RunFor(1);
    EXPECT_EQ(pumpkin->EyesMaterial()->color.a, 0) << "this level's pumpkin ignores the tasks";
}

}  // namespace
}  // namespace Shadehold::Content
