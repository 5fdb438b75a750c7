/*
 * Checks how a map measures its walls and divides the area into a grid, how it switches inner
 * walls between solid and passable, and how it tidies the environment's objects. Helpers build box
 * walls with matching collider and renderer bounds, so expected sizes can be worked out by hand.
 * Bounds come first and the grid is cut from them, so the tests call BuildBounds before reading
 * sections. The fitting tests use a separate object tree and compare names and parents afterwards.
 */
#include "game/level_flow/map.h"

#include <gtest/gtest.h>

#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/level_flow/coin_point.h"
#include "game/level_flow/task_point.h"

namespace Shadehold::LevelOrganization {
namespace {

using Engine::Bounds;
using Engine::GameObject;
using Engine::Ref;
using Engine::Vector3;

// Compares each axis with a small tolerance, since the measured values come from float arithmetic.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Places the wall at the centre of the box and gives collider and renderer the same size around
// it, so either one measures as exactly that box. The north wall of Room, for example, gets centre
// (110, 1.5, 69.5) and size (20, 3, 1).
GameObject& Wall(const char* name, const Bounds& box, Engine::Transform* parent = nullptr,
                 std::shared_ptr<Engine::Material> material = nullptr) {
    GameObject& wall = GameObject::Create(name, parent);
    wall.GetTransform().SetPosition(box.center);
    wall.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{.size = box.size});
    wall.AddComponent<Engine::Renderer>(Engine::RendererDef{
        .localBounds = {.center = {0, 0, 0}, .size = box.size}, .materials = {material}});
    return wall;
}

// Four 1 m thick outer walls around x 100..120, z 50..70, 3 m high (away from the origin,
// so a box grown from zero would show).
struct Room {
    // Held as references that can outlive their objects, the form in which the map takes its
    // walls.
    std::vector<Ref<GameObject>> walls;
    Room() {
        walls.emplace_back(Wall("North", Bounds::FromMinMax({100, 0, 69}, {120, 3, 70})));
        walls.emplace_back(Wall("South", Bounds::FromMinMax({100, 0, 50}, {120, 3, 51})));
        walls.emplace_back(Wall("West", Bounds::FromMinMax({100, 0, 50}, {101, 3, 70})));
        walls.emplace_back(Wall("East", Bounds::FromMinMax({119, 0, 50}, {120, 3, 70})));
    }
};

TEST(Map, GridIsBuiltColumnByColumnAlongX) {
    Engine::Runtime runtime;
    Room room;
    auto& map = GameObject::Create("Map").AddComponent<Map>(
        MapDef{.outerWallsWidth = 1, .outerWalls = room.walls});
    map.BuildBounds();
    // The common box 100..120 × 50..70 shrunk by 1 along x and z about its centre.
    ExpectNear(map.Bounds().center, {110, 1.5f, 60});
    // The wall width is taken off each size once, half on either side: 20 - 1 = 19, so x runs from
    // 100.5 to 119.5. The height stays 3.
    ExpectNear(map.Bounds().size, {19, 3, 19});
    const auto& sections = map.GridSections();
    // No grid is given, so this also fixes the default of 10 by 10.
    ASSERT_EQ(sections.size(), 100u);
    // One section is 19 / 10 = 1.9 wide.
    const float w = 1.9f;
    const Vector3 min = map.Bounds().Min();
    for (int i : {0, 3, 9}) {
        for (int j : {0, 7, 9}) {
            // The x index counts in tens. For i = 3 and j = 7 this is section 37, with its centre
            // at x 100.5 + 5.7 + 0.95 = 107.15 and z 50.5 + 13.3 + 0.95 = 64.75.
            const Bounds& s = sections[size_t(i * 10 + j)];
            ExpectNear(s.center,
                       {min.x + float(i) * w + w / 2, 1.5f, min.z + float(j) * w + w / 2});
            ExpectNear(s.size, {w, 3, w});
        }
    }
    // Neighbours in the list step along z, every tenth along x.
    EXPECT_GT(sections[1].center.z, sections[0].center.z);
    EXPECT_FLOAT_EQ(sections[1].center.x, sections[0].center.x);
    EXPECT_GT(sections[10].center.x, sections[9].center.x);
    // Section 10 opens the next column, so its z falls back to the start.
    EXPECT_LT(sections[10].center.z, sections[9].center.z);
}

TEST(Map, GridOfZeroOrLessHasNoSections) {
    Engine::Runtime runtime;
    Room room;
    for (int grid : {0, -3}) {
        auto& map = GameObject::Create("Map").AddComponent<Map>(
            MapDef{.outerWallsWidth = 1, .grid = grid, .outerWalls = room.walls});
        map.BuildBounds();
        EXPECT_TRUE(map.GridSections().empty()) << grid;
        // Without sections the area is still measured, so the bounds do not depend on the grid.
        EXPECT_FLOAT_EQ(map.Bounds().size.x, 19) << grid;
    }
    auto& map =
        GameObject::Create("Map").AddComponent<Map>(MapDef{.grid = 2, .outerWalls = room.walls});
    map.BuildBounds();
    EXPECT_EQ(map.GridSections().size(), 4u);
    // The four sections built before must be gone after the rebuild, not left over from the
    // earlier grid.
    map.SetGrid(0);
    map.BuildGrid();
    EXPECT_TRUE(map.GridSections().empty());
}

TEST(Map, MissingWallsAreDroppedAndTheFirstRemainingOuterWallSeedsTheBox) {
    Engine::Runtime runtime;
    Room room;
    // Both walls that will go missing stand at the origin. If either still counted, or the box
    // grew from zero, the minimum would be pulled down to 0.
    GameObject& gone = Wall("Gone", Bounds::FromMinMax({0, 0, 0}, {1, 1, 1}));
    GameObject& goneInner = Wall("GoneInner", Bounds::FromMinMax({0, 0, 0}, {1, 1, 1}));
    // An inner wall beyond the room still takes part in the measured box.
    GameObject& annex = Wall("Annex", Bounds::FromMinMax({120, 0, 60}, {130, 4, 61}));
    std::vector<Ref<GameObject>> outer{gone};
    outer.insert(outer.end(), room.walls.begin(), room.walls.end());
    auto& map = GameObject::Create("Map").AddComponent<Map>(
        MapDef{.outerWallsWidth = 1, .outerWalls = outer, .innerWalls = {goneInner, annex}});
    // Destroyed after the map took them, so its lists now hold references to objects that no
    // longer exist.
    Engine::DestroyImmediate(gone);
    Engine::DestroyImmediate(goneInner);

    map.BuildBounds();
    // The dead entries are removed from the lists themselves, and the remaining walls keep their
    // order.
    ASSERT_EQ(map.OuterWalls().size(), 4u);
    EXPECT_EQ(map.OuterWalls()[0].Get(), room.walls[0].Get());
    ASSERT_EQ(map.InnerWalls().size(), 1u);
    const Bounds box = map.Bounds();
    // Room and annex together span x 100..130, y 0..4 and z 50..70. Half the wall width comes off
    // each side in x and z, which gives 100.5..129.5 and 50.5..69.5, while y is left alone.
    ExpectNear(box.Min(), {100.5f, 0, 50.5f});
    ExpectNear(box.Max(), {129.5f, 4, 69.5f});
}

// The only outer wall has neither collider nor renderer, so there is nothing to measure and the
// bounds keep their default value.
TEST(Map, NoMeasurableOuterWallLeavesNoSections) {
    Engine::Runtime runtime;
    GameObject& bare = GameObject::Create("Bare");
    auto& map = GameObject::Create("Map").AddComponent<Map>(MapDef{.outerWalls = {bare}});
    map.BuildBounds();
    EXPECT_TRUE(map.GridSections().empty());
    EXPECT_EQ(map.Bounds(), Bounds{});
}

TEST(Map, SetWallsSolidSwitchesTriggersAndMaterials) {
    Engine::Runtime runtime;
    auto stone = std::make_shared<Engine::Material>(
        Engine::Material{.name = "Stone", .color = {0.4f, 0.3f, 0.2f, 1}});
    GameObject& a = Wall("A", Bounds::FromMinMax({0, 0, 0}, {1, 3, 5}), nullptr, stone);
    // A second collider on the same wall: switching has to reach all of them, not just the first.
    a.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{.size = {1, 1, 1}});
    GameObject& b = Wall("B", Bounds::FromMinMax({3, 0, 0}, {4, 3, 5}), nullptr, stone);
    // Stands between the two ordinary walls in the list, so a missing renderer must not stop the
    // loop before it reaches b.
    GameObject& noRenderer = GameObject::Create("Bare");
    noRenderer.AddComponent<Engine::BoxCollider>();
    GameObject& outer = Wall("Outer", Bounds::FromMinMax({-5, 0, -5}, {10, 3, -4}), nullptr, stone);
    auto& map = GameObject::Create("Map").AddComponent<Map>(
        MapDef{.outerWalls = {outer}, .innerWalls = {a, noRenderer, b}});

