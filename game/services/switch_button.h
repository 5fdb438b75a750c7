#pragma once
// An on / off switch widget: a press flips it; setting IsOn shows it through the animator's bool
// and raises OnChange with the new value.

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/sequence/sequence.h"
#include "engine/ui/pointer_handlers.h"

namespace Engine {
class Animator;
}

struct SwitchButtonDef {
    Engine::Animator* animator = nullptr;
    bool isOn = false;
    std::string isOnKey = "IsOn";  // the animator's bool
};

class SwitchButton final : public Engine::Component, public Engine::UI::IPointerDownHandler {
public:
    explicit SwitchButton(SwitchButtonDef def = {});

    Engine::Event<bool> OnChange;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool isOn);

    void OnPointerDown(Engine::UI::PointerEventData& data) override;

private:
    Engine::Ref<Engine::Animator> _animator;
    bool _isOn;
    std::string _isOnKey;
};

// Saves its switch under a preferences key and restores it 100 ms of real time after each
// enable (on when the key is absent; the restore saves the key at once).
struct SwitchSaverDef {
    std::string saveKey{};
    SwitchButton* switchButton = nullptr;
};

class SwitchSaver final : public Engine::Component {
public:
    static constexpr int RestoreDelayMilliseconds = 100;

    explicit SwitchSaver(SwitchSaverDef def = {});

    void Save(bool isOn);
    void RestoreIsOn();

    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Sequence Restore();

    std::string _saveKey;
    Engine::Ref<SwitchButton> _switchButton;
};
