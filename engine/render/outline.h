#pragma once
// The highlight drawn around an object's renderers (task points the player can work on).
// The component's enabled flag shows or hides it; the desktop renderer draws it.

#include <span>

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace Engine {

struct OutlineDef {
    Color color = Color::Yellow();
    float width = 4;  // pixels
};

class Outline final : public Component {
public:
    explicit Outline(OutlineDef def = {}) : color(def.color), width(def.width) {}

    // The shown outlines, in the order they were shown.
    static std::span<Outline* const> EnabledOutlines();

    void OnEnable() override;
    void OnDisable() override;

    Color color;
    float width;
};

}  // namespace Engine
