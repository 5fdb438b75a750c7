#pragma once
// An on/off widget. A click flips it (when interactable) and raises OnValueChanged with the
// new state. In a ToggleGroup, turning one on turns the others off; a group that does not
// allow all off keeps a toggle that is on from being clicked off. The optional check mark
// graphic is enabled exactly while the toggle is on.

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"

namespace Engine::UI {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Event<bool> OnValueChanged;

    bool IsOn() const { return _isOn; }
    // Raises OnValueChanged when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    ToggleGroup* Group() const { return _group.Get(); }
    void SetGroup(ToggleGroup* group);
    void SetCheckMark(Graphic* graphic);

    void OnPointerClick(PointerEventData& data) override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void Set(bool on, bool notify);
    void ShowCheckMark();

    Ref<ToggleGroup> _group;
    Ref<Graphic> _checkMark;
    bool _isOn = false;
};

}  // namespace Engine::UI
