/*
 * Rasterises shapes into a float canvas and turns the result into 8-bit pixels. A shape call
 * converts its normalised arguments to pixels, builds a distance function and hands it, with a
 * normalised bounding box, to one of two loops, which blend colour in or scale down what is there.
 * Both loops turn distance into coverage the same way, so a cut edge is as smooth as a painted
 * one. Calls act on the shared buffer in order: a cut affects what was painted before it, and
 * later shapes go on top.
 */
#include "engine/graphics/icon_painter.h"

#include <algorithm>
#include <cmath>

namespace Engine {
namespace {

// Distance is in pixels, so the edge ramp is one pixel wide: a centre on the outline gives 0.5,
// one 0.25 pixels inside gives 0.75, and from half a pixel outside it is 0.
float Coverage(float distance) {
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// Exact distance to a polygon's outline, negative inside (even-odd rule).
float PolygonDistance(const std::vector<Vector2>& v, Vector2 p) {
    // Squared distances are compared along the way and one root is taken at the end. v[0] needs a
    // non-empty outline, which the callers ensure by returning early below three points.
    float d = glm::dot(p - v[0], p - v[0]);
    float sign = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        Vector2 e = v[j] - v[i];
        Vector2 w = p - v[i];
        // The clamp keeps the nearest point on the edge itself rather than on its endless line;
        // the floor of 1e-12 avoids 0 / 0 when two neighbouring points coincide.
        Vector2 b =
            w - e * std::clamp(glm::dot(w, e) / std::max(glm::dot(e, e), 1e-12f), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // Flips the sign when the edge crosses the horizontal line through p on one fixed side of
        // it. Using >= at one end and < at the other counts a shared corner once.
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-12f), 0.0f, 1.0f);
    return glm::length(pa - ba * h);
}

void Bounds(const std::vector<Vector2>& points, Vector2& lo, Vector2& hi) {
    lo = Vector2(1e9f);
    hi = Vector2(-1e9f);
    for (Vector2 p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
}

}  // namespace

// The pixels a shape inside [lo, hi] (in pixels) can touch: one more on each side for the
// antialiased edge, clipped to the canvas.
IconCanvas::PixelBox IconCanvas::TouchedPixels(Vector2 lo, Vector2 hi) const {
    // For lo.x = 3.4 and hi.x = 7.2 this gives columns 2 up to, not including, 9. A shape wholly
    // off the canvas gives an empty range, and the loops do not run.
    return {std::max(0, int(std::floor(lo.x)) - 1), std::min(_width, int(std::ceil(hi.x)) + 1),
            std::max(0, int(std::floor(lo.y)) - 1), std::min(_height, int(std::ceil(hi.y)) + 1)};
}

IconCanvas::IconCanvas(int width, int height)
    : _width(std::max(width, 1)),
      _height(std::max(height, 1)),
      _pixels(size_t(_width) * size_t(_height), Vector4(0)) {}

void IconCanvas::Paint(Vector2 boundsMin, Vector2 boundsMax, const Distance& distance,
                       const Brush& brush) {
    const auto [x0, x1, y0, y1] = TouchedPixels(ToPixels(boundsMin), ToPixels(boundsMax));
    for (int y = y0; y < y1; ++y) {
        float t = (float(y) + 0.5f) / float(_height);
        Color c = Lerp(brush.bottom, brush.top, t);
        Vector4 colour(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
        for (int x = x0; x < x1; ++x) {
            float cover = Coverage(distance(Vector2(float(x) + 0.5f, float(y) + 0.5f)));
            if (cover <= 0) continue;
            Vector4& dst = _pixels[size_t(y) * size_t(_width) + size_t(x)];
            Vector4 src = colour * cover;
            // Source over destination, in premultiplied form: alpha 0.5 painted on alpha 0.5 gives
            // 0.5 + 0.5 * 0.5 = 0.75.
            dst = src + dst * (1 - src.w);
        }
    }
}

void IconCanvas::Cut(Vector2 boundsMin, Vector2 boundsMax, const Distance& distance) {
    const auto [x0, x1, y0, y1] = TouchedPixels(ToPixels(boundsMin), ToPixels(boundsMax));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            float cover = Coverage(distance(Vector2(float(x) + 0.5f, float(y) + 0.5f)));
            // Scaling the premultiplied value fades opacity and leaves the straight colour as it
            // was.
            _pixels[size_t(y) * size_t(_width) + size_t(x)] *= 1 - cover;
        }
    }
}

void IconCanvas::Circle(Vector2 centre, float radius, Brush brush) {
    Vector2 c = ToPixels(centre);
    float r = Length(radius);
    // Lengths are fractions of the width, so the box needs the vertical radius as a fraction of
    // the height: 0.25 on a 128 x 64 canvas is 32 pixels, or 0.5 of the height.
    float rn = radius * float(_width) / float(_height);
    Paint(
        centre - Vector2(radius, rn), centre + Vector2(radius, rn),
        [c, r](Vector2 p) { return glm::length(p - c) - r; }, brush);
}

void IconCanvas::Ring(Vector2 centre, float radius, float thickness, Brush brush) {
    Vector2 c = ToPixels(centre);
    float r = Length(radius), half = Length(thickness) / 2;
    float reach = radius + thickness;
    float rn = reach * float(_width) / float(_height);
    Paint(
        centre - Vector2(reach, rn), centre + Vector2(reach, rn),
        [c, r, half](Vector2 p) { return std::abs(glm::length(p - c) - r) - half; }, brush);
}

void IconCanvas::RoundedRect(Vector2 min, Vector2 max, float cornerRadius, Brush brush) {
    Vector2 lo = ToPixels(min), hi = ToPixels(max);
    Vector2 centre = (lo + hi) / 2.0f, half = (hi - lo) / 2.0f;
    float r = std::min(Length(cornerRadius), std::min(half.x, half.y));
    Paint(
        min, max,
        [centre, half, r](Vector2 p) {
            // Near a corner both parts of q are positive and its length measures from the arc's
            // centre; deeper inside, the larger part gives the negative depth.
            Vector2 q = glm::abs(p - centre) - half + Vector2(r);
            return glm::length(glm::max(q, Vector2(0))) + std::min(std::max(q.x, q.y), 0.0f) - r;
        },
        brush);
}

void IconCanvas::Polygon(const std::vector<Vector2>& points, Brush brush) {
    if (points.size() < 3) return;
    Vector2 lo, hi;
    Bounds(points, lo, hi);
    std::vector<Vector2> px;
    for (Vector2 p : points) px.push_back(ToPixels(p));
    Paint(
        lo, hi, [px](Vector2 p) { return PolygonDistance(px, p); }, brush);
}

void IconCanvas::Star(Vector2 centre, float outerRadius, float innerRadius, int points,
                      float rotation, Brush brush) {
    points = std::max(points, 2);
    std::vector<Vector2> outline;
    float aspect = float(_width) / float(_height);
    for (int i = 0; i < points * 2; ++i) {
        // Outer and inner corners alternate: 5 tips make 10 corners 36 degrees apart. Sine on x
        // and cosine on y start at the top and turn clockwise.
        float angle = rotation + float(i) * float(M_PI) / float(points);
        float r = i % 2 == 0 ? outerRadius : innerRadius;
        outline.push_back(centre + Vector2(std::sin(angle) * r, std::cos(angle) * r * aspect));
    }
    Polygon(outline, brush);
}

void IconCanvas::Line(Vector2 a, Vector2 b, float thickness, Brush brush) {
    Vector2 pa = ToPixels(a), pb = ToPixels(b);
    float half = Length(thickness) / 2;
    Vector2 reach(thickness, thickness * float(_width) / float(_height));
    Paint(
        glm::min(a, b) - reach, glm::max(a, b) + reach,
        [pa, pb, half](Vector2 p) { return SegmentDistance(p, pa, pb) - half; }, brush);
}

void IconCanvas::RadialFade(Vector2 centre, float inner, float outer, Brush brush) {
    Vector2 c = ToPixels(centre);
    // At least a pixel between the radii keeps the ramp's divisor above zero.
    float r0 = Length(inner), r1 = std::max(Length(outer), r0 + 1);
    // Coverage is 0.5 - distance: map the ramp so it runs 0 .. 1 between the radii.
    Paint(
        Vector2(0), Vector2(1),
        [c, r0, r1](Vector2 p) {
            float t = std::clamp((glm::length(p - c) - r0) / (r1 - r0), 0.0f, 1.0f);
            return 0.5f - t * t * (3 - 2 * t);
        },
        brush);
}

void IconCanvas::CutCircle(Vector2 centre, float radius) {
    Vector2 c = ToPixels(centre);
    float r = Length(radius);
    float rn = radius * float(_width) / float(_height);
    Cut(centre - Vector2(radius, rn), centre + Vector2(radius, rn),
        [c, r](Vector2 p) { return glm::length(p - c) - r; });
}

void IconCanvas::CutPolygon(const std::vector<Vector2>& points) {
    if (points.size() < 3) return;
    Vector2 lo, hi;
    Bounds(points, lo, hi);
    std::vector<Vector2> px;
    for (Vector2 p : points) px.push_back(ToPixels(p));
    Cut(lo, hi, [px](Vector2 p) { return PolygonDistance(px, p); });
}

RgbaImage IconCanvas::ToImage() const {
    RgbaImage image{.width = _width,
                    .height = _height,
                    .pixels = std::vector<uint8_t>(size_t(_width) * size_t(_height) * 4)};
    for (int y = 0; y < _height; ++y) {
        // The canvas stores the bottom row first and the image the top one, so rows are read in
        // reverse.
        const Vector4* row = &_pixels[size_t(_height - 1 - y) * size_t(_width)];
        uint8_t* out = &image.pixels[size_t(y) * size_t(_width) * 4];
        for (int x = 0; x < _width; ++x) {
            Vector4 p = row[x];
            float a = std::clamp(p.w, 0.0f, 1.0f);
            // Undoes the premultiplication; a fully transparent pixel has no colour to recover and
            // becomes black rather than dividing by zero.
            Vector3 rgb = a > 0 ? glm::clamp(Vector3(p) / a, Vector3(0), Vector3(1)) : Vector3(0);
            out[x * 4 + 0] = uint8_t(std::lround(rgb.r * 255));
            out[x * 4 + 1] = uint8_t(std::lround(rgb.g * 255));
            out[x * 4 + 2] = uint8_t(std::lround(rgb.b * 255));
            out[x * 4 + 3] = uint8_t(std::lround(a * 255));
        }
    }
    return image;
}

}  // namespace Engine
