#pragma once
// A flat sprite in the world (signs, decals): a card of `size` across its transform's X and Y.
// Data only; the desktop renderer draws the live ones.

#include <span>
#include <string>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/math.h"

namespace Engine {

struct SpriteRendererDef {
    std::string sprite{};  // sprite asset name
    Color color = Color::White();
    Vector2 size{1, 1};    // world units before the transform's scale
    int sortingOrder = 0;  // higher draws over lower
};

class SpriteRenderer : public Component {
public:
    explicit SpriteRenderer(SpriteRendererDef def = {}) : _def(std::move(def)) {}

    // The live sprites, in the order they became live.
    static std::span<SpriteRenderer* const> EnabledSprites();

    const std::string& Sprite() const { return _def.sprite; }
    void SetSprite(std::string sprite) { _def.sprite = std::move(sprite); }
    Color GetColor() const { return _def.color; }
    void SetColor(Color color) { _def.color = color; }
    Vector2 Size() const { return _def.size; }
    int SortingOrder() const { return _def.sortingOrder; }
    void SetSortingOrder(int order) { _def.sortingOrder = order; }

    void OnEnable() override;
    void OnDisable() override;

private:
    SpriteRendererDef _def;
};

}  // namespace Engine
