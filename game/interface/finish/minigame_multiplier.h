#pragma once
// The reward multiplier on the finish page: an arrow sweeps back and forth over a bar of
// zones, each with a multiplier; the live text shows the level's reward times the multiplier
// under the arrow. The stop button freezes the arrow, fixes the multiplier and raises
// OnGetRewardClick (the bonus-money offer).
//
// The arrow is placed and read on its anchored X while the sweep moves its local X; the
// layout keeps the arrow's anchor on its parent's pivot so the two agree.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"

namespace Engine::UI {
class Text;
}

namespace Shadehold::UserInterface::Finish {

class RewardAdButton;

struct MultiplierZone {
    float min = 0;  // the arrow's anchored X at the zone's left edge
    float max = 0;  // ... and at its right edge; both edges belong to the zone
    float multiplier = 1;
};

struct MinigameMultiplierDef {
    std::vector<MultiplierZone> zones{};  // earlier zones win at a shared edge
    float speed = 300;                    // layout units per second, > 0
    Engine::UI::RectTransform* arrow = nullptr;
    RewardAdButton* stopButton = nullptr;
    Engine::UI::Text* multipliedRewardText = nullptr;
    Engine::GameObject* bonusKey = nullptr;  // shown when the offer also grants the key
};

class MinigameMultiplier : public Engine::Component {
public:
    // Seconds between two refreshes of the live text.
    static constexpr float TextRefreshInterval = 0.1f;

    struct ZonesExtent {
        float min;  // smallest zone min; the largest float with no zones
        float max;  // largest zone max; its negative with no zones
    };

    explicit MinigameMultiplier(MinigameMultiplierDef def = {});

    // The stop button was pressed (again on every further press).
    Engine::Event<> OnGetRewardClick;

    // Stores the level's plain reward (coins) and shows the bonus key only when asked.
    void Initialize(int baseReward, bool addBonusKey);
    // Sweeps the arrow from the smallest zone min to the largest max and back, forever, and
    // refreshes the live text at once and then every TextRefreshInterval. Restarts a running
    // sweep; does nothing while the minigame's object is inactive (the time-over page).
    // Without zones the arrow is left where it is.
    void StartMinigame();
    // Fixes the multiplier under the arrow, stops the arrow and the text, raises
    // OnGetRewardClick.
    void StopMinigame();

    // Multiplier of the first zone holding the arrow's anchored X; 1 outside every zone.
    float GetCurrentMultiplier() const;
    ZonesExtent GetZonesMinMaxValues() const;
    void SetInitialArrowPositionByX(float min);

    float CurrentMultiplier = 1;
    // Base reward × the multiplier truncated towards zero to a whole number (×1.5 pays ×1).
    int CurrentReward() const;
    int BaseReward() const { return _baseReward; }
    bool IsSweeping() const { return _sweep.IsActive(); }

    RewardAdButton* StopButton() const { return _stopButton.Get(); }
    Engine::UI::Text* MultipliedRewardText() const { return _multipliedRewardText.Get(); }
    Engine::GameObject* BonusKey() const { return _bonusKey.Get(); }

    void OnCreate() override;
    // Stops the text updater; the sweep is left to the next StartMinigame.
    void OnDisable() override;
    void OnDestroy() override;

private:
    void RefreshText();

    std::vector<MultiplierZone> _zones;
    float _speed;
    Engine::UI::RectRef _arrow;
    Engine::Ref<RewardAdButton> _stopButton;
    Engine::Ref<Engine::UI::Text> _multipliedRewardText;
    Engine::Ref<Engine::GameObject> _bonusKey;
    int _baseReward = 0;
    Engine::Tweening::Tween _sweep;
    Engine::Tweening::Sequence _textUpdater;
};

}  // namespace Shadehold::UserInterface::Finish
