/*
 * Plays one burst of reward icons as a timed sequence and then destroys the object it sits on.
 * Initialize has to run before DoFly, since it gives the controllers their destination and timings
 * and sets the pause Launch waits between icons. DoFly replaces a running Launch with a fresh one,
 * so a single sequence drives the burst.
 */
#include "game/services/reward_flying/reward_flying_system.h"

#include "engine/core/game_object.h"
#include "engine/sequence/wait.h"
#include "game/services/reward_flying/reward_flying_animation_data.h"
#include "game/services/reward_flying/reward_flying_controller.h"

namespace Brightkit {

RewardFlyingSystem::RewardFlyingSystem(RewardFlyingSystemDef def) {
    for (RewardFlyingController* controller : def.rewardControllersArray)
        _rewardControllersArray.emplace_back(controller);
}

void RewardFlyingSystem::Initialize(const RewardFlyingAnimationData& animationData,
                                    Engine::GameObject* destination, Engine::Camera* camera) {
    _isBusy = false;
    _delay = animationData.DelayInSeconds();
    for (const auto& ref : _rewardControllersArray) {
        if (RewardFlyingController* controller = ref.Get())
            controller->Initialize(destination, camera, animationData.DurationInSeconds(),
                                   animationData.IsFade(), animationData.DurationFadeInSeconds(),
                                   animationData.DelayBeforeFadeInMilliseconds());
    }
}

void RewardFlyingSystem::DoFly(Engine::Vector3 position, bool isWorldPosition) {
    // An earlier launch left running would reach its own Destroy and cut the newer one short.
    _launch.Stop();
    _launch = Engine::StartSequence(*this, Launch(position, isWorldPosition));
}

Engine::Sequence RewardFlyingSystem::Launch(Engine::Vector3 position, bool isWorldPosition) {
    _isBusy = true;
    for (size_t i = 0; i < _rewardControllersArray.size(); ++i) {
        if (RewardFlyingController* controller = _rewardControllersArray[i].Get())
            controller->DoFly(position, isWorldPosition);
        // The wait sits outside the null check, so an icon that is gone still uses up its slot:
        // with a delay of 0.1 s the third icon starts after about 0.2 s either way.
        co_await Engine::WaitSeconds(_delay);
    }
    _isBusy = false;
    co_await Engine::WaitSeconds(RemoveAfterSeconds);
    Engine::Destroy(GetGameObject());
}

}  // namespace Brightkit
