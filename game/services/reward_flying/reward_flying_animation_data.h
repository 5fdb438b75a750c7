#pragma once
// The timing of one burst of flying reward icons (authored).

namespace Brightkit {

struct RewardFlyingAnimationDataDef {
    float delayInSeconds = 0.1f;     // game time between two icons of a burst
    float durationInSeconds = 0.6f;  // game time of one icon's flight
    bool isFade = false;
    float durationFadeInSeconds = 0.3f;     // game time of the fade to clear
    int delayBeforeFadeInMilliseconds = 0;  // real time from the launch to the fade
};

class RewardFlyingAnimationData {
public:
    explicit RewardFlyingAnimationData(RewardFlyingAnimationDataDef def = {}) : _def(def) {}

    float DelayInSeconds() const { return _def.delayInSeconds; }
    float DurationInSeconds() const { return _def.durationInSeconds; }
    bool IsFade() const { return _def.isFade; }
    float DurationFadeInSeconds() const { return _def.durationFadeInSeconds; }
    int DelayBeforeFadeInMilliseconds() const { return _def.delayBeforeFadeInMilliseconds; }

private:
    RewardFlyingAnimationDataDef _def;
};

}  // namespace Brightkit
