#pragma once
// A tap-to-start overlay. Hiding it (a press on it while it is used, a level change, its
// creation) raises the start-game channel with true; showing it raises false.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_handlers.h"
#include "game/services/callback_list.h"

namespace Engine::UI {
class CanvasGroup;
}

namespace Brightkit {

class LevelChangedEvent;
class StartGameEvent;

struct UIFakeMainScreenDef {
    LevelChangedEvent* levelChangedEvent = nullptr;
    StartGameEvent* startGameEvent = nullptr;
    Engine::UI::CanvasGroup* canvasGroup = nullptr;
    bool isActiveFakeScreen = true;
};

class UIFakeMainScreen final : public Engine::Component, public Engine::UI::IPointerDownHandler {
public:
    explicit UIFakeMainScreen(UIFakeMainScreenDef def = {});

    // Blocks clicks, is interactable and fully opaque exactly when shown.
    void SetActiveMain(bool isActive);
    bool IsShown() const;

    void OnPointerDown(Engine::UI::PointerEventData& data) override;
    void OnCreate() override;
    void OnDestroy() override;

private:
    LevelChangedEvent* _levelChangedEvent;
    StartGameEvent* _startGameEvent;
    Engine::Ref<Engine::UI::CanvasGroup> _canvasGroup;
    bool _isActiveFakeScreen;
    CallbackToken _levelChangedToken = 0;
};

}  // namespace Brightkit
