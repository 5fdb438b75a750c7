#pragma once
// A text label placed in the world (a character's name over its head). Data only: the
// desktop renderer draws the visible labels at their object's position, turned to face the
// camera when FaceCamera() is on. A label is visible while it and its object are live.

#include <span>
#include <string>

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace Engine {

struct TextLabel3DDef {
    std::string text{};
    Color color = Color::White();
    float fontSize = 1;  // world units of a line's height, > 0
    bool faceCamera = true;
};

class TextLabel3D final : public Component {
public:
    explicit TextLabel3D(TextLabel3DDef def = {});

    // The visible labels, in the order they became visible.
    static std::span<TextLabel3D* const> VisibleLabels();

    const std::string& Text() const { return _def.text; }
    void SetText(std::string text) { _def.text = std::move(text); }
    Color GetColor() const { return _def.color; }
    void SetColor(Color color) { _def.color = color; }
    float FontSize() const { return _def.fontSize; }
    void SetFontSize(float size);
    bool FaceCamera() const { return _def.faceCamera; }
    void SetFaceCamera(bool face) { _def.faceCamera = face; }
    bool Visible() const { return IsActiveAndEnabled(); }

    void OnEnable() override;
    void OnDisable() override;

private:
    TextLabel3DDef _def;
};

}  // namespace Engine
