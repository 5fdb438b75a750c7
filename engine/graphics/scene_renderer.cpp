/*
 * Draws one camera's view of the scene with OpenGL and works out where world labels fall on the
 * screen. Draw gathers lights and visible items into lists, then paints opaque surfaces, outlines,
 * transparent surfaces and particles, in that order. Items borrow pointers to textures' names and
 * outlines and index into _frameLights, so the lists are good only for the frame that filled them.
 * CollectScreenLabels can hide covered labels by reading the depth buffer, which needs a preceding
 * Draw with the same camera and size and the same framebuffer still bound.
 */
#include "engine/graphics/scene_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <optional>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/effects/particle_simulation.h"
#include "engine/graphics/lit_shader.h"
#include "engine/graphics/outline_pass.h"
#include "engine/graphics/particle_billboards.h"
#include "engine/graphics/scene_meshes.h"
#include "engine/graphics/scene_textures.h"
#include "engine/graphics/view_frustum.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/outline.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label_3d.h"

namespace Engine {

namespace Detail {

// One mesh with one material; an object with several materials yields several items. `lights`
// holds indices into _frameLights, of which the first `lightCount` count. `texture` and `outline`
// are borrowed from the material and the scene.
struct DrawItem {
    Color color = Color::White();
    Color emission = Color::Black();
    const std::string* texture = nullptr;  // null: untextured
    PrimitiveMesh mesh = PrimitiveMesh::Box;
    Matrix4 model{1};
    float depth = 0;  // of the box centre along the view
    std::array<int8_t, MaxLightsPerDraw> lights{};
    int lightCount = 0;
    const Outline* outline = nullptr;
};

}  // namespace Detail

namespace {

using Detail::DrawItem;
using Detail::ShaderLight;

// Alpha from here up is drawn as opaque, so a rounding error just below 1 does not push a solid
// surface into the blended pass.
constexpr float OpaqueAlpha = 0.999f;
// Not 0, which would flatten the model matrix and leave it without an inverse.
constexpr float SpriteThickness = 0.001f;  // metres

// What one frame needs of the camera; the three axes are in world space.
struct View {
    Matrix4 viewProjection;
    Vector3 position, right, up, forward;
    float focal;  // projection scale of y: pixels per unit at depth 1 are focal * height / 2
};

// The camera looks along +Z in a left-handed world; GL's view space looks along -Z, so the
// view matrix mirrors Z (which turns every triangle's winding, see Draw).
View ViewOf(const Camera& camera, int width, int height) {
    const Transform& transform = camera.GetTransform();
    const Quaternion rotation = transform.Rotation();
    // Built from position and rotation alone, so scale on the camera or its parents does not
    // distort the view.
    const Matrix4 rigid =
        glm::translate(Matrix4(1), transform.Position()) * glm::mat4_cast(rotation);
    // The mirror is applied after the move into camera space: a point 5 m ahead goes from z = 5 to
    // z = -5, and the projection then gives it clip.w = 5. CollectScreenLabels uses that w as the
    // distance.
    const Matrix4 view = glm::scale(Matrix4(1), Vector3(1, 1, -1)) * glm::inverse(rigid);
    const float aspect = float(std::max(width, 1)) / float(std::max(height, 1));
    const Matrix4 projection = glm::perspective(camera.FieldOfView() * Math::Deg2Rad, aspect,
                                                camera.NearClip(), camera.FarClip());
    return {projection * view,   transform.Position(),     rotation * Math::Right,
            rotation * Math::Up, rotation * Math::Forward, projection[1][1]};
}

// SpotAngle is the full cone in degrees. For 60 the edge lies 30 degrees off the axis (cosOuter
// 0.866) and full strength begins at 15 (cosInner 0.966); the inner cosine is the larger because
// cosines fall as angles grow.
ShaderLight ShaderLightOf(const Light& light) {
    const Color c = light.GetColor();
    ShaderLight shader{.position = light.GetTransform().Position(),
                       .color = Vector3(c.r, c.g, c.b) * light.Intensity(),
                       .range = light.Range(),
                       .direction = light.Direction()};
    if (light.Type() == LightType::Spot) {
        const float half = light.SpotAngle() * 0.5f * Math::Deg2Rad;
        shader.spot = true;
        shader.cosOuter = std::cos(half);
        shader.cosInner = std::cos(half * 0.5f);
    }
    return shader;
}

// The lights that reach the box, strongest at the box first, at most MaxLightsPerDraw.
void PickLights(DrawItem& item, Vector3 min, Vector3 max, const std::vector<ShaderLight>& lights) {
    // `best` stays sorted by falling strength while lights are inserted, so its last used slot is
    // the one to beat.
    std::array<std::pair<float, int>, Detail::MaxLightsPerDraw> best{};
    int count = 0;
    // The cap keeps each index within the int8_t that DrawItem stores.
    for (int i = 0; i < int(lights.size()) && i < 127; ++i) {
        const ShaderLight& light = lights[size_t(i)];
        // Measured to the nearest point of the box, and 0 for a light inside it. For a box
        // spanning x = 0 to 2 and a light level with it at x = 5 with range 4, the distance is 3
        // and a quarter of the light's strength counts.
        const float distance = glm::length(glm::clamp(light.position, min, max) - light.position);
        if (distance >= light.range) continue;
        const float strength =
            (light.color.r + light.color.g + light.color.b) * (1.0f - distance / light.range);
        if (count == Detail::MaxLightsPerDraw && strength <= best[size_t(count - 1)].first)
            continue;
        // Once the list is full the count stays, and the weakest light is overwritten as stronger
        // ones shift down.
        if (count < Detail::MaxLightsPerDraw) ++count;
        int slot = count - 1;
        for (; slot > 0 && best[size_t(slot - 1)].first < strength; --slot)
            best[size_t(slot)] = best[size_t(slot - 1)];
        best[size_t(slot)] = {strength, i};
    }
    // In light-list order, so neighbours with the same lights share one upload.
    for (int i = 1; i < count; ++i) {
        for (int j = i; j > 0 && best[size_t(j - 1)].second > best[size_t(j)].second; --j)
            std::swap(best[size_t(j - 1)], best[size_t(j)]);
    }
    item.lightCount = count;
    // Unused slots keep their initial 0, which lets DrawSurfaces compare the whole arrays.
    for (int i = 0; i < count; ++i) item.lights[size_t(i)] = int8_t(best[size_t(i)].second);
}

bool Glows(const Color& emission) {
    return emission.r > 0 || emission.g > 0 || emission.b > 0;
}

// The outline shown on this renderer's object or the nearest ancestor that has one.
const Outline* OutlineOver(const Renderer& renderer,
                           const std::unordered_map<const Transform*, const Outline*>& outlined) {
    // Spares each renderer the walk up its parents in the usual case of no outlines.
    if (outlined.empty()) return nullptr;
    for (const Transform* at = &renderer.GetTransform(); at; at = at->Parent()) {
        if (auto found = outlined.find(at); found != outlined.end()) return found->second;
    }
    return nullptr;
}

}  // namespace

// Defaulted here, where the Detail classes are complete, as a unique_ptr needs in order to delete
// them.
SceneRenderer::SceneRenderer() = default;
SceneRenderer::~SceneRenderer() = default;

// Needs a current GL context. Stops at the first part that fails, and what was built so far is
// released with `renderer`.
std::unique_ptr<SceneRenderer> SceneRenderer::Create(std::string& error) {
    std::unique_ptr<SceneRenderer> renderer(new SceneRenderer());
    renderer->_lit = Detail::LitShader::Create(error);
    if (!renderer->_lit) return nullptr;
    renderer->_outlines = Detail::OutlinePass::Create(error);
    if (!renderer->_outlines) return nullptr;
    renderer->_particles = Detail::ParticleBillboards::Create(error);
    if (!renderer->_particles) return nullptr;
    renderer->_meshes = std::make_unique<Detail::SceneMeshes>();
    renderer->_textures = std::make_unique<Detail::SceneTextures>();
    // The meshes and textures report no failure of their own, so GL's error state is checked once
    // after both.
    if (std::string problems = TakeGlErrors("scene renderer set-up"); !problems.empty()) {
        error = problems;
        return nullptr;
    }
    return renderer;
}

// Rebuilds the frame's lists. Lights must be gathered before renderers, because PickLights stores
// indices into _frameLights.
void SceneRenderer::CollectDraws(const Camera& camera, const Matrix4& viewProjection) {
    _opaque.clear();
    _transparent.clear();
    _frameLights.clear();
    for (const Light* light : Light::EnabledLights()) {
        if (light->Intensity() > 0) _frameLights.push_back(ShaderLightOf(*light));
    }
    std::unordered_map<const Transform*, const Outline*> outlined;
    // emplace keeps the first entry, so with two outlines on one object the first in the list is
    // shown.
    for (const Outline* outline : Outline::EnabledOutlines())
        outlined.emplace(&outline->GetTransform(), outline);

    const Detail::ViewFrustum frustum(viewProjection);
    const Vector3 eye = camera.GetTransform().Position();
    const Vector3 forward = camera.GetTransform().Forward();
    // Null when the unit box under `model` is out of view; else the item with its lights.
    Vector3 min(0), max(0);
    // Also leaves the item's world box in the shared `min` and `max`, which PickLights reads; they
    // hold only until the next call.
    auto place = [&](const Matrix4& model, Detail::PrimitiveMesh mesh) -> std::optional<DrawItem> {
        min = max = Vector3(model[3]);
        for (int axis = 0; axis < 3; ++axis) {
            // Each column of the matrix is one edge of the box in world space, and the halves of
            // their absolute values add up to the enclosing box. A 2 x 1 x 1 box turned 90 degrees
            // about Y gets half-extents (0.5, 0.5, 1).
            const Vector3 half = glm::abs(Vector3(model[axis]) * 0.5f);
            min -= half;
            max += half;
        }
        if (!frustum.Overlaps(min, max)) return std::nullopt;
        return DrawItem{
            .mesh = mesh, .model = model, .depth = glm::dot(Vector3(model[3]) - eye, forward)};
    };
    auto add = [&](const DrawItem& item) {
        (item.color.a >= OpaqueAlpha ? _opaque : _transparent).push_back(item);
    };

    for (const Renderer* renderer : Renderer::EnabledRenderers()) {
        const Bounds& local = renderer->LocalBounds();
        // Reads right to left: the unit box is scaled to the bounds, moved to their centre, then
        // placed in the world. Size (1, 2, 1) with centre (0, 1, 0) spans y = 0 to 2 in the
        // object's space.
        Matrix4 model = renderer->GetTransform().LocalToWorldMatrix() *
                        glm::translate(Matrix4(1), local.center) *
                        glm::scale(Matrix4(1), local.size);
        // Multiplied on the left, so the hook's matrix acts in world space; applied before
        // `place`, so culling, depth and lights follow the changed pose.
        if (_poseHook) model = _poseHook(*renderer) * model;
        std::optional<DrawItem> item =
            place(model, Detail::PrimitiveFor(renderer->Mesh(), local.size));
        if (!item) continue;
        item->outline = OutlineOver(*renderer, outlined);
        bool lit = false;
        // Every visible material draws the whole mesh again at the same depth; GL_LEQUAL in Draw
        // lets such copies pass the depth test.
        for (int slot = 0; slot < renderer->MaterialCount(); ++slot) {
            const Material* material = renderer->SharedMaterialAt(slot).get();
            // A fully transparent material is still kept if it glows.
            if (!material || (material->color.a <= 0 && !Glows(material->emission))) continue;
            // Lights depend on the box and not the material, so they are picked once, and not at
            // all if no material shows.
            if (!lit) PickLights(*item, min, max, _frameLights);
            lit = true;
            item->color = material->color;
            item->emission = material->emission;
            item->texture = material->mainTexture.empty() ? nullptr : &material->mainTexture;
            add(*item);
        }
    }
    // Signs glow in their colour, unlit, as a flat card.
    for (const SpriteRenderer* sprite : SpriteRenderer::EnabledSprites()) {
        const Vector2 size = sprite->Size();
        const Matrix4 model = sprite->GetTransform().LocalToWorldMatrix() *
                              glm::scale(Matrix4(1), Vector3(size.x, size.y, SpriteThickness));
        std::optional<DrawItem> item = place(model, Detail::PrimitiveMesh::PlaneZ);
        if (!item) continue;
        const Color color = sprite->GetColor();
        // Black reflects no light, and no lights are picked for the item, so the emission alone
        // gives the colour.
        item->color = Color::Black().WithAlpha(color.a);
        item->emission = color;
        add(*item);
    }
    // Near surfaces first, so the depth test rejects hidden pixels before they are shaded.
    std::sort(_opaque.begin(), _opaque.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.depth < b.depth; });
    // Far surfaces first, since blending mixes each one with what is already behind it.
    std::sort(_transparent.begin(), _transparent.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.depth > b.depth; });
}