    map.SetWallsSolid(false);
    for (GameObject* wall : {&a, &b, &noRenderer}) {
        for (auto* collider : wall->GetComponents<Engine::Collider>())
            EXPECT_TRUE(collider->IsTrigger()) << wall->Name();
    }
    const auto glass = map.TransparentWallsMaterial();
    ASSERT_NE(glass, nullptr);
    EXPECT_NE(glass, stone);
    // The transparent material is a copy with half the alpha, (0.4, 0.3, 0.2, 0.5). Changing the
    // shared stone itself would also fade the outer wall.
    EXPECT_EQ(glass->color, stone->color.WithAlpha(0.5f));
    EXPECT_EQ(stone->color.a, 1);
    EXPECT_EQ(a.GetComponent<Engine::Renderer>()->SharedMaterial(), glass);
    EXPECT_EQ(b.GetComponent<Engine::Renderer>()->SharedMaterial(), glass);
    EXPECT_EQ(map.DefaultWallsMaterial(), stone);
    // Outer walls stay solid, so the edge of the level still holds while inner walls can be
    // passed.
    EXPECT_FALSE(outer.GetComponent<Engine::Collider>()->IsTrigger());
    EXPECT_EQ(outer.GetComponent<Engine::Renderer>()->SharedMaterial(), stone);

