#pragma once
// The interface click of a code-built button: played by the run's audio each time the button
// on the same object clicks (nothing while sound is off, or in a run without GameAudio).

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Engine::UI {
class Button;
}

namespace Shadehold::Content {

class ButtonClickSound final : public Engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Click();

    Engine::Ref<Engine::UI::Button> _button;
};

}  // namespace Shadehold::Content
