#pragma once
// Small scene-building helpers for widget tests: a screen-sized canvas and rectangles placed
// by their bottom-left corner in screen pixels.

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace UiTest {

using namespace Engine;
using namespace Engine::UI;

// A rectangle anchored to its parent's bottom-left corner with its pivot at its own
// bottom-left corner, so `corner` is its offset from the parent's corner.
inline RectTransform& MakeRect(const char* name, Transform* parent, Vector2 corner, Vector2 size) {
    GameObject& object = GameObject::CreateWith<RectTransform>(name, parent);
    auto& rect = *object.GetTransformAs<RectTransform>();
    rect.SetAnchors(Vector2(0), Vector2(0));
    rect.SetPivot(Vector2(0));
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(corner);
    return rect;
}

inline Image& MakeImage(const char* name, Transform* parent, Vector2 corner, Vector2 size) {
    return MakeRect(name, parent, corner, size).GetGameObject().AddComponent<Image>();
}

inline Text& MakeText(const char* name, Transform* parent, Vector2 corner, Vector2 size) {
    return MakeRect(name, parent, corner, size).GetGameObject().AddComponent<Text>();
}

class UiFixture {
public:
    UiFixture() {
        GameObject& root = GameObject::CreateWith<RectTransform>("Canvas");
        canvas = &root.AddComponent<Canvas>();
    }
    Transform* Root() const { return &canvas->GetTransform(); }
    Input& In() { return runtime.GetService<Input>(); }
    void Press(Vector2 at, int id = 0) {
        In().QueuePress(id, at);
        runtime.Step();
    }
    void Move(Vector2 to, int id = 0) {
        In().QueueMove(id, to);
        runtime.Step();
    }
    void Release(Vector2 at, int id = 0) {
        In().QueueRelease(id, at);
        runtime.Step();
    }

    Runtime runtime;
    Canvas* canvas = nullptr;
};

}  // namespace UiTest
