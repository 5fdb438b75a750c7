/*
 * Plays the countdown as a chain of separate sequences: Play stores the count and the phrase,
 * PlayAnimation shows one step and lowers the count, and the step's completion starts the next
 * while the count is above zero. Counting from 3 shows 3, then 2, then the phrase, and stops at 0.
 */
#include "game/interface/gameplay/game_countdown.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"

namespace Shadehold::UserInterface::Gameplay {

namespace Tweening = Engine::Tweening;

GameCountdown::GameCountdown(GameCountdownDef def)
    : _group(def.group), _text(def.text), _phraseFontSize(def.phraseFontSize) {
    // The digit size is read once here, because PlayAnimation may set the phrase's size on the
    // same text and needs the old one back on a replay.
    if (Engine::UI::Text* text = _text.Get()) _numberFontSize = text->FontSize();
}

void GameCountdown::OnCreate() {
    if (Engine::UI::CanvasGroup* group = _group.Get()) group->SetAlpha(0);
}

void GameCountdown::Play(int seconds, std::string finalPhrase, Engine::Color finalPhraseColor) {
    // Dropped without its completion, which would otherwise advance the new count.
    _sequence.Kill(false);
    _seconds = seconds;
    _finalPhrase = std::move(finalPhrase);
    _finalPhraseColor = finalPhraseColor;
    PlayAnimation();
}

void GameCountdown::PlayAnimation() {
    const bool last = _seconds == 1;
    Engine::UI::CanvasGroup* group = _group.Get();
    if (group) group->SetAlpha(1);
    if (Engine::UI::Text* text = _text.Get()) {
        text->SetText(last ? _finalPhrase : std::to_string(_seconds));
        if (_phraseFontSize > 0) text->SetFontSize(last ? _phraseFontSize : _numberFontSize);
        text->SetColor(last ? _finalPhraseColor : Engine::Color::White());
    }
    Engine::Transform& transform = GetTransform();
    transform.SetLocalScale(Engine::Vector3(StartScale));

    // The sequence belongs to this component, so it ends when the countdown is destroyed.
    _sequence = Tweening::CreateSequence();
    _sequence.SetTarget(*this);
    _sequence.Insert(0, Tweening::Scale(transform, 1.0f, Duration));
    // The last step holds for 2 s and then fades for 1, so it lasts 3 s, while its scale has
    // already settled after the first.
    if (group) _sequence.Insert(last ? FinalPhraseHold : 0, Tweening::Fade(*group, 0, Duration));
    _sequence.OnComplete([this] { OnAnimationComplete(); });
    --_seconds;
}

void GameCountdown::OnAnimationComplete() {
    if (_seconds > 0) PlayAnimation();
}

}  // namespace Shadehold::UserInterface::Gameplay
