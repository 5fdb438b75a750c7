#pragma once
// Caps the game at 60 frames per second when it is created.

#include "engine/core/component.h"

namespace Shadehold {

class AppPerformance final : public Engine::Component {
public:
    static constexpr int TargetFrameRate = 60;
    void OnCreate() override;
};

}  // namespace Shadehold
