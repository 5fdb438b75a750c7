#pragma once
// The one-time tutorial overlay, shown before the level starts when the stored level number
// lies in the authored window. The first press of the primary pointer starts the level at once
// and lets the overlay stay for the show time (real time) before it fades away. A press in the
// frame the overlay was shown (the tap that led to it) does not count.

#include <cstdint>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Engine::UI {
class CanvasGroup;
}

namespace Shadehold::UserInterface::Gameplay {

struct TutorialScreenDef {
    Engine::UI::CanvasGroup* canvasGroup = nullptr;
    float fadeDuration = 0.3f;  // seconds of each fade
    float showTime = 1.5f;      // real-time seconds the overlay stays after the press
    int levelMin = 0;           // window of GameDataStorage::Level() values, both inclusive
    int levelMax = 0;
};

class TutorialScreen : public Engine::Component {
public:
    explicit TutorialScreen(TutorialScreenDef def = {});

    // Within the window: activates and fades in, and `onClosed` runs at the first press.
    // Outside it: deactivates and runs `onClosed` at once.
    void Show(std::function<void()> onClosed);

    bool Skipped() const { return _skipped; }

    // Watches for the press that skips the overlay.
    void OnUpdate() override;
    void OnDisable() override { _skipped = false; }

private:
    void FadeOut();

    Engine::Ref<Engine::UI::CanvasGroup> _canvasGroup;
    float _fadeDuration;
    float _showTime;
    int _levelMin;
    int _levelMax;
    std::function<void()> _onClosed;
    bool _skipped = false;
    int64_t _shownFrame = -1;
};

}  // namespace Shadehold::UserInterface::Gameplay
