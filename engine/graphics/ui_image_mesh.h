#pragma once
// The triangles of an Image: simple, nine-sliced, or filled (horizontal, vertical, radial),
// with its aspect kept when asked. Pure geometry: points in the rectangle's own 0..1 square
// (s right, t up) with their atlas coordinates, which the renderer maps onto the screen.

#include <vector>

#include "engine/graphics/ui_icon_atlas.h"
#include "engine/math/math.h"
#include "engine/ui/image.h"

namespace Engine {

struct MeshPoint {
    Vector2 st{0};
    Vector2 uv{0};
};

struct ImageMeshSettings {
    UI::ImageType type = UI::ImageType::Simple;
    UI::FillMethod fillMethod = UI::FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;
    bool preserveAspect = false;
    Vector2 rectPixels{0};    // the rectangle on the screen
    Vector2 spriteSize{0};    // the sprite's own size (0: no sprite; no aspect, no slicing)
    Vector4 border{0};        // nine-slice insets in sprite pixels: left, bottom, right, top
    float pixelsPerUnit = 1;  // screen pixels per sprite pixel (the canvas scale)
    AtlasRegion region{};
};

// Appends three points per triangle.
void BuildImageMesh(const ImageMeshSettings& settings, std::vector<MeshPoint>& triangles);

}  // namespace Engine
