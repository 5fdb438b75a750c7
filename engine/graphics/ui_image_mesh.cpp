/*
 * Builds the triangles that show a sprite in a rectangle, as points in a unit square (`st`, y up)
 * paired with atlas coordinates. BuildImageMesh picks a shape by image type: one rectangle, a
 * nine-part grid, or a partial fill, which may be a fan around the centre. Every shape takes its
 * atlas coordinates from UvAt. A last step may shrink the new points to keep the sprite's
 * proportions.
 */
#include "engine/graphics/ui_image_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine {
namespace {

// The atlas counts v from the top row while st.y rises, so y is flipped: st.y = 0 lands on
// uvMax.y, the bottom row.
Vector2 UvAt(const AtlasRegion& region, Vector2 st) {
    return {region.uvMin.x + (region.uvMax.x - region.uvMin.x) * st.x,
            region.uvMax.y + (region.uvMin.y - region.uvMax.y) * st.y};
}

void Rectangle(std::vector<MeshPoint>& out, Vector2 st0, Vector2 st1, Vector2 uv0, Vector2 uv1) {
    // Empty or reversed spans draw nothing; this is how Sliced loses its middle parts when the
    // borders use up the rectangle.
    if (st1.x <= st0.x || st1.y <= st0.y) return;
    const MeshPoint bl{st0, uv0}, tl{{st0.x, st1.y}, {uv0.x, uv1.y}}, tr{st1, uv1},
        br{{st1.x, st0.y}, {uv1.x, uv0.y}};
    out.insert(out.end(), {bl, tl, tr, bl, tr, br});
}

void Simple(const AtlasRegion& region, Vector2 st0, Vector2 st1, std::vector<MeshPoint>& out) {
    // The same st range picks both place and texels, so a partial fill uncovers the picture
    // instead of squashing it.
    Rectangle(out, st0, st1, UvAt(region, st0), UvAt(region, st1));
}

// Border components run left, bottom, right, top. The corners keep their size while the edges and
// the middle stretch: a border of 10 at scale 2 in a rectangle 100 wide cuts at 0.2 and 0.8.
void Sliced(const ImageMeshSettings& s, std::vector<MeshPoint>& out) {
    // Insets as fractions of the rectangle, squeezed when the two sides would cross.
    Vector4 inset = s.border * s.pixelsPerUnit;
    // A tiny minimum avoids dividing by zero.
    Vector2 rect = glm::max(s.rectPixels, Vector2(1e-3f));
    float sx[4] = {0, inset.x / rect.x, 1 - inset.z / rect.x, 1};
    float ty[4] = {0, inset.y / rect.y, 1 - inset.w / rect.y, 1};
    // Shares the width in proportion to the two insets: 30 and 10 in a width of 20 give 1.5 / (1.5
    // + 0.5), so both cuts meet at 0.75.
    if (sx[1] > sx[2]) sx[1] = sx[2] = sx[1] / (sx[1] + (1 - sx[2]));
    if (ty[1] > ty[2]) ty[1] = ty[2] = ty[1] / (ty[1] + (1 - ty[2]));
    Vector2 size = glm::max(s.spriteSize, Vector2(1e-3f));
    // The texture is cut by the sprite's own size, unaffected by the scale or the squeeze above.
    float ux[4] = {0, s.border.x / size.x, 1 - s.border.z / size.x, 1};
    float vy[4] = {0, s.border.y / size.y, 1 - s.border.w / size.y, 1};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            Rectangle(out, {sx[i], ty[j]}, {sx[i + 1], ty[j + 1]}, UvAt(s.region, {ux[i], vy[j]}),
                      UvAt(s.region, {ux[i + 1], vy[j + 1]}));
        }
    }
}

// A point of the square's outline seen from its centre at `angle` (radians, 0 = right).
Vector2 OnOutline(float angle) {
    Vector2 dir(std::cos(angle), std::sin(angle));
    // Stretches the direction until its longer component reaches 0.5: angle 0 gives (1, 0.5) and
    // 45 degrees gives the corner (1, 1).
    return Vector2(0.5f) + dir * (0.5f / std::max(std::abs(dir.x), std::abs(dir.y)));
}

