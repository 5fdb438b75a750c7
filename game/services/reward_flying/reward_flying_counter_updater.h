#pragma once
// The reward counter's label: "N <sprite=0>", N in the general number format (no thousands
// separators, a whole number without decimals, up to 7 significant digits, then an exponent).
// A global counter shows the saved score and follows its changes; every raise of a reward
// flying channel adds its reward to the local score at once, when the burst starts.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"

namespace Engine::UI {
class Text;
}

namespace Brightkit {

class RewardFlyingEvent;
class ScoreData;

struct RewardFlyingCounterUpdaterDef {
    bool isGlobal = true;
    ScoreData* playerData = nullptr;                           // outlives the counter
    std::vector<RewardFlyingEvent*> rewardFlyingEventArray{};  // outlive the counter
    Engine::UI::Text* rewardTextCounter = nullptr;
    std::string iconCoinGlyph = "<sprite=0>";
};

class RewardFlyingCounterUpdater final : public Engine::Component {
public:
    explicit RewardFlyingCounterUpdater(RewardFlyingCounterUpdaterDef def = {});

    // The label becomes `text`, a space and the coin glyph.
    void UpdateRewardCounter(const std::string& text);
    void OnFlyReward(Engine::Vector3 position, float rewardValue, bool isWorldPosition);
    void UpdateScore(float score);

    void OnEnable() override;
    void OnDisable() override;

    Engine::UI::Text* RewardTextCounter() const { return _rewardTextCounter.Get(); }

private:
    bool _isGlobal;
    ScoreData* _playerData;
    std::vector<RewardFlyingEvent*> _rewardFlyingEventArray;
    Engine::Ref<Engine::UI::Text> _rewardTextCounter;
    std::string _iconCoinGlyph;
};

}  // namespace Brightkit
