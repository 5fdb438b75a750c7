#pragma once
// Keeps at most one of its toggles on.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace Engine::UI {

class Toggle;

class ToggleGroup final : public Component {
public:
    bool AllowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool allow) { _allowSwitchOff = allow; }
    std::vector<Toggle*> Toggles() const;
    Toggle* ActiveToggle() const;  // the first one on, or null
    void SetAllTogglesOff();

    // Called by toggles.
    void Add(Toggle& toggle);
    void Remove(Toggle& toggle);
    void NotifyOn(Toggle& toggle);

private:
    std::vector<Ref<Toggle>> _toggles;
    bool _allowSwitchOff = false;
};

}  // namespace Engine::UI
