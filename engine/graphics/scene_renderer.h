#pragma once
// The desktop game's 3D view: draws the current runtime's live renderers with their
// materials (colour, procedural texture, emission) and the live sprites as glowing cards, lit
// by the nearest and brightest point and spot lights, fogged with distance over a dark
// palette; then the outlines of the shown Outline components, the see-through surfaces
// (alpha below 1) far to near, and the particles as camera-facing billboards. Opaque
// surfaces draw near to far so hidden pixels are rejected before shading (the software
// rasteriser is bound by fill rate).
//
// An optional pose hook gives each renderer an extra world-space transform for this draw only
// (animation poses); what the game reads from the transforms never changes.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/screen_label.h"
#include "engine/math/color.h"
#include "engine/math/math.h"

namespace Engine {

class Camera;
class Renderer;

namespace Detail {
class LitShader;
class OutlinePass;
class ParticleBillboards;
class SceneMeshes;
class SceneTextures;
struct DrawItem;
struct ShaderLight;
}  // namespace Detail

// The air of the level: what is lit without a lamp, and the fog the distance fades into
// (also the clear colour).
struct SceneAtmosphere {
    Color ambient{0.06f, 0.06f, 0.08f, 1};
    Color fogColor{0.02f, 0.02f, 0.03f, 1};
    float fogDensity = 0.05f;  // per metre, >= 0
};

// Returns the transform to put before the renderer's own local-to-world matrix.
using PoseHook = std::function<Matrix4(const Renderer&)>;

class SceneRenderer {
public:
    static std::unique_ptr<SceneRenderer> Create(
        std::string& error);  // needs a current GL 3.3 context
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Draws the current runtime's scene as `camera` sees it into the bound framebuffer
    // (viewport 0,0,width,height), clearing colour and depth first.
    void Draw(const Camera& camera, int width, int height);
    // The enabled TextLabel3D labels in front of the camera, projected to the screen, far first.
    // With `hideOccluded` (right after Draw, from its depth buffer), labels with anything in
    // front of any part of them (a wall, a character) are left out, so a name never gives away
    // someone hidden behind one nor draws over the body in front.
    std::vector<ScreenLabel> CollectScreenLabels(const Camera& camera, int width, int height,
                                                 bool hideOccluded = false) const;

    void SetAtmosphere(const SceneAtmosphere& atmosphere) { _atmosphere = atmosphere; }
    const SceneAtmosphere& Atmosphere() const { return _atmosphere; }
    // An empty hook draws every renderer where its transform is.
    void SetPoseHook(PoseHook hook) { _poseHook = std::move(hook); }

    // Waits until the drawing sent so far is done (frame timing, read-backs).
    void Finish() const;

    // Draw calls of the last Draw (surfaces, outlines and the particle batch).
    int LastDrawCalls() const { return _drawCalls; }

private:
    SceneRenderer();
    void CollectDraws(const Camera& camera, const Matrix4& viewProjection);
    void DrawSurfaces(const std::vector<Detail::DrawItem>& items);
    void DrawOutlines(const Matrix4& viewProjection, int width, int height);

    std::unique_ptr<Detail::LitShader> _lit;
    std::unique_ptr<Detail::OutlinePass> _outlines;
    std::unique_ptr<Detail::ParticleBillboards> _particles;
    std::unique_ptr<Detail::SceneMeshes> _meshes;
    std::unique_ptr<Detail::SceneTextures> _textures;
    SceneAtmosphere _atmosphere;
    PoseHook _poseHook;
    // Reused each frame so drawing allocates nothing once warm.
    std::vector<Detail::DrawItem> _opaque, _transparent;
    std::vector<Detail::ShaderLight> _frameLights;
    int _drawCalls = 0;
};

}  // namespace Engine
