#pragma once
// Paints icons in code: anti-aliased shapes composited one over the other into an RGBA picture.
// Coordinates are normalised over the canvas, (0, 0) at the bottom-left and (1, 1) at the
// top-right; lengths (radii, thicknesses) are fractions of the canvas width. Edges are
// smoothed over one pixel from each shape's signed distance, so any size paints cleanly.

#include <functional>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/math.h"
#include "engine/platform/rgba_image.h"

namespace Engine {

// A colour, or a vertical blend from `bottom` to `top` over the canvas height.
struct Brush {
    Color bottom = Color::White();
    Color top = Color::White();
    Brush(Color color) : bottom(color), top(color) {}  // NOLINT: a colour is a plain brush
    Brush(Color bottomColor, Color topColor) : bottom(bottomColor), top(topColor) {}
};

class IconCanvas {
public:
    // Both sides at least 1 pixel; starts fully transparent.
    IconCanvas(int width, int height);

    int Width() const { return _width; }
    int Height() const { return _height; }

    void Circle(Vector2 centre, float radius, Brush brush);
    void Ring(Vector2 centre, float radius, float thickness, Brush brush);
    void RoundedRect(Vector2 min, Vector2 max, float cornerRadius, Brush brush);
    // Any simple polygon, either winding.
    void Polygon(const std::vector<Vector2>& points, Brush brush);
    // `points` tips; `rotation` in radians, 0 puts a tip straight up.
    void Star(Vector2 centre, float outerRadius, float innerRadius, int points, float rotation,
              Brush brush);
    // A stroke with round caps.
    void Line(Vector2 a, Vector2 b, float thickness, Brush brush);
    // Transparent inside `inner`, rising to the brush at `outer` and beyond (a vignette).
    void RadialFade(Vector2 centre, float inner, float outer, Brush brush);
    // Removes what lies under a circle (a key's hole, an eye socket).
    void CutCircle(Vector2 centre, float radius);
    void CutPolygon(const std::vector<Vector2>& points);

    // Straight (not premultiplied) 8-bit RGBA, top row first.
    RgbaImage ToImage() const;

private:
    // Signed distance in pixels from a pixel-space point to the shape (negative inside).
    using Distance = std::function<float(Vector2)>;
    // Shapes reach no further than `boundsMin` .. `boundsMax` (normalised).
    void Paint(Vector2 boundsMin, Vector2 boundsMax, const Distance& distance, const Brush& brush);
    void Cut(Vector2 boundsMin, Vector2 boundsMax, const Distance& distance);
    struct PixelBox {
        int x0, x1, y0, y1;  // columns [x0, x1), rows [y0, y1)
    };
    PixelBox TouchedPixels(Vector2 lo, Vector2 hi) const;
    Vector2 ToPixels(Vector2 p) const { return {p.x * float(_width), p.y * float(_height)}; }
    float Length(float l) const { return l * float(_width); }

    int _width;
    int _height;
    std::vector<Vector4> _pixels;  // premultiplied, row 0 at the bottom
};

}  // namespace Engine