// Expects BeginFrame to have run and texture unit 0 to be active. Remembers the last texture,
// lights and mesh to skip repeated state changes; the memory lasts for one call, so passes in
// between may change GL state freely.
void SceneRenderer::DrawSurfaces(const std::vector<DrawItem>& items) {
    const Detail::MeshBuffers* boundMesh = nullptr;
    unsigned boundTexture = ~0u;
    std::array<int8_t, Detail::MaxLightsPerDraw> uploadedLights{};
    // No item has -1 lights, so the first one uploads its set even when that set is empty.
    int uploadedCount = -1;
    std::array<ShaderLight, Detail::MaxLightsPerDraw> lights{};
    for (const DrawItem& item : items) {
        const bool textured = item.texture != nullptr;
        if (textured) {
            const unsigned texture = _textures->Get(*item.texture);
            if (texture != boundTexture) {
                glBindTexture(GL_TEXTURE_2D, texture);
                boundTexture = texture;
            }
        }
        if (item.lightCount != uploadedCount || item.lights != uploadedLights) {
            for (int i = 0; i < item.lightCount; ++i)
                lights[size_t(i)] = _frameLights[size_t(item.lights[size_t(i)])];
            _lit->SetLights(std::span(lights.data(), size_t(item.lightCount)));
            uploadedLights = item.lights;
            uploadedCount = item.lightCount;
        }
        // An untextured item leaves the previous texture bound; the flag tells the shader not to
        // use it.
        _lit->SetMaterial(item.color, item.emission, textured);
        _lit->SetModel(item.model);
        const Detail::MeshBuffers& mesh = _meshes->Get(item.mesh);
        // Comparing addresses is enough, as SceneMeshes keeps one fixed entry per primitive.
        if (&mesh != boundMesh) {
            glBindVertexArray(mesh.vertexArray);
            boundMesh = &mesh;
        }
        // The null pointer means offset 0 in the index buffer recorded in the vertex array.
        glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr);
        ++_drawCalls;
    }
}