    map.SetWallsSolid(true);
    for (GameObject* wall : {&a, &b, &noRenderer}) {
        for (auto* collider : wall->GetComponents<Engine::Collider>())
            EXPECT_FALSE(collider->IsTrigger()) << wall->Name();
    }
    EXPECT_EQ(a.GetComponent<Engine::Renderer>()->SharedMaterial(), stone);
    EXPECT_EQ(b.GetComponent<Engine::Renderer>()->SharedMaterial(), stone);
}

// Only one solid material is remembered, taken from the first inner wall. A wall that had a
// different one does not get it back after a round trip: b ends up with First.
TEST(Map, SetWallsSolidGivesEveryInnerWallTheFirstWallsSolidMaterial) {
    Engine::Runtime runtime;
    auto first = std::make_shared<Engine::Material>(Engine::Material{.name = "First"});
    auto second = std::make_shared<Engine::Material>(Engine::Material{.name = "Second"});
    GameObject& a = Wall("A", Bounds::FromMinMax({0, 0, 0}, {1, 3, 5}), nullptr, first);
    GameObject& b = Wall("B", Bounds::FromMinMax({3, 0, 0}, {4, 3, 5}), nullptr, second);
    auto& map = GameObject::Create("Map").AddComponent<Map>(MapDef{.innerWalls = {a, b}});
    map.SetWallsSolid(false);
    map.SetWallsSolid(true);
    EXPECT_EQ(b.GetComponent<Engine::Renderer>()->SharedMaterial(), first);
    // The name shows which material the transparent copy was made from.
    EXPECT_EQ(map.TransparentWallsMaterial()->name, "First");
}

