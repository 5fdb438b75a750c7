/*
 * Keeps one score in preferences and a second one in memory only. Reads prefer the stored value,
 * so _score is returned only when the key is absent or holds an unusable number. Clear goes
 * through both setters, which means it also raises OnScoreChanged with 0.
 */
#include "game/services/score_data.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/storage/preferences.h"

namespace Brightkit {

namespace {
bool Acceptable(float value) {
    return std::isfinite(value) && value >= 0;
}
}  // namespace

float ScoreData::Score() {
    if (Engine::Preferences::HasKey(SCORE_KEY_NAME)) {
        const float saved = Engine::Preferences::GetFloat(SCORE_KEY_NAME);
        if (Acceptable(saved)) return saved;
        Engine::Log::Warning("saved score {} is not a score; back to {}", saved, _score);
    }
    // Writes the fallback under the key, whether it was absent or held a rejected value.
    Save();
    return _score;
}

void ScoreData::SetScore(float value) {
    if (!Acceptable(value)) return;
    _score = value;
    // Stored before the event, so a listener that calls Score() already reads the new value.
    Save();
    OnScoreChanged.Invoke(_score);
}

void ScoreData::SetLocalScore(float value) {
    if (Acceptable(value)) _localScore = value;
}

void ScoreData::Save() const {
    Engine::Preferences::SetFloat(SCORE_KEY_NAME, _score);
    Engine::Preferences::Save();
}

void ScoreData::Clear() {
    SetLocalScore(0);
    SetScore(0);
}

}  // namespace Brightkit
