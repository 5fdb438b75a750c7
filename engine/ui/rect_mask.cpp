#include "engine/ui/rect_mask.h"

#include "engine/ui/rect_transform.h"

namespace Engine::UI {

void RectMask::OnCreate() {
    if (RectTransform* rect = RectTransform::Of(*this)) rect->Link(this);
}

}  // namespace Engine::UI