TEST(Map, FitEnvironmentNamesTheDirectChildren) {
    Engine::Runtime runtime;
    GameObject& environment = GameObject::Create("Environment");
    // Some names match two words and show which one wins: Other before Wall, and Roof before
    // Ground. "Coin" lacks the final s and "wall" the capital, so both stay. Names that already
    // contain a bracket are left alone, which makes a second run harmless.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Other Wall", "[Other]"},
        {"Others", "[Other]"},
        {"Roof", "[Roof]"},
        {"Roof Ground", "[Roof]"},
        {"Ground floor", "[Ground]"},
        {"Coins", "[Coins]"},
        {"Coin", "Coin"},
        {"Walls", "[Walls]"},
        {"[Walls]", "[Walls]"},
        {"Wall [east]", "Wall [east]"},
        {"wall", "wall"},
        {"Lamp", "Lamp"},
    };
    for (const auto& [name, expected] : cases)
        GameObject::Create(name, &environment.GetTransform());
    // Would become "[Walls]" if the renaming went deeper than one level.
    GameObject& nested = GameObject::Create("Inner Wall", &environment.GetTransform().GetChild(0));
    auto& map =
        GameObject::Create("Map").AddComponent<Map>(MapDef{.environmentParent = environment});
    map.FitEnvironment();
    // The children were created in the order of the cases, so the same index serves both.
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(environment.GetTransform().GetChild(int(i)).GetGameObject().Name(),
                  cases[i].second)
            << cases[i].first;
    }
    EXPECT_EQ(nested.Name(), "Inner Wall");  // only direct children are renamed
}

TEST(Map, FitEnvironmentGathersSpritesTasksAndCoins) {
    Engine::Runtime runtime;
    GameObject& environment = GameObject::Create("Environment");
    Engine::Transform& env = environment.GetTransform();
    GameObject& room = GameObject::Create("Room", &env);
    GameObject& task = GameObject::Create("Task", &room.GetTransform());
    // Set in world space, to check that moving the task to another parent leaves it where it
    // stood.
    task.GetTransform().SetPosition({5, 1, 2});
    task.AddComponent<LevelTasks::TaskPoint>(LevelTasks::TaskPointDef{.name = "Fix the fuse box"});
    GameObject& coin = GameObject::Create("Coin", &env);
    coin.AddComponent<Props::CoinPoint>();
    GameObject& sprite = GameObject::Create("Sign", &room.GetTransform());
    sprite.AddComponent<Engine::SpriteRenderer>();
    GameObject& hidden = GameObject::Create("Hidden task", &room.GetTransform());
    hidden.AddComponent<LevelTasks::TaskPoint>();
    hidden.SetActive(false);
    // A parent of this name already exists, so the tasks must go there instead of into a second
    // one.
    GameObject& existing = GameObject::Create("[Tasks]", &env);
    GameObject& outside = GameObject::Create("Elsewhere");
    // Lies outside the environment, so the search must not pick it up.
    outside.AddComponent<Props::CoinPoint>();

    auto& map =
        GameObject::Create("Map").AddComponent<Map>(MapDef{.environmentParent = environment});
    map.FitEnvironment();

    EXPECT_EQ(task.GetTransform().Parent(), &existing.GetTransform());
    ExpectNear(task.GetTransform().Position(), {5, 1, 2});
    EXPECT_EQ(hidden.GetTransform().Parent(), &room.GetTransform());  // active objects only
    // No object had this name before, so finding it shows that the parent was made on demand.
    Engine::Transform* coins = env.Find("[Coins]");
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coin.GetTransform().Parent(), coins);
    EXPECT_EQ(outside.GetTransform().Parent(), nullptr);
    Engine::Transform* sprites = env.Find("[Sprites]");
    ASSERT_NE(sprites, nullptr);
    EXPECT_EQ(sprite.GetTransform().Parent(), sprites);

    // Running it again finds the same parents instead of making new ones.
    const int children = env.ChildCount();
    map.FitEnvironment();
    EXPECT_EQ(env.ChildCount(), children);
    EXPECT_EQ(map.GetOrCreateParent("[Tasks]"), &existing.GetTransform());
    // An unknown name creates a parent directly under the environment, which raises the child
    // count by one.
    Engine::Transform* made = map.GetOrCreateParent("[Props]");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Parent(), &env);
    EXPECT_EQ(made->GetGameObject().Name(), "[Props]");
    EXPECT_EQ(env.ChildCount(), children + 1);
}

// With no environment set there is nowhere to put a parent, so asking for one gives null and
// fitting returns without effect.
TEST(Map, WithoutAnEnvironmentParentFittingDoesNothing) {
    Engine::Runtime runtime;
    auto& map = GameObject::Create("Map").AddComponent<Map>();
    map.FitEnvironment();
    EXPECT_EQ(map.GetOrCreateParent("[Tasks]"), nullptr);
}

}  // namespace
}  // namespace Shadehold::LevelOrganization