// Angles in the list are distances travelled from the start, whichever way the fill turns. Half a
// turn clockwise from the bottom passes corners at 0.125 and 0.375 of a turn, so the list is 0,
// 0.125, 0.375, 0.5 and yields three triangles.
void Radial(const ImageMeshSettings& s, std::vector<MeshPoint>& out) {
    constexpr float Turn = 2 * float(M_PI);
    // Origins 0 to 3 are bottom, right, top and left. The mask keeps the index inside the array.
    const float start =
        std::array<float, 4>{-0.25f, 0, 0.25f, 0.5f}[size_t(s.fillOrigin & 3)] * Turn;
    const float direction = s.fillClockwise ? -1.0f : 1.0f;
    const float sweep = s.fillAmount * Turn;
    // The outline bends at the corners: each corner inside the sweep is a point of the fan.
    std::vector<float> angles{0};
    for (int k = 0; k < 8; ++k) {
        const float corner = (0.125f + 0.25f * float(k)) * Turn;
        float along = direction * (corner - start);
        // fmod keeps the sign of its argument, so a turn is added and the remainder taken again:
        // -0.25 of a turn becomes 0.75.
        along = std::fmod(std::fmod(along, Turn) + Turn, Turn);
        // Corners practically at either end are left out, as they would add sliver triangles.
        if (along > 1e-5f && along < sweep - 1e-5f) angles.push_back(along);
    }
    angles.push_back(sweep);
    std::sort(angles.begin(), angles.end());
    angles.erase(std::unique(angles.begin(), angles.end()), angles.end());
    const MeshPoint centre{Vector2(0.5f), UvAt(s.region, Vector2(0.5f))};
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        Vector2 a = OnOutline(start + direction * angles[i]);
        Vector2 b = OnOutline(start + direction * angles[i + 1]);
        out.insert(out.end(), {centre, {a, UvAt(s.region, a)}, {b, UvAt(s.region, b)}});
    }
}

void Filled(const ImageMeshSettings& s, std::vector<MeshPoint>& out) {
    // Clamped for the straight fills; zero draws nothing at all.
    const float f = std::clamp(s.fillAmount, 0.0f, 1.0f);
    if (f <= 0) return;
    switch (s.fillMethod) {
        case UI::FillMethod::Horizontal:
            // Origin 1 fills from the right: 0.25 covers x from 0.75 to 1. Below, the vertical
            // fill likewise starts from the top.
            s.fillOrigin == 1 ? Simple(s.region, {1 - f, 0}, {1, 1}, out)
                              : Simple(s.region, {0, 0}, {f, 1}, out);
            return;
        case UI::FillMethod::Vertical:
            s.fillOrigin == 1 ? Simple(s.region, {0, 1 - f}, {1, 1}, out)
                              : Simple(s.region, {0, 0}, {1, f}, out);
            return;
        case UI::FillMethod::Radial360:
            Radial(s, out);
            return;
    }
}

}  // namespace

void BuildImageMesh(const ImageMeshSettings& settings, std::vector<MeshPoint>& triangles) {
    // The list may already hold other points, so the shrinking at the end starts here and leaves
    // them alone.
    const size_t first = triangles.size();
    const bool hasSprite = settings.spriteSize.x > 0 && settings.spriteSize.y > 0;
    switch (settings.type) {
        case UI::ImageType::Sliced:
            // Without a border or a known sprite size there is nothing to slice, and the plain
            // rectangle below is used, which can keep its aspect.
            if (hasSprite && settings.border != Vector4(0)) {
                Sliced(settings, triangles);
                return;  // a sliced image fills its rectangle: no aspect to keep
            }
            Simple(settings.region, {0, 0}, {1, 1}, triangles);
            break;
        case UI::ImageType::Filled:
            Filled(settings, triangles);
            break;
        case UI::ImageType::Simple:
            Simple(settings.region, {0, 0}, {1, 1}, triangles);
            break;
    }
    if (!settings.preserveAspect || !hasSprite || settings.rectPixels.x <= 0 ||
        settings.rectPixels.y <= 0) {
        return;
    }
    // Shrink into the centred part of the rectangle that has the sprite's shape.
    const float spriteAspect = settings.spriteSize.x / settings.spriteSize.y;
    const float rectAspect = settings.rectPixels.x / settings.rectPixels.y;
    // The tighter side stays at 1 and the other shrinks. A 2:1 sprite in a square gets scale (1,
    // 0.5) and offset (0, 0.25), so it covers y from 0.25 to 0.75. Atlas coordinates stay as they
    // are, so the whole shape shrinks together with its picture.
    Vector2 scale = spriteAspect > rectAspect ? Vector2(1, rectAspect / spriteAspect)
                                              : Vector2(spriteAspect / rectAspect, 1);
    Vector2 offset = (Vector2(1) - scale) * 0.5f;
    for (size_t i = first; i < triangles.size(); ++i)
        triangles[i].st = offset + triangles[i].st * scale;
}

}  // namespace Engine
