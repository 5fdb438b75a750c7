/*
 * Links the mask to its object's RectTransform while it exists; a plain Transform is skipped.
 */
#include "engine/ui/rect_mask.h"

#include "engine/ui/rect_transform.h"

namespace Engine::UI {

void RectMask::OnCreate() {
    if (RectTransform* rect = RectTransform::Of(*this)) rect->Link(this);
}

void RectMask::OnDestroy() {
    if (RectTransform* rect = RectTransform::Of(*this)) rect->Unlink(this);
}

}  // namespace Engine::UI
