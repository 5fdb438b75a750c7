/*
 * Subscribes to the click of the button on its own object while enabled, and passes each click to
 * the game's audio.
 */
#include "content/game/button_click_sound.h"

#include "content/game/game_audio.h"
#include "engine/ui/button.h"

namespace Shadehold::Content {

void ButtonClickSound::OnEnable() {
    _button = GetComponent<Engine::UI::Button>();
    if (Engine::UI::Button* button = _button.Get())
        button->OnClick.Add(this, &ButtonClickSound::Click);
}

void ButtonClickSound::OnDisable() {
    // Uses the reference kept by OnEnable, so the button unsubscribed is the one subscribed to.
    if (Engine::UI::Button* button = _button.Get())
        button->OnClick.Remove(this, &ButtonClickSound::Click);
}

void ButtonClickSound::Click() {
    if (const GameAudio* audio = GameAudio::Instance()) audio->PlayClick();
}

}  // namespace Shadehold::Content
