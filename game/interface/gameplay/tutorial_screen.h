#pragma once
// The one-time tutorial overlay, shown before the level starts when the stored level number
// lies in the authored window. The first press of the primary pointer starts the level at once
// and lets the overlay stay for the show time (real time) before it fades away. A press in the
// frame the overlay was shown (the tap that led to it) does not count. Its hint speaks to the
// player's role: the survivor's in hide mode, the hunter's in seek mode.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Engine::UI {
class CanvasGroup;
class Text;
}

namespace Shadehold::UserInterface::Gameplay {

struct TutorialScreenDef {
    Engine::UI::CanvasGroup* canvasGroup = nullptr;
    float fadeDuration = 0.3f;  // seconds of each fade
    float showTime = 1.5f;      // real-time seconds the overlay stays after the press
    int levelMin = 0;           // window of GameDataStorage::Level() values, both inclusive
    int levelMax = 0;
    Engine::UI::Text* hint = nullptr;  // gets the hint of the mode being started
    std::string hideHint{};
    std::string seekHint{};
};

class TutorialScreen : public Engine::Component {
public:
    explicit TutorialScreen(TutorialScreenDef def = {});

    // Within the window: activates and fades in, and `onClosed` runs at the first press.
    // Outside it: deactivates and runs `onClosed` at once.
    void Show(std::function<void()> onClosed);

    bool Skipped() const { return _skipped; }
    // The hint for the running level's mode (hide mode's when no level runs).
    const std::string& HintForCurrentMode() const;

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
    Engine::Ref<Engine::UI::Text> _hint;
    std::string _hideHint;
    std::string _seekHint;
    std::function<void()> _onClosed;
    bool _skipped = false;
    int64_t _shownFrame = -1;
};

}  // namespace Shadehold::UserInterface::Gameplay
