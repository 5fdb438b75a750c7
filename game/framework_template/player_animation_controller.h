#pragma once
// The player's animation switches: moving, and carrying (the second layer plus its bool).

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Engine {
class Animator;
}

namespace Brightkit {

struct PlayerAnimationControllerDef {
    Engine::Animator* animator = nullptr;
    std::string isMoveParam = "IsMove";
    std::string isPickUpParam = "IsPickUp";
};

class PlayerAnimationController final : public Engine::Component {
public:
    explicit PlayerAnimationController(PlayerAnimationControllerDef def = {});

    void SetIsMove(bool isMove);
    void SetIsPickUp(bool isPickUp);

private:
    Engine::Ref<Engine::Animator> _animator;
    std::string _isMoveParam;
    std::string _isPickUpParam;
};

}  // namespace Brightkit
