/*
 * Paints the interface's pictures in code: small functions lay discs, lines, polygons and rounded
 * rectangles on a canvas, in coordinates from 0 to 1 with y upwards. Later shapes cover earlier
 * ones, so a picture usually puts its dark ink down first and slightly smaller coloured shapes
 * over it. A static table pairs sprite names with canvas sizes and painters. RegisterIconArt walks
 * that table, painting into the icon library and registering the sprites, then adds further sprite
 * names that reuse pictures already painted.
 */
#include "content/icons/icon_art.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/ui/sprite_registry.h"

namespace Shadehold::Content::Icons {
namespace {

using Engine::Brush;
using Engine::Color;
using Engine::IconCanvas;
using Engine::Vector2;
using Points = std::vector<Vector2>;

constexpr Color Ink{0.07f, 0.05f, 0.06f, 1};
constexpr Color GoldLight{1, 0.88f, 0.42f, 1};
constexpr Color GoldDark{0.82f, 0.52f, 0.08f, 1};
constexpr Color GoldDeep{0.62f, 0.36f, 0.04f, 1};
constexpr Color Bone{0.96f, 0.93f, 0.85f, 1};
constexpr Color BoneShade{0.72f, 0.67f, 0.58f, 1};
constexpr Color White = Color::White();
constexpr Color Shade{0.78f, 0.8f, 0.84f, 1};
const Brush Gold{GoldDark, GoldLight};

// A stroke along `points` (closed back to the first when `closed`).
void Stroke(IconCanvas& c, const Points& points, float thickness, Brush brush, bool closed) {
    // Written as i + 1 < size because size() - 1 would wrap round to a huge number on an empty
    // list.
    for (size_t i = 0; i + 1 < points.size(); ++i)
        c.Line(points[i], points[i + 1], thickness, brush);
    // With two points the closing line would only retrace the single segment.
    if (closed && points.size() > 2) c.Line(points.back(), points.front(), thickness, brush);
}

// A filled polygon with a dark rim: the look every icon shares.
void InkedPolygon(IconCanvas& c, const Points& points, Brush brush, float rim = 0.06f) {
    // The stroke runs along the outline itself, and the brush fill that comes last covers its
    // inner part. What stays visible is the part outside the outline, so the finished shape is a
    // little larger than its points.
    Stroke(c, points, rim, Ink, true);
    c.Polygon(points, Ink);
    c.Polygon(points, brush);
}

void Coin(IconCanvas& c) {
    // Radii 0.47 and 0.42 leave a dark rim 0.05 wide, about 6 pixels on a 128 pixel canvas. The
    // highlight comes last, or the gold would cover it.
    c.Circle({0.5f, 0.5f}, 0.47f, Ink);
    c.Circle({0.5f, 0.5f}, 0.42f, Gold);
    c.Ring({0.5f, 0.5f}, 0.32f, 0.035f, GoldDeep);
    c.Star({0.5f, 0.49f}, 0.21f, 0.09f, 5, 0, Brush(GoldDeep, GoldDark));
    c.Circle({0.35f, 0.67f}, 0.06f, White.WithAlpha(0.55f));
}

// The framework score: a silver star, so it never reads as the gold coins.
void ScoreStar(IconCanvas& c) {
    c.Star({0.5f, 0.5f}, 0.48f, 0.22f, 5, 0, Ink);
    c.Star({0.5f, 0.5f}, 0.4f, 0.18f, 5, 0, Brush(Shade, White));
    c.Circle({0.4f, 0.62f}, 0.05f, White.WithAlpha(0.8f));
}

// Ink for the bow, shaft and teeth goes down before the gold of any of them. Finishing one part at
// a time would let the next part's ink cut across gold already painted at the joints. The teeth
// run at right angles to the shaft: (0.12, 0.12) against (0.44, -0.44).
void Key(IconCanvas& c) {
    const Vector2 bow{0.3f, 0.68f};
    c.Circle(bow, 0.25f, Ink);
    c.Line({0.42f, 0.56f}, {0.86f, 0.12f}, 0.17f, Ink);
    c.Line({0.68f, 0.3f}, {0.8f, 0.42f}, 0.15f, Ink);
    c.Line({0.8f, 0.18f}, {0.9f, 0.28f}, 0.15f, Ink);
    c.Circle(bow, 0.2f, Gold);
    c.Line({0.42f, 0.56f}, {0.86f, 0.12f}, 0.09f, Gold);
    c.Line({0.68f, 0.3f}, {0.8f, 0.42f}, 0.08f, Gold);
    c.Line({0.8f, 0.18f}, {0.9f, 0.28f}, 0.08f, Gold);
    // Cut after both discs are painted, so the hole goes through the gold and the ink beneath it.
    // The ring that follows then edges the hole.
    c.CutCircle(bow, 0.075f);
    c.Ring(bow, 0.09f, 0.035f, Ink);
    c.Circle({0.22f, 0.78f}, 0.04f, White.WithAlpha(0.6f));
}

void Skull(IconCanvas& c) {
    c.Circle({0.5f, 0.58f}, 0.39f, Ink);
    c.RoundedRect({0.27f, 0.08f}, {0.73f, 0.48f}, 0.1f, Ink);
    // The cranium reaches down to 0.58 - 0.34 = 0.24 and the jaw up to 0.44, so the two bone
    // shapes overlap and read as one piece. Both ink shapes are already down, which keeps a dark
    // line from crossing the join.
    c.Circle({0.5f, 0.58f}, 0.34f, Brush(BoneShade, Bone));
    c.RoundedRect({0.32f, 0.13f}, {0.68f, 0.44f}, 0.07f, Brush(BoneShade, Bone));
    for (float x : {0.36f, 0.64f}) {
        c.Circle({x, 0.55f}, 0.1f, Ink);
        c.Circle({x, 0.55f}, 0.035f, Color{0.85f, 0.08f, 0.05f, 1});
    }
    c.Polygon({{0.5f, 0.43f}, {0.44f, 0.32f}, {0.56f, 0.32f}}, Ink);
    for (float x : {0.42f, 0.5f, 0.58f}) c.Line({x, 0.14f}, {x, 0.26f}, 0.025f, Ink);
}

void Crown(IconCanvas& c) {
    const Points outline{{0.14f, 0.2f},  {0.86f, 0.2f},  {0.88f, 0.34f},
                         {0.93f, 0.74f}, {0.7f, 0.52f},  {0.5f, 0.86f},
                         {0.3f, 0.52f},  {0.07f, 0.74f}, {0.12f, 0.34f}};
    InkedPolygon(c, outline, Gold, 0.08f);
    c.RoundedRect({0.14f, 0.2f}, {0.86f, 0.33f}, 0.03f, Brush(GoldDeep, GoldDark));
    c.Circle({0.5f, 0.265f}, 0.05f, Color{0.85f, 0.08f, 0.1f, 1});
    for (float x : {0.3f, 0.7f}) c.Circle({x, 0.265f}, 0.035f, Color{0.15f, 0.45f, 0.95f, 1});
    // These are the three peaks of the outline above, repeated by value. Moving a peak there means
    // moving its ball here as well.
    for (Vector2 tip : {Vector2{0.93f, 0.74f}, Vector2{0.5f, 0.86f}, Vector2{0.07f, 0.74f}}) {
        c.Circle(tip, 0.07f, Ink);
        c.Circle(tip, 0.045f, GoldLight);
    }
}

void Survivor(IconCanvas& c) {
    // The head's ink ends at 0.7 - 0.2 = 0.5, just where the shoulders' ink begins. The two
    // see-through layers therefore meet without overlapping, which would show as a darker patch.
    c.Circle({0.5f, 0.7f}, 0.2f, Ink.WithAlpha(0.6f));
    c.RoundedRect({0.17f, 0.05f}, {0.83f, 0.5f}, 0.22f, Ink.WithAlpha(0.6f));
    c.Circle({0.5f, 0.7f}, 0.165f, Brush(Shade, White));
    c.RoundedRect({0.21f, 0.08f}, {0.79f, 0.47f}, 0.19f, Brush(Shade, White));
}

void Hunter(IconCanvas& c) {
    const Points hood{{0.5f, 0.96f}, {0.84f, 0.6f}, {0.92f, 0.06f}, {0.08f, 0.06f}, {0.16f, 0.6f}};
    InkedPolygon(c, hood, Brush(Color{0.18f, 0.02f, 0.03f, 1}, Color{0.5f, 0.06f, 0.07f, 1}));
    c.Circle({0.5f, 0.5f}, 0.21f, Color{0.03f, 0.02f, 0.02f, 1});
    // A wide, faint disc under a small, bright one makes each eye glow; in the other order the
    // faint disc would tint the bright one.
    for (float x : {0.42f, 0.58f}) {
        c.Circle({x, 0.53f}, 0.08f, Color{1, 0.6f, 0.1f, 0.35f});
        c.Circle({x, 0.53f}, 0.04f, Color{1, 0.9f, 0.3f, 1});
    }
}

void Cross(IconCanvas& c) {
    // The loop is two passes over the whole cross, thick ink and then thinner light bars, and the
    // 0.15 test merely tells them apart. Painting bar by bar would lay the second bar's ink across
    // the first bar's light. A changed thickness has to stay on its own side of 0.15.
    for (float t : {0.2f, 0.13f}) {
        const Brush b = t > 0.15f ? Brush(Ink) : Brush(Shade, White);
        c.Line({0.2f, 0.2f}, {0.8f, 0.8f}, t, b);
        c.Line({0.2f, 0.8f}, {0.8f, 0.2f}, t, b);
    }
}

void Tick(IconCanvas& c) {
    const Points path{{0.14f, 0.52f}, {0.4f, 0.24f}, {0.87f, 0.78f}};
    // The whole path is inked before the light stroke starts, so no ink lands on the light line at
    // the bend.
    Stroke(c, path, 0.2f, Ink, false);
    Stroke(c, path, 0.12f, Brush(Shade, White), false);
}

void TaskMarker(IconCanvas& c) {
    c.Circle({0.5f, 0.63f}, 0.34f, Ink);
    // The triangle's upper corners are hidden in the disc: at y 0.5 the disc is about 0.31 wide on
    // each side of the centre and the triangle 0.3. The amber pair below fits the same way, about
    // 0.24 against 0.22, so the pin has no notches at its shoulders.
    c.Polygon({{0.2f, 0.5f}, {0.8f, 0.5f}, {0.5f, 0.02f}}, Ink);
    const Brush amber(Color{0.95f, 0.5f, 0.05f, 1}, Color{1, 0.85f, 0.3f, 1});
    c.Circle({0.5f, 0.63f}, 0.27f, amber);
    c.Polygon({{0.28f, 0.5f}, {0.72f, 0.5f}, {0.5f, 0.11f}}, amber);
    c.Circle({0.5f, 0.63f}, 0.11f, Ink);
}

void DirectionArrow(IconCanvas& c) {
    // Points right: the screen turns it towards the task.
    const Points arrow{{0.06f, 0.36f}, {0.55f, 0.36f}, {0.55f, 0.1f}, {0.95f, 0.5f},
                       {0.55f, 0.9f},  {0.55f, 0.64f}, {0.06f, 0.64f}};
    InkedPolygon(c, arrow, Brush(Color{1, 0.72f, 0.2f, 1}, Color{1, 0.93f, 0.6f, 1}), 0.04f);
}

void JoystickRing(IconCanvas& c) {
    c.Circle({0.5f, 0.5f}, 0.47f, White.WithAlpha(0.22f));
    c.Ring({0.5f, 0.5f}, 0.45f, 0.03f, White);
    c.Ring({0.5f, 0.5f}, 0.3f, 0.008f, White.WithAlpha(0.5f));
    for (int k = 0; k < 4; ++k) {
        // Quarter turns, with side at right angles to dir. For k = 0, dir is (1, 0) and side is
        // (0, 1), so the tip is at (0.91, 0.5) and the base corners are at (0.85, 0.55) and (0.85,
        // 0.45): a triangle pointing outwards.
        const float a = float(k) * float(M_PI) / 2;
        const Vector2 dir(std::cos(a), std::sin(a)), side(-dir.y, dir.x);
        const Vector2 tip = Vector2(0.5f) + dir * 0.41f, base = Vector2(0.5f) + dir * 0.35f;
        c.Polygon({tip, base + side * 0.05f, base - side * 0.05f}, White.WithAlpha(0.9f));
    }
}

void JoystickKnob(IconCanvas& c) {
    c.Circle({0.5f, 0.5f}, 0.48f, Ink.WithAlpha(0.45f));
    c.Circle({0.5f, 0.5f}, 0.44f, Brush(Color{0.7f, 0.72f, 0.76f, 1}, White));
    c.Ring({0.5f, 0.5f}, 0.34f, 0.025f, Color{0.55f, 0.57f, 0.6f, 0.7f});
}

void ProgressRing(IconCanvas& c) {
    c.Ring({0.5f, 0.5f}, 0.42f, 0.07f, White);
}

// A round plate that darkens what is behind a big number, its edge soft.
void Plate(IconCanvas& c) {
    // The half-opaque disc shows only between radii 0.42 and 0.48, where the opaque one no longer
    // covers it.
    c.Circle({0.5f, 0.5f}, 0.48f, White.WithAlpha(0.5f));
    c.Circle({0.5f, 0.5f}, 0.42f, White);
}

// The ring's two edges, drawn over its fill: the whole ring reads before it fills.
void ProgressTrack(IconCanvas& c) {
    // The two radii are the edges of the band ProgressRing paints: 0.42 plus and minus half of
    // 0.07 gives 0.455 and 0.385. Changing that ring's radius or thickness means changing these
    // too, or the outline leaves the fill.
    c.Ring({0.5f, 0.5f}, 0.455f, 0.012f, Ink.WithAlpha(0.9f));
    c.Ring({0.5f, 0.5f}, 0.385f, 0.012f, Ink.WithAlpha(0.9f));
}

void AlarmVignette(IconCanvas& c) {
    // The corners lie about 0.707 from the centre, just inside the outer radius of 0.72, while the
    // middles of the sides are at 0.5. The fade is therefore further along in the corners than at
    // the sides.
    c.RadialFade({0.5f, 0.5f}, 0.3f, 0.72f, White);
}

// Deterministic scatter for the splatters: the same picture every start.
float Scatter(uint32_t& state) {
    // The unsigned product wraps at 32 bits, which is well defined and part of the generator. The
    // result uses the upper 24 bits, as the low bits of such a generator repeat soonest. A float
    // holds 24 bits exactly, so the value runs from 0 up to, but not including, 1.
    state = state * 1664525u + 1013904223u;
    return float(state >> 8) / float(1u << 24);
}

void BloodScreen(IconCanvas& c) {
    c.RadialFade({0.5f, 0.5f}, 0.3f, 0.56f, White.WithAlpha(0.9f));
    // The seed is local and fixed, and the loops below draw from it in turn. An extra draw
    // anywhere shifts the values that come after it and so changes the rest of the picture.
    uint32_t seed = 7;
    for (int i = 0; i < 46; ++i) {
        const float angle = Scatter(seed) * 2 * float(M_PI);
        // Blots are centred 0.44 to 0.64 from the middle, around the edges of the canvas, whose
        // sides are 0.5 away. Some are cut by a side or fall outside it, and the middle of the
        // screen stays readable.
        const float reach = 0.44f + Scatter(seed) * 0.2f;
        const Vector2 at = Vector2(0.5f) + Vector2(std::cos(angle), std::sin(angle)) * reach;
        c.Circle(at, 0.015f + Scatter(seed) * 0.05f,
                 White.WithAlpha(0.75f + Scatter(seed) * 0.25f));
    }
    for (int i = 0; i < 9; ++i) {
        const float x = 0.06f + Scatter(seed) * 0.88f;
        // A drip hangs from the top edge and ends between 0.97 - 0.08 = 0.89 and 0.67, so it
        // covers at most about a third of the height.
        const float end = 0.97f - 0.08f - Scatter(seed) * 0.22f;
        const float width = 0.012f + Scatter(seed) * 0.018f;
        c.Line({x, 1.0f}, {x, end}, width, White);
        // The width serves as a radius here, so the bead at the end is 1.8 times as wide as its
        // streak.
        c.Circle({x, end}, width * 0.9f, White);
    }
}

void Row(IconCanvas& c, Brush fill, Color rim) {
    c.RoundedRect({0, 0}, {1, 1}, 0.03f, rim);
    // Positions are fractions of each side, so on a 450 x 48 row the insets differ to look alike:
    // 0.006 x 450 = 2.7 pixels at the ends and 0.06 x 48 = 2.9 above and below. A canvas of other
    // proportions would get an uneven rim.
    c.RoundedRect({0.006f, 0.06f}, {0.994f, 0.94f}, 0.027f, fill);
    c.RoundedRect({0.012f, 0.55f}, {0.988f, 0.9f}, 0.02f, White.WithAlpha(0.06f));
}

void MultiplierArrow(IconCanvas& c) {
    // Tall and thin: lengths are fractions of the width.
    c.Polygon({{0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 0.78f}}, Ink);
    // On the 32 pixel wide canvas, 0.42 is a shaft of about 13 pixels. It starts at 0.84, above
    // the triangle's tip at 0.78, so the two parts join without a gap.
    c.Line({0.5f, 0.84f}, {0.5f, 0.04f}, 0.42f, Ink);
    c.Polygon({{0.1f, 0.98f}, {0.9f, 0.98f}, {0.5f, 0.8f}}, White);
    c.Line({0.5f, 0.84f}, {0.5f, 0.05f}, 0.24f, White);
}

void FreeMark(IconCanvas& c) {
    c.Circle({0.5f, 0.5f}, 0.48f, Ink);
    c.Circle({0.5f, 0.5f}, 0.43f,
             Brush(Color{0.1f, 0.55f, 0.15f, 1}, Color{0.35f, 0.85f, 0.3f, 1}));
    c.Star({0.5f, 0.49f}, 0.28f, 0.12f, 5, 0, White);
}

void AdMark(IconCanvas& c) {
    c.RoundedRect({0.03f, 0.14f}, {0.97f, 0.86f}, 0.17f, Ink);
    c.RoundedRect({0.08f, 0.19f}, {0.92f, 0.81f}, 0.13f,
                  Brush(Color{0.9f, 0.35f, 0.05f, 1}, Color{1, 0.65f, 0.2f, 1}));
    // The triangle's centre of mass is at (0.4 + 0.4 + 0.7) / 3 = 0.5, which makes it look centred
    // although its box sits to the right.
    c.Polygon({{0.4f, 0.32f}, {0.4f, 0.68f}, {0.7f, 0.5f}}, White);
}

void Flashlight(IconCanvas& c) {
    // The beam goes down first, so the barrel and lens cover its narrow end and it seems to come
    // out of the lens.
    c.Polygon({{0.5f, 0.64f}, {0.97f, 0.97f}, {0.97f, 0.28f}, {0.5f, 0.5f}},
              Color{1, 0.95f, 0.6f, 0.45f});
    c.Line({0.1f, 0.36f}, {0.44f, 0.56f}, 0.22f, Ink);
    c.Line({0.1f, 0.36f}, {0.44f, 0.56f}, 0.15f,
           Brush(Color{0.25f, 0.3f, 0.4f, 1}, Color{0.5f, 0.56f, 0.68f, 1}));
    c.Circle({0.49f, 0.58f}, 0.12f, Ink);
    c.Circle({0.49f, 0.58f}, 0.08f, Color{1, 0.96f, 0.7f, 1});
}

void GasSpray(IconCanvas& c) {
    c.RoundedRect({0.18f, 0.05f}, {0.58f, 0.7f}, 0.09f, Ink);
    c.RoundedRect({0.23f, 0.1f}, {0.53f, 0.65f}, 0.06f,
                  Brush(Color{0.12f, 0.45f, 0.15f, 1}, Color{0.4f, 0.8f, 0.35f, 1}));
    // The cap's ink starts at 0.68, below the top of the can's ink at 0.7, so the two outlines run
    // together.
    c.RoundedRect({0.27f, 0.68f}, {0.49f, 0.82f}, 0.03f, Ink);
    c.RoundedRect({0.3f, 0.7f}, {0.46f, 0.79f}, 0.02f, Shade);
    c.RoundedRect({0.26f, 0.3f}, {0.5f, 0.42f}, 0.02f, White.WithAlpha(0.8f));
    const Color mist{0.6f, 0.95f, 0.45f, 0.7f};
    for (Vector2 p : {Vector2{0.64f, 0.8f}, Vector2{0.77f, 0.87f}, Vector2{0.75f, 0.7f},
                      Vector2{0.9f, 0.79f}, Vector2{0.88f, 0.61f}, Vector2{0.93f, 0.95f}}) {
        c.Circle(p, 0.055f, mist);
    }
}

void Ghost(IconCanvas& c) {
    c.Circle({0.5f, 0.6f}, 0.35f, Ink);
    c.RoundedRect({0.15f, 0.1f}, {0.85f, 0.6f}, 0.02f, Ink);
    const Brush pale(Color{0.7f, 0.8f, 0.95f, 1}, White);
    c.Circle({0.5f, 0.6f}, 0.3f, pale);
    c.RoundedRect({0.2f, 0.15f}, {0.8f, 0.6f}, 0.02f, pale);
    // The cuts are centred on the lower edge of the ink, at 0.1, and so take half discs out of the
    // hem. They reach up to 0.19, past the pale body's lower edge at 0.15, and must follow both
    // layers to notch both.
    for (float x : {0.35f, 0.65f}) c.CutCircle({x, 0.1f}, 0.09f);
    for (float x : {0.4f, 0.6f}) c.Circle({x, 0.62f}, 0.065f, Ink);
    c.Circle({0.5f, 0.44f}, 0.05f, Ink);
}

void Invisibility(IconCanvas& c) {
    Points eye;
    // The upper lid runs left to right through 17 points, both corners included, and peaks at 0.5
    // + 0.26 = 0.76.
    for (int i = 0; i <= 16; ++i) {
        const float x = 0.08f + 0.84f * float(i) / 16;
        eye.emplace_back(x, 0.5f + 0.26f * std::sin(float(M_PI) * float(i) / 16));
    }
    // The lower lid returns from 15 to 1, leaving out the corners that the upper lid already
    // holds. The 32 points then make one loop without doubled ones.
    for (int i = 15; i > 0; --i) {
        const float x = 0.08f + 0.84f * float(i) / 16;
        eye.emplace_back(x, 0.5f - 0.26f * std::sin(float(M_PI) * float(i) / 16));
    }
    InkedPolygon(c, eye, Brush(Shade, White), 0.07f);
    c.Circle({0.5f, 0.5f}, 0.15f, Color{0.2f, 0.5f, 0.9f, 1});
    c.Circle({0.5f, 0.5f}, 0.07f, Ink);
    c.Line({0.14f, 0.14f}, {0.86f, 0.86f}, 0.15f, Ink);
    c.Line({0.14f, 0.14f}, {0.86f, 0.86f}, 0.08f, Color{0.9f, 0.15f, 0.15f, 1});
}

void Speed(IconCanvas& c) {
    InkedPolygon(c,
                 {{0.6f, 0.96f},
                  {0.2f, 0.44f},
                  {0.46f, 0.44f},
                  {0.36f, 0.04f},
                  {0.82f, 0.58f},
                  {0.55f, 0.58f}},
                 Brush(Color{1, 0.6f, 0.05f, 1}, Color{1, 0.95f, 0.4f, 1}), 0.07f);
}

void Tongue(IconCanvas& c) {
    c.Circle({0.5f, 0.5f}, 0.44f, Ink);
    c.Circle({0.5f, 0.5f}, 0.39f,
             Brush(Color{0.25f, 0.02f, 0.04f, 1}, Color{0.5f, 0.05f, 0.08f, 1}));
    // Tooth centres are 0.26, 0.38, 0.5, 0.62 and 0.74. Each tooth is 0.1 wide, leaving gaps of
    // 0.02. The outermost upper corners lie about 0.42 from the centre, over the ink rim that ends
    // at 0.44, so no tooth sticks out of the mouth.
    for (int i = 0; i < 5; ++i) {
        const float x = 0.26f + 0.12f * float(i);
        c.Polygon({{x - 0.05f, 0.8f}, {x + 0.05f, 0.8f}, {x, 0.66f}}, Bone);
    }
    c.RoundedRect({0.34f, 0.12f}, {0.66f, 0.58f}, 0.16f, Ink);
    c.RoundedRect({0.37f, 0.15f}, {0.63f, 0.56f}, 0.13f,
                  Brush(Color{0.85f, 0.3f, 0.4f, 1}, Color{1, 0.55f, 0.62f, 1}));
    c.Line({0.5f, 0.22f}, {0.5f, 0.48f}, 0.025f, Color{0.7f, 0.2f, 0.3f, 1});
}

// The level cards: a building against the night, lit windows; the locked ones darkened
// behind a padlock.
enum class Building : uint8_t { House, Floors, Manor };

// Paints one building card on a canvas of any size, since positions are fractions: the table uses
// it for 128 pixel cards and for 384 pixel backdrops. The unlocked picture is finished first, and
// a locked card is the same picture with more layers on top.
void Level(IconCanvas& c, Building building, bool locked) {
    c.RoundedRect({0, 0}, {1, 1}, 0.12f,
                  Brush(Color{0.1f, 0.06f, 0.16f, 1}, Color{0.04f, 0.05f, 0.14f, 1}));
    c.Circle({0.76f, 0.8f}, 0.1f, Color{0.95f, 0.92f, 0.75f, 1});
    // A second disc, shifted up and to the left, bites the moon into a crescent. Its colour
    // repeats one of the sky brush's two colours, so a change to the sky has to be made here too
    // or the bite shows as a disc.
    c.Circle({0.72f, 0.83f}, 0.09f, Color{0.04f, 0.05f, 0.14f, 1});
    const Color wall{0.02f, 0.02f, 0.03f, 1}, lit{1, 0.78f, 0.3f, 1};
    // Takes the window's lower left corner; a window is 0.07 wide and 0.08 high.
    auto window = [&](float x, float y) {
        c.RoundedRect({x, y}, {x + 0.07f, y + 0.08f}, 0.01f, lit);
    };
    switch (building) {
        case Building::House:
            c.Polygon({{0.16f, 0.5f}, {0.5f, 0.78f}, {0.84f, 0.5f}}, wall);
            c.RoundedRect({0.22f, 0.08f}, {0.78f, 0.52f}, 0, wall);
            window(0.3f, 0.3f);
            window(0.62f, 0.3f);
            c.RoundedRect({0.46f, 0.08f}, {0.56f, 0.26f}, 0.01f, Color{0.35f, 0.05f, 0.05f, 1});
            break;
        case Building::Floors:
            c.RoundedRect({0.3f, 0.08f}, {0.7f, 0.86f}, 0, wall);
            for (int floor = 0; floor < 5; ++floor) {
                window(0.36f, 0.14f + 0.14f * float(floor));
                // The left column is lit on all five floors, the right one on floors 0, 2 and 4,
                // which gives eight windows. The top ones start at 0.14 + 0.14 x 4 = 0.7 and end
                // at 0.78, under the roof at 0.86.
                if (floor % 2 == 0) window(0.56f, 0.14f + 0.14f * float(floor));
            }
            break;
        case Building::Manor:
            c.RoundedRect({0.12f, 0.08f}, {0.88f, 0.5f}, 0, wall);
            // The towers' left edges: the right one ends at 0.7 + 0.18 = 0.88, flush with the main
            // block. The roofs overhang by 0.02 on both sides, with the peak over the middle at x
            // + 0.09.
            for (float x : {0.12f, 0.7f}) {
                c.RoundedRect({x, 0.08f}, {x + 0.18f, 0.64f}, 0, wall);
                c.Polygon({{x - 0.02f, 0.64f}, {x + 0.09f, 0.84f}, {x + 0.2f, 0.64f}}, wall);
                // An offset of 0.055 centres the window in its tower: (0.18 - 0.07) / 2.
                window(x + 0.055f, 0.48f);
            }
            for (float x : {0.34f, 0.46f, 0.58f}) window(x, 0.26f);
            break;
    }
    if (!locked) return;
    // The veil has the card's own bounds and corner radius, so nothing is darkened outside the
    // rounded corners. The padlock is painted after it and keeps its full brightness.
    c.RoundedRect({0, 0}, {1, 1}, 0.12f, Color{0, 0, 0, 0.55f});
    c.Ring({0.5f, 0.52f}, 0.11f, 0.05f, Ink);
    c.Ring({0.5f, 0.52f}, 0.11f, 0.03f, Shade);
    // The shackle is a full ring centred on the body's top edge; the body hides its lower half,
    // leaving an arch.
    c.RoundedRect({0.33f, 0.22f}, {0.67f, 0.52f}, 0.04f, Ink);
    c.RoundedRect({0.36f, 0.25f}, {0.64f, 0.49f}, 0.03f, Gold);
    c.Circle({0.5f, 0.4f}, 0.04f, Ink);
    c.Line({0.5f, 0.4f}, {0.5f, 0.31f}, 0.03f, Ink);
}

// The chapter's padlock: shut, or with its shackle swung open.
void Padlock(IconCanvas& c, bool open) {
    // Opening shifts the ring by (0.12, 0.08), up and to the right. Its lowest part is still near
    // 0.7 - 0.2 = 0.5, below the body's top at 0.6, so the raised shackle stays attached to the
    // lock.
    const Vector2 shackle = open ? Vector2{0.62f, 0.7f} : Vector2{0.5f, 0.62f};
    c.Ring(shackle, 0.2f, 0.09f, Ink);
    c.Ring(shackle, 0.2f, 0.05f, Brush(Shade, White));
    c.RoundedRect({0.16f, 0.06f}, {0.84f, 0.6f}, 0.08f, Ink);
    c.RoundedRect({0.2f, 0.1f}, {0.8f, 0.56f}, 0.06f, Gold);
    c.RoundedRect({0.24f, 0.44f}, {0.76f, 0.52f}, 0.03f, White.WithAlpha(0.35f));
    c.Circle({0.5f, 0.36f}, 0.07f, Ink);
    c.Line({0.5f, 0.36f}, {0.5f, 0.2f}, 0.05f, Ink);
}

// The pointing hand that shows where to tap: a fist with the index finger up.
void HandPointer(IconCanvas& c) {
    const Brush skin(Color{0.86f, 0.62f, 0.48f, 1}, Color{1, 0.84f, 0.7f, 1});
    c.RoundedRect({0.36f, 0.4f}, {0.56f, 0.96f}, 0.1f, Ink);
    c.RoundedRect({0.22f, 0.04f}, {0.82f, 0.56f}, 0.16f, Ink);
    // The finger's skin starts at 0.43 and the fist's ends at 0.53. With both inks already down,
    // the overlap joins them with no dark line between.
    c.RoundedRect({0.39f, 0.43f}, {0.53f, 0.93f}, 0.07f, skin);
    c.RoundedRect({0.25f, 0.07f}, {0.79f, 0.53f}, 0.14f, skin);
    for (float x : {0.56f, 0.68f}) c.Line({x, 0.5f}, {x, 0.34f}, 0.02f, Ink.WithAlpha(0.5f));
}

// The hide mode's mark on a card: a survivor; the seek mode's: the hunter's eyes.
void HideMark(IconCanvas& c) {
    c.Circle({0.5f, 0.5f}, 0.48f, Ink);
    c.Circle({0.5f, 0.5f}, 0.42f,
             Brush(Color{0.1f, 0.45f, 0.2f, 1}, Color{0.25f, 0.75f, 0.35f, 1}));
    // The head ends at 0.62 - 0.13 = 0.49 and the shoulders start at 0.46, so a thin strip of
    // green separates them without any ink.
    c.Circle({0.5f, 0.62f}, 0.13f, Brush(Shade, White));
    c.RoundedRect({0.3f, 0.2f}, {0.7f, 0.46f}, 0.12f, Brush(Shade, White));
}

void SeekMark(IconCanvas& c) {
    c.Circle({0.5f, 0.5f}, 0.48f, Ink);
    c.Circle({0.5f, 0.5f}, 0.42f,
             Brush(Color{0.35f, 0.03f, 0.04f, 1}, Color{0.65f, 0.08f, 0.08f, 1}));
    for (float x : {0.36f, 0.64f}) {
        c.Circle({x, 0.52f}, 0.11f, Color{1, 0.6f, 0.1f, 0.4f});
        c.Circle({x, 0.52f}, 0.06f, Color{1, 0.9f, 0.3f, 1});
    }
}

// A level done in both modes: a gold seal with a tick.
void LevelCompleted(IconCanvas& c) {
    // Twelve points with the inner radius close to the outer one, 0.4 against 0.48, give the
    // toothed edge of a seal, not a star with long arms.
    c.Star({0.5f, 0.5f}, 0.48f, 0.4f, 12, 0, Ink);
    c.Star({0.5f, 0.5f}, 0.43f, 0.36f, 12, 0, Gold);
    const Points path{{0.3f, 0.5f}, {0.45f, 0.34f}, {0.72f, 0.66f}};
    Stroke(c, path, 0.12f, Ink, false);
    Stroke(c, path, 0.07f, Brush(Shade, White), false);
}

void Button(IconCanvas& c) {
    // The table gives this picture a border of 32 pixels, a quarter of its 128. The corner radius,
    // 0.2 x 128 = 25.6 pixels, fits inside that, so slicing keeps the corners round at other
    // sizes. A larger radius needs a larger border.
    c.RoundedRect({0, 0}, {1, 1}, 0.2f, Ink);
    c.RoundedRect({0.03f, 0.04f}, {0.97f, 0.97f}, 0.18f, Brush(Color{0.7f, 0.7f, 0.72f, 1}, White));
    c.RoundedRect({0.08f, 0.55f}, {0.92f, 0.92f}, 0.14f, White.WithAlpha(0.3f));
}

void Panel(IconCanvas& c) {
    // Follows the same corner radius and border as Button, so the same limit holds when it is
    // sliced. Rim and face are both slightly see-through, so some of the red also shows through
    // the face.
    c.RoundedRect({0, 0}, {1, 1}, 0.2f, Color{0.3f, 0.04f, 0.05f, 0.95f});
    c.RoundedRect({0.03f, 0.03f}, {0.97f, 0.97f}, 0.18f,
                  Brush(Color{0.05f, 0.05f, 0.07f, 0.94f}, Color{0.12f, 0.12f, 0.15f, 0.94f}));
}

void Flag(IconCanvas& c) {
    c.Line({0.2f, 0.05f}, {0.2f, 0.95f}, 0.07f, Ink);
    c.Line({0.2f, 0.05f}, {0.2f, 0.95f}, 0.035f, Shade);
    Points cloth;
    for (int i = 0; i <= 8; ++i) {
        const float x = 0.23f + 0.65f * float(i) / 8;
        cloth.emplace_back(x, 0.9f + 0.04f * std::sin(float(i) * 0.8f));
    }
    // The lower edge runs back from right to left so that the points form one loop. It uses the
    // same wave as the upper edge, which keeps the cloth 0.4 high along its whole length. Unlike
    // the eye's lids, the edges share no end points, so both ends are included.
    for (int i = 8; i >= 0; --i) {
        const float x = 0.23f + 0.65f * float(i) / 8;
        cloth.emplace_back(x, 0.5f + 0.04f * std::sin(float(i) * 0.8f));
    }
    InkedPolygon(c, cloth, Brush(Shade, White), 0.05f);
}

// Canvas size, in pixels, for pictures that need no size of their own.
constexpr Engine::Vector2 Icon{128, 128};

}  // namespace

const std::vector<IconArt>& IconTable() {
    using Engine::Vector4;
    // Built on the first call and kept, so the returned reference stays valid. The name is the key
    // for both the painted picture and its sprite, so it should stay unique. Painters take just
    // the canvas; the lambdas fill in the further arguments of Row, Level and Padlock. The
    // optional last value is the border for slicing.
    static const std::vector<IconArt> table{
        {"coin", Icon, Coin},
        {"key", Icon, Key},
        {"skull", Icon, Skull},
        {"crown", Icon, Crown},
        {"score_star", Icon, ScoreStar},
        {"survivor_icon", Icon, Survivor},
        {"hunter_icon", Icon, Hunter},
        {"status_cross", Icon, Cross},
        {"task_tick", Icon, Tick},
        {"task_marker", {64, 64}, TaskMarker},
        {"direction_arrow", {96, 64}, DirectionArrow},
        {"joystick_ring", {256, 256}, JoystickRing},
        {"joystick_knob", Icon, JoystickKnob},
        {"alarm_vignette", {256, 256}, AlarmVignette},
        {"progress_ring", {128, 128}, ProgressRing},
        {"plate", {128, 128}, Plate},
        {"progress_track", {128, 128}, ProgressTrack},
        {"blood_screen", {256, 256}, BloodScreen},
        {"row_default",
         {450, 48},
         [](IconCanvas& c) {
             Row(c, Brush(Color{0.08f, 0.08f, 0.1f, 0.92f}, Color{0.16f, 0.16f, 0.2f, 0.92f}),
                 Color{0.25f, 0.25f, 0.3f, 0.95f});
         }},
        {"row_player",
         {450, 48},
         [](IconCanvas& c) {
             // The same row in red with a gold rim, which sets it apart from the grey default in a
             // list.
             Row(c, Brush(Color{0.32f, 0.04f, 0.05f, 0.94f}, Color{0.55f, 0.1f, 0.08f, 0.94f}),
                 GoldDark);
         }},
        {"multiplier_arrow", {32, 160}, MultiplierArrow},
        {"free_mark", {64, 64}, FreeMark},
        {"ad_mark", {64, 64}, AdMark},
        {"power_up_flashlight", Icon, Flashlight},
        {"power_up_gas_spray", Icon, GasSpray},
        {"power_up_ghost", Icon, Ghost},
        {"power_up_invisibility", Icon, Invisibility},
        {"power_up_speed", Icon, Speed},
        {"power_up_tongue", Icon, Tongue},
        {"level_icon_house", Icon, [](IconCanvas& c) { Level(c, Building::House, false); }},
        {"level_icon_house_locked", Icon, [](IconCanvas& c) { Level(c, Building::House, true); }},
        {"level_icon_floors", Icon, [](IconCanvas& c) { Level(c, Building::Floors, false); }},
        {"level_icon_floors_locked", Icon, [](IconCanvas& c) { Level(c, Building::Floors, true); }},
        {"level_icon_manor", Icon, [](IconCanvas& c) { Level(c, Building::Manor, false); }},
        {"level_icon_manor_locked", Icon, [](IconCanvas& c) { Level(c, Building::Manor, true); }},
        // A chapter's backdrop in the lobby: its building, large.
        {"lobby_background_house",
         {384, 384},
         [](IconCanvas& c) { Level(c, Building::House, false); }},
        {"lobby_background_floors",
         {384, 384},
         [](IconCanvas& c) { Level(c, Building::Floors, false); }},
        {"lobby_background_manor",
         {384, 384},
         [](IconCanvas& c) { Level(c, Building::Manor, false); }},
        {"chapter_lock_closed", {192, 192}, [](IconCanvas& c) { Padlock(c, false); }},
        {"chapter_lock_open", {192, 192}, [](IconCanvas& c) { Padlock(c, true); }},
        {"chapter_unlock", {192, 192}, [](IconCanvas& c) { Padlock(c, true); }},
        {"hand_pointer", Icon, HandPointer},
        {"hide_mark", {64, 64}, HideMark},
        {"seek_mark", {64, 64}, SeekMark},
        {"level_completed", Icon, LevelCompleted},
        {"button", Icon, Button, Vector4(32)},
        {"panel", Icon, Panel, Vector4(32)},
        {"flag", Icon, Flag},
    };
    return table;
}

const std::vector<InlineIcon>& InlineIcons() {
    // Pairs a sprite name with the table picture it shows. Two names may share a picture, as
    // icons/1 and keys/0 do with the key.
    static const std::vector<InlineIcon> icons{
        {"icons/0", "coin"}, {"icons/1", "key"}, {"icons/2", "skull"}, {"icons/3", "crown"},
        {"keys/0", "key"}, {"score/0", "score_star"}};
    return icons;
}

void RegisterIconArt() {
    Engine::IconLibrary& library = Engine::IconLibrary::Get();
    Engine::UI::SpriteRegistry& sprites = Engine::UI::SpriteRegistry::Get();
    for (const IconArt& art : IconTable()) {
        // The picture is painted at the table's size and its sprite is registered under the same
        // name, with the same size.
        library.Paint(std::string(art.name), int(art.size.x), int(art.size.y), art.paint);
        sprites.Register(std::string(art.name), {.size = art.size, .border = art.border});
    }
    for (const InlineIcon& icon : InlineIcons()) {
        for (const IconArt& art : IconTable()) {
            if (art.name != icon.picture) continue;
            // The alias gets its own sprite entry but points at the texture painted above, so
            // nothing is painted twice. Its size comes from the table entry, which is why the
            // table is searched again. A picture name that matches no entry registers nothing and
            // gives no error.
            sprites.Register(std::string(icon.spriteName),
                             {.size = art.size, .texture = std::string(icon.picture)});
        }
    }
}

}  // namespace Shadehold::Content::Icons
