#pragma once
// The start countdown: N, N-1, ..., 2, one second each (shrinking from 1.3 while it fades),
// then the final phrase in its colour, fully visible for two seconds and fading out in the third.
// The number 1 is never shown; with N = 1 only the phrase shows, and with N <= 0 the number
// N shows once and nothing follows. Invisible until played.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/tween/tween.h"

namespace Engine::UI {
class CanvasGroup;
class Text;
}  // namespace Engine::UI

namespace Shadehold::UserInterface::Gameplay {

struct GameCountdownDef {
    Engine::UI::CanvasGroup* group = nullptr;  // the countdown's alpha
    Engine::UI::Text* text = nullptr;
    // The final phrase's size, so a phrase stays on one line where a digit is large; 0: the
    // text's own size.
    float phraseFontSize = 0;
};

class GameCountdown : public Engine::Component {
public:
    // Seconds per step.
    static constexpr float Duration = 1.0f;
    static constexpr float StartScale = 1.3f;
    // When the last step starts fading, seconds into that step.
    static constexpr float FinalPhraseHold = 2.0f;

    explicit GameCountdown(GameCountdownDef def = {});

    // Counts from `seconds`, ending on `finalPhrase` in `finalPhraseColor` (the numbers are
    // white); a countdown still running is dropped.
    void Play(int seconds, std::string finalPhrase,
              Engine::Color finalPhraseColor = Engine::Color::Red());

    // Steps still to show after the current one.
    int SecondsLeft() const { return _seconds; }
    const std::string& FinalPhrase() const { return _finalPhrase; }
    bool IsPlaying() const { return _sequence.IsActive(); }

    // Invisible until played.
    void OnCreate() override;

private:
    void PlayAnimation();
    void OnAnimationComplete();

    Engine::Ref<Engine::UI::CanvasGroup> _group;
    Engine::Ref<Engine::UI::Text> _text;
    float _phraseFontSize;
    float _numberFontSize = 0;
    int _seconds = 0;
    std::string _finalPhrase;
    Engine::Color _finalPhraseColor = Engine::Color::Red();
    Engine::Tweening::Sequence _sequence;
};

}  // namespace Shadehold::UserInterface::Gameplay