// The pass begins at the first outlined item, so a frame without outlines changes no GL state
// here. An object with several materials has its hull drawn once per item.
void SceneRenderer::DrawOutlines(const Matrix4& viewProjection, int width, int height) {
    bool begun = false;
    for (const std::vector<DrawItem>* items : {&_opaque, &_transparent}) {
        for (const DrawItem& item : *items) {
            if (!item.outline) continue;
            if (!begun) _outlines->Begin(viewProjection, width, height);
            begun = true;
            _outlines->Draw(_meshes->Get(item.mesh), item.model, item.outline->color,
                            item.outline->width);
            ++_drawCalls;
        }
    }
    if (begun) _outlines->End();
}

void SceneRenderer::Draw(const Camera& camera, int width, int height) {
    // A minimised window can report a size of 0, which would break the aspect ratio.
    width = std::max(width, 1);
    height = std::max(height, 1);
    _drawCalls = 0;
    const View view = ViewOf(camera, width, height);
    CollectDraws(camera, view.viewProjection);
    // Exponential fog with a negative density would grow with distance without bound, hence the
    // floor of 0.
    const Detail::FrameUniforms frame{.viewProjection = view.viewProjection,
                                      .cameraPosition = view.position,
                                      .ambient = _atmosphere.ambient,
                                      .fogColor = _atmosphere.fogColor,
                                      .fogDensity = std::max(0.0f, _atmosphere.fogDensity)};

    glViewport(0, 0, width, height);
    const Color fog = _atmosphere.fogColor;
    // Clearing to the fog colour lets distant surfaces fade into the background without a visible
    // edge.
    glClearColor(fog.r, fog.g, fog.b, 1);
    // glClear obeys the depth mask, so with writes still off from an earlier pass the old depths
    // would survive.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the mirrored view turns the meshes' counter-clockwise faces
    glDisable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);

    _lit->BeginFrame(frame);
    DrawSurfaces(_opaque);
    DrawOutlines(view.viewProjection, width, height);

    glEnable(GL_BLEND);
    // The picture stays opaque: screenshots and the interface drawn over it expect alpha 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    // Transparent surfaces and particles are tested against the opaque depths but leave none of
    // their own, so they neither cut into each other nor hide labels in IsOccluded.
    glDepthMask(GL_FALSE);
    if (!_transparent.empty()) {
        // Makes the lit shader current again, since the outline pass may have put its own program
        // in use.
        _lit->BeginFrame(frame);
        DrawSurfaces(_transparent);
    }
    glDisable(GL_CULL_FACE);  // billboards face the camera either way round
    // Without a simulation service there are no particles to draw. All systems together count as
    // one draw call.
    if (const auto* simulation = Runtime::Current().FindService<ParticleSimulation>()) {
        _particles->Draw(simulation->LiveSystems(), frame, view.right, view.up, view.forward);
        ++_drawCalls;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Unbound so that later buffer bindings cannot alter a mesh's vertex array.
    glBindVertexArray(0);
}

