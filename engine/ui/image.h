#pragma once
// A sprite (or a plain colour rectangle when it has none) drawn over its rectangle.
// A Filled image shows only FillAmount of itself, cut horizontally, vertically or as a
// clock-hand sweep (Radial360).

#include <cstdint>
#include <string>

#include "engine/ui/graphic.h"

namespace Engine::UI {

struct SpriteInfo;

enum class ImageType : uint8_t { Simple, Sliced, Filled };
enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };
// Where a fill starts: Horizontal Left / Right, Vertical Bottom / Top, Radial360 Bottom,
// Right, Top, Left.
// (FillOriginIndex 0, 1, 2, 3 in that order.)

class Image : public Graphic {
public:
    const std::string& SpriteName() const { return _sprite; }
    void SetSprite(std::string name) { _sprite = std::move(name); }
    // Looked up in the SpriteRegistry: null without a sprite, the missing sprite for an
    // unknown name.
    const SpriteInfo* Sprite() const;

    ImageType Type() const { return _type; }
    void SetType(ImageType type) { _type = type; }
    FillMethod Method() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    int FillOriginIndex() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
    // 0..1, clamped on write.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool preserve) { _preserveAspect = preserve; }

private:
    std::string _sprite;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    bool _preserveAspect = false;
    float _fillAmount = 1;
};

}  // namespace Engine::UI
