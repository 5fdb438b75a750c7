#pragma once
// Listens to the reward flying channels while enabled and makes one burst per raise, from the
// burst template, under its own object, flying to the destination; bursts may overlap. The
// reward value is the counter's business, not the burst's.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/template.h"
#include "engine/math/math.h"

namespace Engine {
class Camera;
}

namespace Brightkit {

class RewardFlyingAnimationData;
class RewardFlyingEvent;

struct RewardFlyingSystemManagerDef {
    std::vector<RewardFlyingEvent*> rewardFlyingEventArray{};  // outlive the manager
    const RewardFlyingAnimationData* animationData = nullptr;  // outlives the manager
    Engine::GameObject* destination = nullptr;                 // the counter, on the screen
    // Its root carries a RewardFlyingSystem.
    Engine::Template rewardFlyingSystemTemplate{};
};

class RewardFlyingSystemManager final : public Engine::Component {
public:
    explicit RewardFlyingSystemManager(RewardFlyingSystemManagerDef def = {});

    void UseRewardFlyingSystem(Engine::Vector3 position, float rewardValue, bool isWorldPosition);

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<RewardFlyingEvent*> _rewardFlyingEventArray;
    const RewardFlyingAnimationData* _animationData;
    Engine::Ref<Engine::GameObject> _destination;
    Engine::Template _rewardFlyingSystemTemplate;
    Engine::Ref<Engine::Camera> _camera;
};

}  // namespace Brightkit