// Blocks until the GPU has carried out every command issued so far, so calling it in each frame
// costs speed.
void SceneRenderer::Finish() const {
    glFinish();
}

namespace {

// Whether what the last draw left in the depth buffer at `pixels` lies in front of `depth`
// (window depth, 0 near .. 1 far). Off-screen points are not occluded.
bool IsOccluded(Vector2 pixels, float depth, int width, int height) {
    const int x = int(pixels.x), y = int(pixels.y);
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    // Stays at the far plane if the read fails, which leaves the label visible.
    float drawn = 1;
    // Waits for the GPU to finish drawing, and IsCovered may do this five times per label. Rows
    // count from the bottom, as the label positions do.
    glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &drawn);
    constexpr float Margin = 1e-4f;  // the label's own character never hides it
    // For a label at 0.96, a drawn depth of 0.95 hides it, while 0.95995 lies within the margin
    // and does not.
    return drawn + Margin < depth;
}

// Whether anything drawn (a wall, a character) stands in front of any part of the label: its
// middle, the two ends of its text and the foot of its line.
bool IsCovered(const ScreenLabel& label, float depth, int width, int height) {
    // Samples just inside the text's ends: a 200 pixel label on a 1200 pixel screen is tested 90
    // pixels to each side. The cap of a third of the screen keeps a very long label from being
    // tested far from its middle.
    const float half = std::min(label.EstimatedWidth(), float(width) / 3) * 0.45f;
    const float low = label.pixelHeight * 0.4f;
    const Vector2 at = label.position;
    // All five points are compared at the label's own depth, and one covered point hides the whole
    // label.
    for (Vector2 point : {at, at + Vector2(-half, 0), at + Vector2(half, 0), at - Vector2(0, low),
                          at + Vector2(0, low)}) {
        if (IsOccluded(point, depth, width, height)) return true;
    }
    return false;
}

}  // namespace

