#pragma once
// Characters as the templates make them, without their art, for tests of the modes: the driver
// first, then the body with its visual (a survivor's visual with a back flag and a key point;
// a hunter's hidden tongue).

#include <memory>

#include "engine/core/game_object.h"
#include "engine/physics/character_controller.h"
#include "engine/render/renderer.h"
#include "game/characters/hunter/hunter.h"
#include "game/characters/hunter/tongue.h"
#include "game/characters/survivor/survivor.h"
#include "game/characters/survivor/survivor_visual.h"

namespace Shadehold::GameModeLogic::Testing {

template <class Driver>
void BuildSurvivor(Engine::GameObject& root, bool isPlayer) {
    root.AddComponent<Driver>();
    root.AddComponent<Engine::CharacterController>();
    Engine::GameObject& flag = Engine::GameObject::Create("Flag", &root.GetTransform());
    auto& flagRenderer = flag.AddComponent<Engine::Renderer>(Engine::RendererDef{
        .materials = {std::make_shared<Engine::Material>(Engine::Material{.name = "flag"})}});
    Engine::GameObject& keyPoint = Engine::GameObject::Create("KeyPoint", &root.GetTransform());
    auto& visual = root.AddComponent<Characters::Survivor::SurvivorVisual>(
        Characters::Survivor::SurvivorVisualDef{.keyPoint = &keyPoint.GetTransform(),
                                                .backFlagRenderer = &flagRenderer});
    root.AddComponent<Characters::Survivor::Survivor>(Characters::Survivor::SurvivorDef{
        .character = {.thisIsPlayerCharacter = isPlayer}, .visual = &visual});
}

template <class Driver>
void BuildHunter(Engine::GameObject& root, bool isPlayer) {
    root.AddComponent<Driver>();
    root.AddComponent<Engine::CharacterController>();
    Engine::GameObject& tongueObject = Engine::GameObject::Create("Tongue", &root.GetTransform());
    tongueObject.GetTransform().SetLocalPosition({0, 1.5f, 0.3f});
    auto& tongue = tongueObject.AddComponent<Characters::Hunter::Tongue>();
    tongueObject.SetActive(false);
    root.AddComponent<Characters::Hunter::Hunter>(Characters::Hunter::HunterDef{
        .character = {.thisIsPlayerCharacter = isPlayer}, .tongue = &tongue});
}

}  // namespace Shadehold::GameModeLogic::Testing
