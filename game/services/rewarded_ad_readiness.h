#pragma once
// "Is a rewarded advertisement ready to play?": the one question the power-up offer asks the
// ads controller. The registered ads controller answers it; with none, NoRewardedAds answers
// "not ready", so the offer closes itself.

namespace Brightkit {

class IRewardedAdReadiness {
public:
    virtual ~IRewardedAdReadiness() = default;
    virtual bool IsRewardedAdReady() const = 0;
};

class NoRewardedAds final : public IRewardedAdReadiness {
public:
    bool IsRewardedAdReady() const override { return false; }
};

// The registered ads controller, or null when none is alive.
const IRewardedAdReadiness* RegisteredRewardedAdReadiness();

}  // namespace Brightkit
