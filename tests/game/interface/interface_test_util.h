/*
 * Gives widget tests a running engine and a canvas to parent their widgets to, and gathers the
 * engine and UI helper names in one namespace.
 */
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
#include "tests/engine/ui/ui_test_util.h"

namespace InterfaceTest {

using namespace Engine;
using namespace Engine::UI;

using UiTest::MakeRect;
using UiTest::MakeText;

class Fixture {
public:
    Fixture() {
        GameObject& root = GameObject::CreateWith<RectTransform>("Canvas");
        root.AddComponent<Canvas>();
        canvas = &root.GetTransform();
    }
    Input& In() { return runtime.GetService<Input>(); }

    // Declared first, so it is built before the preferences scope and destroyed after it.
    Runtime runtime;
    PreferencesScope preferences;
    Transform* canvas = nullptr;
};

}  // namespace InterfaceTest
