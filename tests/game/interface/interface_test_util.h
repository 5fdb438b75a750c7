#pragma once
// A runtime with an in-memory preferences store and a screen canvas, for widget tests.

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/storage/preferences.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace InterfaceTest {

using namespace Engine;
using namespace Engine::UI;

// A rectangle placed by its bottom-left corner in its parent's bottom-left frame.
inline RectTransform& MakeRect(const char* name, Transform* parent, Vector2 corner, Vector2 size) {
    GameObject& object = GameObject::CreateWith<RectTransform>(name, parent);
    auto& rect = *object.GetTransformAs<RectTransform>();
    rect.SetAnchors(Vector2(0), Vector2(0));
    rect.SetPivot(Vector2(0));
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(corner);
    return rect;
}

class Fixture {
public:
    Fixture() {
        GameObject& root = GameObject::CreateWith<RectTransform>("Canvas");
        root.AddComponent<Canvas>();
        canvas = &root.GetTransform();
    }
    Input& In() { return runtime.GetService<Input>(); }

    Runtime runtime;
    PreferencesScope preferences;
    Transform* canvas = nullptr;
};

}  // namespace InterfaceTest
