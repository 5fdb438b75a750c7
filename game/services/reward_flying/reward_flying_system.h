#pragma once
// One burst of flying reward icons, made from a template for each raise: its icons are
// launched one after the other, a pause of game time apart (the pause follows the last one
// too), and the burst removes itself 2 s of game time after that. While the time scale is 0
// the launching pauses.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/sequence/sequence.h"

namespace Engine {
class Camera;
class GameObject;
}  // namespace Engine

namespace Brightkit {

class RewardFlyingAnimationData;
class RewardFlyingController;

struct RewardFlyingSystemDef {
    std::vector<RewardFlyingController*> rewardControllersArray{};  // the icons, in launch order
};

class RewardFlyingSystem final : public Engine::Component {
public:
    static constexpr float RemoveAfterSeconds = 2;

    explicit RewardFlyingSystem(RewardFlyingSystemDef def = {});

    void Initialize(const RewardFlyingAnimationData& animationData, Engine::GameObject* destination,
                    Engine::Camera* camera);
    // Starts the launches again when they are running.
    void DoFly(Engine::Vector3 position, bool isWorldPosition);

    // Icons are still being launched.
    bool IsBusy() const { return _isBusy; }
    const std::vector<Engine::Ref<RewardFlyingController>>& Controllers() const {
        return _rewardControllersArray;
    }

private:
    Engine::Sequence Launch(Engine::Vector3 position, bool isWorldPosition);

    std::vector<Engine::Ref<RewardFlyingController>> _rewardControllersArray;
    bool _isBusy = false;
    Engine::SequenceHandle _launch;
    float _delay = 0;
};

}  // namespace Brightkit
