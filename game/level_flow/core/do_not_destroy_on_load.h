#pragma once
// Marks a lobby object as long-lived: when created, it asks the scene manager to carry its
// object (as a root) over into every scene loaded later.

#include "engine/core/component.h"

namespace Core {

class DoNotDestroyOnLoad final : public Engine::Component {
public:
    void OnCreate() override;
};

}  // namespace Core
