/*
 * Fits the root rectangle to the screen in layout units and scales it back to pixels; enabling and
 * scale changes both end in Refresh.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/screen.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace Engine::UI {

float ShapeFitScale(Vector2 screen, Vector2 reference) {
    // A square counts as upright. Screen 1280x720 with reference 1080x1920 turns the reference to
    // 1920x1080 and gives 0.667; unturned, the height would limit it to 0.375.
    if ((screen.x > screen.y) != (reference.x > reference.y)) {
        reference = Vector2(reference.y, reference.x);
    }
    if (reference.x <= 0 || reference.y <= 0) return 1;
    return std::min(screen.x / reference.x, screen.y / reference.y);
}

void Canvas::SetScaleFactor(float scale) {
    _scaleFactor = scale > 0 ? scale : 1.0f;
    Refresh();
}

RectTransform* Canvas::Rect() const {
    return RectTransform::Of(*this);
}

void Canvas::Refresh() {
    RectTransform* rect = Rect();
    if (!rect) return;
    Vector2 screen = Screen::Size();
    rect->SetAnchors(Vector2(0), Vector2(0));
    rect->SetPivot(Vector2(0.5f));
    // At scale 2 a 1920 pixel wide screen gives 960 units, which the local scale below brings back
    // to 1920.
    rect->SetSizeDelta(screen / _scaleFactor);
    rect->SetLocalRotation(Math::Identity());
    rect->SetLocalScale(Vector3(_scaleFactor, _scaleFactor, 1));
    // Under a plain parent the canvas still covers the screen.
    rect->SetPosition(Vector3(screen * 0.5f, 0));
}

void Canvas::OnEnable() {
    if (!Rect()) {
        Log::Error("canvas on '{}' needs a RectTransform", Name());
        return;
    }
    EventSystem::Get().Register(*this);
    Refresh();
}

void Canvas::OnDisable() {
    // Also reached by a canvas that OnEnable left unregistered for want of a RectTransform.
    if (auto* events = Runtime::Current().FindService<EventSystem>()) events->Unregister(*this);
}

}  // namespace Engine::UI
