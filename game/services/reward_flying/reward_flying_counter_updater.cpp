/*
 * Keeps a text label in step with the scores held in ScoreData. Enabling subscribes to the reward
 * channels and, for a global counter, to changes of the saved score; disabling removes the same
 * subscriptions. A raised reward goes into the unsaved local score first, and the label is then
 * redrawn from the local score alone or from local plus saved. Redraws run through UpdateScore,
 * which formats the number, into UpdateRewardCounter, which writes the label.
 */
#include "game/services/reward_flying/reward_flying_counter_updater.h"

#include <fmt/format.h>

#include "engine/ui/text.h"
#include "game/services/reward_flying_event.h"
#include "game/services/score_data.h"

namespace Brightkit {

namespace {

// A float's general format: 7 significant digits, fixed while the exponent is below 7,
// trailing zeros dropped ("1000", "2.5", "1.234568E+07").
std::string GeneralNumber(float value) {
    return fmt::format("{:.7G}", value);
}

}  // namespace

RewardFlyingCounterUpdater::RewardFlyingCounterUpdater(RewardFlyingCounterUpdaterDef def)
    : _isGlobal(def.isGlobal),
      _playerData(def.playerData),
      _rewardFlyingEventArray(std::move(def.rewardFlyingEventArray)),
      _rewardTextCounter(def.rewardTextCounter),
      _iconCoinGlyph(std::move(def.iconCoinGlyph)) {}

void RewardFlyingCounterUpdater::OnEnable() {
    if (_playerData) {
        if (_isGlobal) {
            // Rewards are later shown as local plus saved, so a leftover local score would be
            // counted again: with 100 saved and 5 left over, a reward of 10 would show 115, not
            // 110.
            _playerData->SetLocalScore(0);
            _playerData->OnScoreChanged.Add(this, &RewardFlyingCounterUpdater::UpdateScore);
            UpdateScore(_playerData->Score());
        } else {
            UpdateScore(_playerData->LocalScore());
        }
    }
    for (RewardFlyingEvent* channel : _rewardFlyingEventArray)
        if (channel) channel->OnRewardFlying.Add(this, &RewardFlyingCounterUpdater::OnFlyReward);
}

void RewardFlyingCounterUpdater::OnDisable() {
    if (_playerData && _isGlobal)
        _playerData->OnScoreChanged.Remove(this, &RewardFlyingCounterUpdater::UpdateScore);
    for (RewardFlyingEvent* channel : _rewardFlyingEventArray)
        if (channel) channel->OnRewardFlying.Remove(this, &RewardFlyingCounterUpdater::OnFlyReward);
}

void RewardFlyingCounterUpdater::OnFlyReward(Engine::Vector3, float rewardValue, bool) {
    if (!_playerData) return;
    // Added before the redraw because both figures below include the local score. A sum that is
    // negative or not finite is dropped by the setter, and the label then repeats the old figure.
    _playerData->SetLocalScore(_playerData->LocalScore() + rewardValue);
    UpdateScore(_isGlobal ? _playerData->GenerallScore() : _playerData->LocalScore());
}

void RewardFlyingCounterUpdater::UpdateScore(float score) {
    UpdateRewardCounter(GeneralNumber(score));
}

void RewardFlyingCounterUpdater::UpdateRewardCounter(const std::string& text) {
    if (Engine::UI::Text* label = _rewardTextCounter.Get())
        label->SetText(text + " " + _iconCoinGlyph);
}

}  // namespace Brightkit
