/*
 * Starts one endless fade on the label; the tween is not stored, so the component has no handle to
 * pause or stop it.
 */
#include "game/framework_template/text_blink.h"

#include "engine/tween/tween.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"

namespace Brightkit {

TextBlink::TextBlink(TextBlinkDef def)
    : _text(def.text), _fadeValue(def.fadeValue), _fadeDuration(def.fadeDuration) {}

void TextBlink::OnStart() {
    Engine::UI::Text* text = _text.Get();
    if (!text) return;
    // A fade of 0.5 s each way makes a full blink last 1 s.
    Engine::Tweening::Fade(*text, _fadeValue, _fadeDuration)
        .SetLoops(-1, Engine::Tweening::LoopType::Yoyo);
}

}  // namespace Brightkit
