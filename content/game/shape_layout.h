#pragma once
// A page laid out for the screen's shape. Its rectangle covers the screen in layout units of
// the 1080 x 1920 reference fitted whole inside a portrait screen, or of the same reference
// turned on its side inside a landscape one, whatever scale its canvas has: a landscape window
// shows the page at the size it has on a phone, not the portrait page shrunk into its height.
// The widgets that stand elsewhere on a landscape screen take their landscape place, and
// their portrait one again, whenever the screen turns (a resized window, fullscreen, a turned
// phone).

#include <optional>
#include <vector>

#include "content/game/ui_layout_internal.h"
#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

namespace Shadehold::Content {

class ShapeLayout final : public Engine::Component {
public:
    // `rect` keeps where it stands now for a portrait screen and takes `landscape`, scaled by
    // `scale` about its pivot, on a landscape one.
    void AddLandscapePlace(Engine::UI::RectTransform& rect, const Layout::Place& landscape,
                           float scale = 1);

    // Covers the screen in the shape's units and places the widgets for the shape.
    void Fit();
    // Screen pixels per layout unit inside the page.
    float PixelsPerUnit() const { return _pixelsPerUnit; }

    void OnEnable() override { Fit(); }
    void OnUpdate() override { Fit(); }

private:
    struct Placed {
        Engine::UI::RectRef rect;
        Layout::Place portrait;
        Layout::Place landscape;
        float landscapeScale = 1;
    };

    std::vector<Placed> _placed;
    std::optional<bool> _landscape;  // the shape the widgets stand for
    float _pixelsPerUnit = 1;
};

}  // namespace Shadehold::Content
