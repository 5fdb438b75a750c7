#pragma once
// Placement helpers for the screens built in code: a rectangle by anchors, pivot, position
// and size on the 1080 x 1920 reference canvas, and the widgets the pages are made of.

#include <string>

#include "content/game/button_click_sound.h"
#include "engine/core/game_object.h"
#include "engine/math/color.h"
#include "engine/math/math.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Shadehold::Content::Layout {

inline constexpr Engine::Vector2 ReferenceSize{1080, 1920};
// The dark, slightly see-through face of the pages' panels, rows and plain buttons.
inline constexpr Engine::Color Panel{0.1f, 0.1f, 0.12f, 0.9f};

struct Place {
    Engine::Vector2 anchorMin{0.5f};
    Engine::Vector2 anchorMax{0.5f};
    Engine::Vector2 pivot{0.5f};
    Engine::Vector2 position{0};
    Engine::Vector2 size{100};
};

// Covers the parent.
inline Place Stretch() {
    return {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .size = {0, 0}};
}
// Pinned to one point of the parent with the same point of its own (a corner stays a corner).
inline Place Pin(Engine::Vector2 anchor, Engine::Vector2 position, Engine::Vector2 size) {
    return {.anchorMin = anchor,
            .anchorMax = anchor,
            .pivot = anchor,
            .position = position,
            .size = size};
}

inline Engine::UI::RectTransform& MakeRect(const std::string& name, Engine::Transform* parent,
                                           const Place& place) {
    Engine::GameObject& object =
        Engine::GameObject::CreateWith<Engine::UI::RectTransform>(name, parent);
    auto& rect = *object.GetTransformAs<Engine::UI::RectTransform>();
    rect.SetAnchors(place.anchorMin, place.anchorMax);
    rect.SetPivot(place.pivot);
    rect.SetSizeDelta(place.size);
    rect.SetAnchoredPosition(place.position);
    return rect;
}

// Shapes a template's root rectangle.
inline void Shape(Engine::GameObject& root, Engine::Vector2 size) {
    auto& rect = *Engine::UI::RectTransform::Of(root);
    rect.SetSizeDelta(size);
}

// An image that never takes a press, so whatever lies under it stays reachable.
inline Engine::UI::Image& MakeOverlayImage(const std::string& name, Engine::Transform* parent,
                                           const Place& place, Engine::Color color) {
    auto& image = MakeRect(name, parent, place).GetGameObject().AddComponent<Engine::UI::Image>();
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

// An image that takes presses: the touch area of a control, invisible when `color` is clear.
inline Engine::UI::Image& MakeTouchImage(const std::string& name, Engine::Transform* parent,
                                         const Place& place, Engine::Color color) {
    auto& image = MakeRect(name, parent, place).GetGameObject().AddComponent<Engine::UI::Image>();
    image.SetColor(color);
    return image;
}

inline Engine::UI::Text& MakeText(
    const std::string& name, Engine::Transform* parent, const Place& place, std::string text,
    float fontSize, Engine::UI::TextAlignment alignment = Engine::UI::TextAlignment::Center) {
    auto& label = MakeRect(name, parent, place).GetGameObject().AddComponent<Engine::UI::Text>();
    label.SetText(std::move(text));
    label.SetFontSize(fontSize);
    label.SetAlignment(alignment);
    label.SetRaycastTarget(false);
    return label;
}

// A touch image with a centred label, the face of the button made on it, which clicks.
inline Engine::UI::Button& MakeLabelledButton(const std::string& name, Engine::Transform* parent,
                                              const Place& place, std::string label,
                                              Engine::Color color) {
    Engine::UI::Image& face = MakeTouchImage(name, parent, place, color);
    // The bevelled face every button shares, tinted by its colour (sliced, so any size holds).
    face.SetSprite("button");
    face.SetType(Engine::UI::ImageType::Sliced);
    MakeText("Label", &face.GetTransform(), Stretch(), std::move(label), 48);
    auto& button = face.GetGameObject().AddComponent<Engine::UI::Button>();
    button.SetTargetGraphic(&face);
    face.GetGameObject().AddComponent<ButtonClickSound>();
    return button;
}

}  // namespace Shadehold::Content::Layout
