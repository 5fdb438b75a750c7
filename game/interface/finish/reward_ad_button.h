#pragma once
// A button for a rewarded offer: an available and an unavailable look, and a cost mark that
// reads free or advertisement. The look never blocks the click: an unavailable offer is still
// pressed, and whoever grants it decides what an unavailable press means.

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace Engine {
class GameObject;
}
namespace Engine::UI {
class Button;
}

namespace Shadehold::UserInterface::Finish {

struct RewardAdButtonDef {
    Engine::UI::Button* button = nullptr;  // null: the button on the same object
    // Each shown exactly while its state holds; any may be absent.
    Engine::GameObject* availableLook = nullptr;
    Engine::GameObject* unavailableLook = nullptr;
    Engine::GameObject* freeMark = nullptr;
    Engine::GameObject* adMark = nullptr;
};

class RewardAdButton : public Engine::Component {
public:
    explicit RewardAdButton(RewardAdButtonDef def = {});

    // Every click of the button, available or not.
    Engine::Event<> OnClick;

    void SetAvailable(bool isAvailable);
    bool IsAvailable() const { return _isAvailable; }
    void SetFree(bool isFree);
    bool IsFree() const { return _isFree; }

    Engine::UI::Button* GetButton() const { return _button.Get(); }

    void OnCreate() override;
    void OnDestroy() override;

private:
    void HandleClick();

    Engine::Ref<Engine::UI::Button> _button;
    Engine::Ref<Engine::GameObject> _availableLook;
    Engine::Ref<Engine::GameObject> _unavailableLook;
    Engine::Ref<Engine::GameObject> _freeMark;
    Engine::Ref<Engine::GameObject> _adMark;
    bool _isAvailable = true;
    bool _isFree = false;
};

}  // namespace Shadehold::UserInterface::Finish
