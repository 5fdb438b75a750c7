#pragma once
// Small scene builders shared by the physics tests.

#include <string>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"

namespace Engine::Testing {

// A box collider object placed at `position` (world), on `layer`.
inline GameObject& MakeBox(std::string name, Vector3 position, Vector3 size, int layer = 0,
                           bool trigger = false) {
    GameObject& object = GameObject::Create(std::move(name));
    object.SetLayer(layer);
    object.GetTransform().SetPosition(position);
    object.AddComponent<BoxCollider>(BoxColliderDef{.size = size, .isTrigger = trigger});
    return object;
}

}  // namespace Engine::Testing
