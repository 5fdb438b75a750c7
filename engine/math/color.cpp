/*
 * Converts colours between RGB and HSV and blends them. Hue is a fraction of a full turn split
 * into six sectors, which both conversions share.
 */
#include "engine/math/color.h"

#include <algorithm>
#include <cmath>

namespace Engine {

Hsv RgbToHsv(Color c) {
    float maxValue = std::max({c.r, c.g, c.b});
    float minValue = std::min({c.r, c.g, c.b});
    float delta = maxValue - minValue;
    Hsv hsv{0, 0, maxValue};
    // Black has no hue or saturation, and returning here avoids dividing by zero.
    if (maxValue <= 0.0f) return hsv;
    hsv.s = delta / maxValue;
    if (delta <= 0.0f) return hsv;
    float hue;
    if (c.r == maxValue) {
        hue = (c.g - c.b) / delta;
    } else if (c.g == maxValue) {
        hue = 2.0f + (c.b - c.r) / delta;
    } else {
        hue = 4.0f + (c.r - c.g) / delta;
    }
    hue /= 6.0f;
    // Magenta {1, 0, 1} gives -1, then -1/6, which wraps to 5/6.
    if (hue < 0.0f) hue += 1.0f;
    hsv.h = hue;
    return hsv;
}

Color HsvToRgb(Hsv hsv) {
    float s = std::clamp(hsv.s, 0.0f, 1.0f);
    float v = hsv.v;
    if (s == 0.0f) return {v, v, v, 1};
    // Hue wraps rather than clamps: 1.25 and -0.75 both become 0.25.
    float h = hsv.h - std::floor(hsv.h);
    float sector = h * 6.0f;
    // A tiny negative hue can round h up to 1 and the sector to 6; the modulo brings it back to
    // sector 0.
    int index = static_cast<int>(std::floor(sector)) % 6;
    float fraction = sector - std::floor(sector);
    float p = v * (1 - s), q = v * (1 - s * fraction), t = v * (1 - s * (1 - fraction));
    switch (index) {
        case 0: return {v, t, p, 1};
        case 1: return {q, v, p, 1};
        case 2: return {p, v, t, 1};
        case 3: return {p, q, v, 1};
        case 4: return {t, p, v, 1};
        default: return {v, p, q, 1};
    }
}

Color Lerp(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace Engine
