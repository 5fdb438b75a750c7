#pragma once
// The question asked before the player leaves a running level, whose round is then lost: a
// panel over the gameplay page with Leave and Stay. While it shows, game time stands still
// (the time scale is 0) and the level waits; Stay, or the page going away, closes it and
// game time runs again at the scale it had. Leave closes it the same way and raises OnLeave:
// whoever runs the levels takes the player back to the lobby.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Button;
}

namespace Shadehold::UserInterface::Gameplay {

struct LeaveConfirmDef {
    Engine::GameObject* body = nullptr;  // the panel, a child of the confirmation's object
    Engine::UI::Button* leaveButton = nullptr;
    Engine::UI::Button* stayButton = nullptr;
};

class LeaveConfirm final : public Engine::Component {
public:
    explicit LeaveConfirm(LeaveConfirmDef def = {});

    // The player chose to leave; the panel is closed and game time runs again by then.
    Engine::Event<> OnLeave;

    // Shows the panel and stops game time; nothing when it shows already.
    void Show();
    // Closes the panel and raises OnLeave.
    void Leave();
    // Closes the panel: the round goes on.
    void Stay();
    bool IsShown() const;

    Engine::GameObject* Body() const { return _body.Get(); }
    Engine::UI::Button* LeaveButton() const { return _leaveButton.Get(); }
    Engine::UI::Button* StayButton() const { return _stayButton.Get(); }

    // The buttons are listened to while enabled; disabling closes the panel.
    void OnEnable() override;
    void OnDisable() override;

private:
    void Listen(bool listen);
    void Close();

    Engine::Ref<Engine::GameObject> _body;
    Engine::Ref<Engine::UI::Button> _leaveButton;
    Engine::Ref<Engine::UI::Button> _stayButton;
    float _resumeTimeScale = 1;
    bool _stoppedTime = false;
};

}  // namespace Shadehold::UserInterface::Gameplay
