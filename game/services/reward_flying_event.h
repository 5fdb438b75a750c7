#pragma once
// The channel a rewarding component raises so a burst of coin icons flies from where the reward
// came from to the counter: (start position, reward, whether the position is in the world or
// on the screen). Listeners are called in the order they were added.

#include "engine/math/math.h"
#include "game/services/callback_list.h"

namespace Brightkit {

class RewardFlyingEvent {
public:
    explicit RewardFlyingEvent(float rewardValue = 0) : _rewardValue(rewardValue) {}

    CallbackList<Engine::Vector3, float, bool> OnRewardFlying;

    float RewardValue() const { return _rewardValue; }
    void Raise(Engine::Vector3 positionReward, bool isWorldPosition) {
        Raise(positionReward, _rewardValue, isWorldPosition);
    }
    void Raise(Engine::Vector3 positionReward, float reward, bool isWorldPosition) {
        OnRewardFlying.Raise(positionReward, reward, isWorldPosition);
    }

private:
    float _rewardValue;
};

}  // namespace Brightkit