// Positions are in pixels from the bottom-left. The depth buffer is read only with `hideOccluded`;
// otherwise no Draw is needed first.
std::vector<ScreenLabel> SceneRenderer::CollectScreenLabels(const Camera& camera, int width,
                                                            int height, bool hideOccluded) const {
    width = std::max(width, 1);
    height = std::max(height, 1);
    const View view = ViewOf(camera, width, height);
    std::vector<std::pair<float, ScreenLabel>> found;
    for (const TextLabel3D* label : TextLabel3D::VisibleLabels()) {
        if (label->Text().empty()) continue;
        const Vector4 clip = view.viewProjection * Vector4(label->GetTransform().Position(), 1);
        // w is the distance along the view, so this drops labels behind the camera and keeps the
        // division below away from 0.
        if (clip.w < camera.NearClip()) continue;
        const Vector2 ndc = Vector2(clip) / clip.w;
        // Maps -1..1 to the screen: x = 0.5 on an 800 pixel width gives 600.
        const Vector2 pixels((ndc.x + 1) * 0.5f * float(width), (ndc.y + 1) * 0.5f * float(height));
        // Takes the font size as a height in world units: 0.5 at distance 10, with a 60 degree
        // field of view (focal 1.732) and 1080 rows, is about 47 pixels.
        const float pixelHeight = label->FontSize() * view.focal * 0.5f * float(height) / clip.w;
        ScreenLabel screen{.text = label->Text(),
                           .position = pixels,
                           .pixelHeight = pixelHeight,
                           .color = label->GetColor(),
                           .distance = clip.w};
        // Converts depth from GL's -1..1 to the 0..1 that the depth buffer holds.
        if (hideOccluded && IsCovered(screen, clip.z / clip.w * 0.5f + 0.5f, width, height))
            continue;
        found.push_back({clip.w, std::move(screen)});
    }
    // Far to near, so that labels painted in this order have the nearer on top. The stable sort
    // keeps equally distant labels in list order, so they do not swap places between frames.
    std::stable_sort(found.begin(), found.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<ScreenLabel> labels;
    labels.reserve(found.size());
    for (auto& [depth, label] : found) labels.push_back(std::move(label));
    return labels;
}

}  // namespace Engine
