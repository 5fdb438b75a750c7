/*
 * Checks that one call hands a single material to the renderers on the component's own object and
 * beneath it, and changes nothing when no material was given. Four renderers start out sharing one
 * material, and the list keeps their creation order, so an index tells which object failed.
 */
#include "game/level_flow/props/apply_material_to_child.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/renderer.h"

namespace Shadehold::Tools {
namespace {

using Engine::GameObject;

TEST(ApplyMaterialToChild, GivesEveryRendererOnAndBelowItTheMaterialWhenOneIsSet) {
    Engine::Runtime runtime;
    auto before = std::make_shared<Engine::Material>(Engine::Material{.name = "before"});
    auto applied = std::make_shared<Engine::Material>(Engine::Material{.name = "applied"});
    GameObject& root = GameObject::Create("Root");
    GameObject& child = GameObject::Create("Child", &root.GetTransform());
    GameObject& hidden = GameObject::Create("Hidden", &child.GetTransform());
    // An inactive object inside the subtree catches a search that passes over hidden children.
    hidden.SetActive(false);
    GameObject& outside = GameObject::Create("Outside");
    std::vector<Engine::Renderer*> renderers;
    for (GameObject* object : {&root, &child, &hidden, &outside}) {
        renderers.push_back(
            &object->AddComponent<Engine::Renderer>(Engine::RendererDef{.materials = {before}}));
    }
    // Added with no argument, the component has no material to give, so even the root's own
    // renderer must keep the one it had.
    root.AddComponent<ApplyMaterialToChild>().ApplyMaterial();
    for (Engine::Renderer* r : renderers) EXPECT_EQ(r->SharedMaterial(), before) << "none set";

    child.AddComponent<ApplyMaterialToChild>(applied).ApplyMaterial();
    EXPECT_EQ(renderers[0]->SharedMaterial(), before) << "above it";
    EXPECT_EQ(renderers[1]->SharedMaterial(), applied);
    EXPECT_EQ(renderers[2]->SharedMaterial(), applied) << "hidden ones too";
    EXPECT_EQ(renderers[3]->SharedMaterial(), before);
}

}  // namespace
}  // namespace Shadehold::Tools
