/*
 * Checks how renderers place their bounds in the world, hand out materials and appear in the lists
 * of enabled components. Materials are shared pointers held in numbered slots: reading through the
 * shared accessors leaves a slot alone, while Material and MaterialAt put a private copy into it
 * on first use. The order of calls therefore matters in these tests, since one read can change
 * what the next returns. The enabled lists depend on both the component's own switch and its
 * object's active state.
 */
#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/sprite_renderer.h"

namespace Engine {
namespace {

// Compares each axis within 1e-4, because rotation by Euler angles leaves small rounding errors.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// The child sits under a moved and scaled parent and is itself turned, so the bounds are right
// only if the whole chain of transforms is applied.
TEST(Renderer, WorldBoundsFollowParentScaleAndRotation) {
    Runtime runtime;
    GameObject& parent = GameObject::Create("Parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    GameObject& child = GameObject::Create("Wall", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({0, 1, 0});
    child.GetTransform().SetLocalEulerAngles({0, 90, 0});
    auto& renderer = child.AddComponent<Renderer>(
        RendererDef{.localBounds = {.center = {1, 0, 0}, .size = {4, 1, 2}}});

    // Yaw 90 turns local +x into world -z; sizes swap x and z, then scale by 2.
    const Bounds world = renderer.Bounds();
    // The local centre (1, 0, 0) turns to (0, 0, -1), the child's offset makes it (0, 1, -1), the
    // parent's scale (0, 2, -2) and its position (10, 2, -2).
    ExpectNear(world.center, {10, 2, -2});
    ExpectNear(world.size, {4, 2, 8});
}

TEST(Renderer, OwnMaterialIsCopiedOnceAndLeavesTheSharedOneAlone) {
    Runtime runtime;
    auto shared = std::make_shared<Material>(Material{.name = "Stone", .color = Color::Red()});
    GameObject& a = GameObject::Create("A");
    GameObject& b = GameObject::Create("B");
    auto& first = a.AddComponent<Renderer>(RendererDef{.materials = {shared}});
    auto& second = b.AddComponent<Renderer>(RendererDef{.materials = {shared}});

    // The first access copies the shared material and puts the copy into this renderer's slot.
    auto own = first.Material();
    ASSERT_NE(own, shared);
    EXPECT_EQ(own->name, "Stone (Instance)");
    own->color = Color::Blue();
    // A second access returns the same copy, so the colour set on it is not lost.
    EXPECT_EQ(first.Material(), own);
    // The slot now holds the copy, so the shared accessor returns it too.
    EXPECT_EQ(first.SharedMaterial(), own);
    EXPECT_EQ(shared->color, Color::Red());
    EXPECT_EQ(second.SharedMaterial(), shared);

    // Setting the slot again drops the instance; the next access copies afresh.
    first.SetSharedMaterial(shared);
    // Must be read before Material() is called again, as that call replaces the slot's content
    // with a new copy.
    EXPECT_EQ(first.SharedMaterial(), shared);
    EXPECT_NE(first.Material(), shared);
}

TEST(Renderer, MaterialSlotsByIndex) {
    Runtime runtime;
    GameObject& object = GameObject::Create("Pumpkin");
    auto& renderer = object.AddComponent<Renderer>();
    EXPECT_EQ(renderer.MaterialCount(), 0);
    EXPECT_EQ(renderer.SharedMaterial(), nullptr);
    // An empty renderer gives null here; there is nothing to copy.
    EXPECT_EQ(renderer.Material(), nullptr);

    auto eyes = std::make_shared<Material>(Material{.name = "Eyes"});
    // Setting slot 2 of an empty renderer grows it to three slots and leaves 0 and 1 null.
    renderer.SetSharedMaterialAt(2, eyes);
    EXPECT_EQ(renderer.MaterialCount(), 3);
    EXPECT_EQ(renderer.SharedMaterialAt(1), nullptr);
    EXPECT_EQ(renderer.SharedMaterialAt(2), eyes);
    // Reading past the last slot gives null and is not an error.
    EXPECT_EQ(renderer.SharedMaterialAt(7), nullptr);
    // Copying works slot by slot, and the shared accessor sees the instance afterwards.
    EXPECT_EQ(renderer.MaterialAt(2)->name, "Eyes (Instance)");
    EXPECT_EQ(renderer.SharedMaterialAt(2)->name, "Eyes (Instance)");
}

TEST(SpriteRenderer, HoldsSpriteAndColour) {
    Runtime runtime;
    GameObject& object = GameObject::Create("Sign");
    auto& sprite = object.AddComponent<SpriteRenderer>(
        SpriteRendererDef{.sprite = "exit_sign", .color = Color::Green()});
    EXPECT_EQ(sprite.Sprite(), "exit_sign");
    sprite.SetColor(Color::Red().WithAlpha(0.5f));
    // Exact comparison is fine, as 0, 0.5 and 1 have exact float values.
    EXPECT_EQ(sprite.GetColor(), (Color{1, 0, 0, 0.5f}));
}

TEST(SpriteRenderer, TheLiveListFollowsTheSwitchAndTheObject) {
    Runtime runtime;
    auto& exit = GameObject::Create("Exit").AddComponent<SpriteRenderer>();
    auto& arrow = GameObject::Create("Arrow").AddComponent<SpriteRenderer>();
    // Queries afresh on each call and copies the result into a vector, which can be compared as a
    // whole.
    auto live = [] {
        auto sprites = SpriteRenderer::EnabledSprites();
        return std::vector<SpriteRenderer*>(sprites.begin(), sprites.end());
    };
    // The order counts as well: sprites are listed as they were created.
    EXPECT_EQ(live(), (std::vector<SpriteRenderer*>{&exit, &arrow}));
    exit.SetEnabled(false);
    EXPECT_EQ(live(), (std::vector<SpriteRenderer*>{&arrow}));
    // The component's own switch stays on; the inactive object alone removes it from the list.
    arrow.GetGameObject().SetActive(false);
    EXPECT_TRUE(live().empty());
}

TEST(Renderer, TheEnabledListFollowsTheSwitchAndTheObject) {
    Runtime runtime;
    auto& wall = GameObject::Create("Wall").AddComponent<Renderer>();
    auto& floor = GameObject::Create("Floor").AddComponent<Renderer>();
    auto enabled = [] {
        auto renderers = Renderer::EnabledRenderers();
        return std::vector<Renderer*>(renderers.begin(), renderers.end());
    };
    EXPECT_EQ(enabled(), (std::vector<Renderer*>{&wall, &floor}));
    // Each renderer leaves the list by a different route, one by its switch and one through its
    // object.
    wall.SetEnabled(false);
    floor.GetGameObject().SetActive(false);
    EXPECT_TRUE(enabled().empty());
    // Switching back on restores the wall alone; the floor's object is still inactive.
    wall.SetEnabled(true);
    EXPECT_EQ(enabled(), (std::vector<Renderer*>{&wall}));
}

}  // namespace
}  // namespace Engine
