/*
 * Runs the arrow sweep and the reward text that follows it. StartMinigame launches two endless
 * tweens, one moving the arrow and one calling RefreshText, and both work out the multiplier from
 * the arrow's position through GetCurrentMultiplier. A press of the stop button reaches
 * StopMinigame, which settles CurrentMultiplier before telling the listeners. Initialize should
 * come before StartMinigame, since the text is computed from the stored base reward.
 */
#include "game/interface/finish/minigame_multiplier.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/interface/finish/reward_ad_button.h"

namespace Shadehold::UserInterface::Finish {

MinigameMultiplier::MinigameMultiplier(MinigameMultiplierDef def)
    : _zones(std::move(def.zones)),
      _speed(def.speed),
      _arrow(def.arrow),
      _stopButton(def.stopButton),
      _multipliedRewardText(def.multipliedRewardText),
      _bonusKey(def.bonusKey) {}

void MinigameMultiplier::OnCreate() {
    if (RewardAdButton* button = _stopButton.Get()) {
        // Bound for the component's whole life, not per enable, and undone in OnDestroy.
        button->OnClick.Add(this, &MinigameMultiplier::StopMinigame);
    }
}

void MinigameMultiplier::OnDestroy() {
    if (RewardAdButton* button = _stopButton.Get()) {
        button->OnClick.Remove(this, &MinigameMultiplier::StopMinigame);
    }
    _textUpdater.Kill();
}

void MinigameMultiplier::OnDisable() {
    _textUpdater.Kill();
}

void MinigameMultiplier::Initialize(int baseReward, bool addBonusKey) {
    _baseReward = baseReward;
    if (Engine::GameObject* key = _bonusKey.Get()) key->SetActive(addBonusKey);
}

void MinigameMultiplier::StartMinigame() {
    if (!GetGameObject().ActiveInHierarchy()) return;
    Engine::UI::RectTransform* arrow = _arrow.Get();
    // A sweep still running from an earlier start would compete with the new one for the arrow's
    // position.
    if (arrow) Engine::Tweening::Kill(*arrow, false);
    // Without zones there is no bar to sweep over; the arrow stays and pays ×1.
    if (arrow && !_zones.empty()) {
        const ZonesExtent extent = GetZonesMinMaxValues();
        // The tween starts from the arrow's current place, so the arrow must stand at the left end
        // first for the yoyo to cover the whole bar.
        SetInitialArrowPositionByX(extent.min);
        // Being speed based, the last argument is a speed, not a duration: zones from -100 to 100
        // at speed 300 take about 0.67 s per pass.
        _sweep = Engine::Tweening::LocalMoveX(*arrow, extent.max, _speed)
                     .SetSpeedBased()
                     .SetEase(Engine::Tweening::Ease::Linear)
                     .SetLoops(-1, Engine::Tweening::LoopType::Yoyo);
    }
    _textUpdater.Kill();
    // The sequence waits one interval before its first callback, so without this call the old text
    // would linger.
    RefreshText();
    Engine::Ref<MinigameMultiplier> self(this);
    _textUpdater = Engine::Tweening::CreateSequence()
                       .AppendInterval(TextRefreshInterval)
                       .AppendCallback([self] {
                           if (MinigameMultiplier* alive = self.Get()) alive->RefreshText();
                       })
                       .SetLoops(-1);
}

void MinigameMultiplier::StopMinigame() {
    // Read afresh because the value from the last text refresh can be up to 0.1 s old, and set
    // before the event so that listeners calling CurrentReward get the final amount.
    CurrentMultiplier = GetCurrentMultiplier();
    if (Engine::UI::RectTransform* arrow = _arrow.Get()) Engine::Tweening::Kill(*arrow, false);
    _textUpdater.Kill();
    OnGetRewardClick.Invoke();
}

float MinigameMultiplier::GetCurrentMultiplier() const {
    const Engine::UI::RectTransform* arrow = _arrow.Get();
    if (!arrow) return 1;
    const float x = arrow->AnchoredPosition().x;
    for (const MultiplierZone& zone : _zones) {
        // With zones -100 to 0 and 0 to 100, an arrow exactly at 0 takes the first zone's
        // multiplier.
        if (zone.min <= x && x <= zone.max) return zone.multiplier;
    }
    return 1;
}

MinigameMultiplier::ZonesExtent MinigameMultiplier::GetZonesMinMaxValues() const {
    // Starts inverted so that the first zone replaces both ends. The negated maximum is used
    // because the float minimum limit is the smallest positive normal value, not the lowest one.
    ZonesExtent extent{std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    for (const MultiplierZone& zone : _zones) {
        extent.min = std::min(extent.min, zone.min);
        extent.max = std::max(extent.max, zone.max);
    }
    return extent;
}

void MinigameMultiplier::SetInitialArrowPositionByX(float min) {
    if (Engine::UI::RectTransform* arrow = _arrow.Get()) arrow->SetAnchoredX(min);
}

int MinigameMultiplier::CurrentReward() const {
    // The multiplier is truncated before multiplying: a base of 15 at ×2.5 gives 30, not 37.
    return _baseReward * static_cast<int>(std::trunc(CurrentMultiplier));
}

void MinigameMultiplier::RefreshText() {
    CurrentMultiplier = GetCurrentMultiplier();
    if (Engine::UI::Text* text = _multipliedRewardText.Get()) {
        // Seven significant digits, all a float holds: 30 as "30", 22.5 as "22.5", a million
        // in full rather than in exponent form.
        text->SetText(
            fmt::format("{:.7g} <sprite=0>", CurrentMultiplier * static_cast<float>(_baseReward)));
    }
}

}  // namespace Shadehold::UserInterface::Finish
