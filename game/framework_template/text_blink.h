#pragma once
// Fades a label to a value and back, endlessly, from its first start.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Engine::UI {
class Text;
}

namespace Brightkit {

struct TextBlinkDef {
    Engine::UI::Text* text = nullptr;
    float fadeValue = 0.2f;
    float fadeDuration = 0.5f;  // seconds of one way
};

class TextBlink final : public Engine::Component {
public:
    explicit TextBlink(TextBlinkDef def = {});
    void OnStart() override;

private:
    Engine::Ref<Engine::UI::Text> _text;
    float _fadeValue;
    float _fadeDuration;
};

}  // namespace Brightkit
