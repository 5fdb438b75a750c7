#pragma once
// The framework's score (not the game's coins): saved under "Score", with an unsaved local
// score on top. Negative or not-a-number writes are ignored.

#include "engine/core/event.h"

namespace Brightkit {

struct ScoreDataDef {
    float score = 0;  // written under "Score" on the first read when the key is absent
};

class ScoreData {
public:
    static constexpr const char* SCORE_KEY_NAME = "Score";

    explicit ScoreData(ScoreDataDef def = {}) : _score(def.score) {}

    // Raised with the new saved score.
    Engine::Event<float> OnScoreChanged;

    float Score();
    void SetScore(float value);
    float LocalScore() const { return _localScore; }
    void SetLocalScore(float value);
    float GenerallScore() { return LocalScore() + Score(); }

    void Save() const;
    void Clear();

private:
    float _score;
    float _localScore = 0;
};

}  // namespace Brightkit
