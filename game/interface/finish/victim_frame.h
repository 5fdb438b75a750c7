#pragma once
// One hider's row in the seek-mode results: its toggle (on the same object) turns on once
// the hider is counted as revealed.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Engine::UI {
class Image;
class Toggle;
}  // namespace Engine::UI

namespace Shadehold::UserInterface::Finish {

struct VictimFrameDef {
    Engine::UI::Image* survivorIcon = nullptr;
};

class VictimFrame : public Engine::Component {
public:
    explicit VictimFrame(VictimFrameDef def = {});

    // Sets the toggle; nothing without one.
    void SetKilled(bool isKilled);
    bool IsKilled() const;

    Engine::UI::Image* SurvivorIcon() const { return _survivorIcon.Get(); }
    Engine::UI::Toggle* GetToggle() const { return _toggle.Get(); }

    // Finds the toggle.
    void OnCreate() override;

private:
    Engine::Ref<Engine::UI::Image> _survivorIcon;
    Engine::Ref<Engine::UI::Toggle> _toggle;
};

}  // namespace Shadehold::UserInterface::Finish
