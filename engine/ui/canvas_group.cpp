/*
 * Keeps a group's settings, links the group to its RectTransform from creation to destruction, and
 * folds the groups above an object into one state.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace Engine::UI {

void CanvasGroup::SetAlpha(float alpha) {
    // std::clamp would let NaN through, and it would then spread to every product below.
    _alpha = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
}

void CanvasGroup::OnCreate() {
    if (RectTransform* rect = RectTransform::Of(*this)) rect->Link(this);
}

GroupState CombinedGroupState(const GameObject& object) {
    GroupState state;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent()) {
        const CanvasGroup* group = t->GetGameObject().GetComponent<CanvasGroup>();
        // A disabled group is passed over entirely, so its IgnoreParentGroups does not end the
        // walk.
        if (!group || !group->IsActiveAndEnabled()) continue;
        // Nested alphas of 0.5 and 0.4 combine to 0.2.
        state.alpha *= group->Alpha();
        state.interactable = state.interactable && group->Interactable();
        state.blocksRaycasts = state.blocksRaycasts && group->BlocksRaycasts();
        if (group->IgnoreParentGroups()) break;
    }
    return state;
}

void CanvasGroup::OnDestroy() {
    if (RectTransform* rect = RectTransform::Of(*this)) rect->Unlink(this);
}

}  // namespace Engine::UI
