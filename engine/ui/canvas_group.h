#pragma once
// Settings shared by a subtree of widgets: an alpha that multiplies down the tree, whether
// its selectables are interactable, and whether its graphics take pointer events at all.
// IgnoreParentGroups makes the group start afresh instead of combining with the groups
// above it.

#include "engine/core/component.h"

namespace Engine {
class GameObject;
}

namespace Engine::UI {

class CanvasGroup final : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha);  // clamped to 0..1
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    // false: graphics under this group are not hit by pointer events (clicks pass through).
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore) { _ignoreParentGroups = ignore; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

// The combined state of the groups that act on an object (an object under no group: alpha 1,
// interactable, blocking). Disabled groups do not count.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState CombinedGroupState(const GameObject& object);

}  // namespace Engine::UI
