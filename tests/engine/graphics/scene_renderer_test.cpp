/*
 * Draws small scenes offscreen through SceneRenderer and checks chosen pixels of the picture that
 * comes back. A test places objects in front of the fixture's camera, sets the atmosphere if the
 * default does not suit, and calls Frame, which draws, checks for GL errors and reads the pixels
 * for At and Centre. Where to look is worked out from the camera's projection, so the tests depend
 * on its field of view and on the picture size. The label tests ask for screen positions instead,
 * and those that leave out hidden labels need a frame drawn first.
 */
#include "engine/graphics/scene_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/effects/particle_system.h"
#include "engine/graphics/shader_program.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/outline.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label_3d.h"
#include "gl_test_context.h"

namespace Engine {
namespace {

// Both are even, so the centre pixel is (48, 32). The projection sums below scale both axes by
// half the height, since the vertical field of view fixes the scale and the pixels are square.
constexpr int Width = 96, Height = 64;

// Channels are widened to int so that sums and differences cannot wrap as bytes would: white sums
// to 765.
struct Rgb {
    int r, g, b;
    int Sum() const { return r + g + b; }
};

// A camera at the origin looking along +Z, no fog and full ambient unless a test says
// otherwise, so a surface shows its own colour.
class SceneRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The context must be current before the renderer is created, as that needs a live GL
        // context. It is shared by the whole program, so the fixture holds a plain pointer and
        // does not free it.
        context = GlTest::Context(Width, Height);
        ASSERT_NE(context, nullptr);
        std::string error;
        renderer = SceneRenderer::Create(error);
        ASSERT_NE(renderer, nullptr) << error;
        camera = &GameObject::Create("Camera").AddComponent<Camera>(CameraDef{.main = true});
        renderer->SetAtmosphere(
            {.ambient = Color::White(), .fogColor = {0, 0, 0.2f, 1}, .fogDensity = 0});
    }

    // Puts a new object at the position and gives it a renderer whose bounds set the drawn size,
    // the transform's scale being left alone. Each call makes its own material, so a test may
    // change one part's emission or texture without touching another's.
    Renderer& Add(MeshKind mesh, Vector3 position, Vector3 size, Color color,
                  std::string texture = {}) {
        GameObject& object = GameObject::Create("Part");
        object.GetTransform().SetPosition(position);
        return object.AddComponent<Renderer>(
            RendererDef{.mesh = mesh,
                        .localBounds = {.center = Vector3(0), .size = size},
                        .materials = {std::make_shared<Material>(Material{
                            .name = "Test", .color = color, .mainTexture = std::move(texture)})}});
    }
    Renderer& AddBox(Vector3 position, Color color, Vector3 size = Vector3(1)) {
        return Add(MeshKind::Box, position, size, color);
    }

    // Draws whatever is in the scene at that moment. A GL error fails the test but does not end
    // it, so the pixel checks after it still run and help to show what went wrong.
    RgbaImage Frame() {
        renderer->Draw(*camera, Width, Height);
        EXPECT_EQ(TakeGlErrors("scene frame"), "");
        return context->ReadPixels();
    }
    // x, y from the bottom-left, as the screen counts.
    static Rgb At(const RgbaImage& image, int x, int y) {
        // Image rows count from the top, so y is turned over: y = 0 reads row 63 of a 64-row
        // picture.
        const uint8_t* p = image.PixelAt(x, image.height - 1 - y);
        return {p[0], p[1], p[2]};
    }
    static Rgb Centre(const RgbaImage& image) { return At(image, Width / 2, Height / 2); }

    // Declared first, so it is built before the renderer and destroyed after it, members going in
    // reverse order.
    Runtime runtime;
    OffscreenGlContext* context = nullptr;
    std::unique_ptr<SceneRenderer> renderer;
    Camera* camera = nullptr;
};

// The box spans only about 6 pixels to each side of the centre, so the four corners show the
// cleared background, whose blue is the fog's 0.2 * 255 = 51.
TEST_F(SceneRendererTest, ABoxInFrontCoversTheCentreAndTheCornersKeepTheFogColour) {
    AddBox({0, 0, 5}, Color::Red());
    const RgbaImage image = Frame();
    const Rgb centre = Centre(image);
    EXPECT_GT(centre.r, 240);
    EXPECT_LT(centre.g + centre.b, 20);
    for (auto [x, y] :
         {std::pair{0, 0}, {Width - 1, 0}, {0, Height - 1}, {Width - 1, Height - 1}}) {
        const Rgb corner = At(image, x, y);
        EXPECT_EQ(corner.r, 0);
        EXPECT_NEAR(corner.b, 51, 1);
    }
}

// The centre must be covered by every kind, which fails if a mesh is wound or turned away from the
// camera. A point near the corner of the bounds then tells the filled shapes from the round ones.
TEST_F(SceneRendererTest, EveryMeshKindFacesTheCameraAndARoundOneLeavesItsBoxCorners) {
    struct Case {
        MeshKind mesh;
        Vector3 size;
        bool fillsCorners;
    };
    for (const Case& c :
         {Case{MeshKind::Box, {2, 2, 2}, true}, Case{MeshKind::Plane, {2, 2, 0.01f}, true},
          Case{MeshKind::Sphere, {2, 2, 2}, false}, Case{MeshKind::Capsule, {1, 3, 1}, false}}) {
        Renderer& part = Add(c.mesh, {0, 0, 6}, c.size, Color::Green());
        const RgbaImage image = Frame();
        EXPECT_GT(Centre(image).g, 200) << int(c.mesh);
        // Just inside the corner of the part's box on screen.
        const float focal = 1.0f / std::tan(30 * Math::Deg2Rad);
        // The focal length is 1 / tan(30 degrees) = 1.732, so at depth d one unit covers 1.732 *
        // 32 / d = 55.4 / d pixels. For the 2-unit sphere 0.9 / 6 * 55.4 = 8.3, which gives pixel
        // (56, 40). That is 11.8 pixels from the centre along the diagonal, while the sphere's
        // outline ends at about 9.4.
        const int x = int(Width / 2 + (c.size.x * 0.45f / 6) * focal * Height / 2);
        const int y = int(Height / 2 + (c.size.y * 0.45f / 6) * focal * Height / 2);
        EXPECT_EQ(At(image, x, y).g > 200, c.fillsCorners) << int(c.mesh);
        // The part has to be gone before the next kind is drawn at the same place, or its pixels
        // would count for both.
        Destroy(part.GetGameObject());
        runtime.Step();
    }
}

// The far box is 3 wide and covers the centre as well, so the result rests on depth alone. With
// both creation orders tried, a renderer that let the last one drawn win would fail one of the
// rounds.
TEST_F(SceneRendererTest, TheNearerOfTwoBoxesWinsWhicheverCameFirst) {
    for (bool nearFirst : {true, false}) {
        Renderer* near = nullptr;
        Renderer* far = nullptr;
        if (nearFirst) near = &AddBox({0, 0, 4}, Color::Red());
        far = &AddBox({0, 0, 8}, Color::Green(), Vector3(3));
        if (!nearFirst) near = &AddBox({0, 0, 4}, Color::Red());
        const Rgb centre = Centre(Frame());
        EXPECT_GT(centre.r, 240) << nearFirst;
        EXPECT_LT(centre.g, 10) << nearFirst;
        Destroy(near->GetGameObject());
        Destroy(far->GetGameObject());
        runtime.Step();
    }
}

TEST_F(SceneRendererTest, AHalfTransparentBoxBlendsOverWhatIsBehindIt) {
    // Made first, so only the far-to-near order puts it over the white one.
    AddBox({0, 0, 4}, Color::Red().WithAlpha(0.5f));
    // Half of red over white leaves red at 255 and brings green and blue to 0.5 * 255 = 127.5.
    // Drawn in creation order, the white box would be hidden behind the depth of the red one or
    // cover it.
    AddBox({0, 0, 8}, Color::White(), Vector3(3));
    const RgbaImage image = Frame();
    const Rgb centre = Centre(image);
    EXPECT_GT(centre.r, 240);
    EXPECT_NEAR(centre.g, 128, 6);
    EXPECT_NEAR(centre.b, 128, 6);
    EXPECT_EQ(image.PixelAt(Width / 2, Height / 2)[3], 255);  // the picture stays opaque
}

// The lamp hangs 1.5 in front of the left box's face. The right box's face is about 3.4 away,
// still within the range of 6, so the test compares falloff and not merely reach.
TEST_F(SceneRendererTest, APointLightBrightensTheNearBoxMoreThanTheFarOne) {
    renderer->SetAtmosphere({.ambient = {0.05f, 0.05f, 0.05f, 1}, .fogDensity = 0});
    AddBox({-1.5f, 0, 6}, Color::White());
    AddBox({1.5f, 0, 6}, Color::White());
    GameObject& lamp = GameObject::Create("Lamp");
    lamp.GetTransform().SetPosition({-1.5f, 0, 4});
    lamp.AddComponent<Light>(LightDef{.intensity = 2, .range = 6});
    const RgbaImage image = Frame();
    // A box 1.5 to the side at depth 6 has its middle 1.5 / 6 * 55.4 = 13.9 pixels from the
    // centre, so 14 lands on its front face.
    const Rgb lit = At(image, Width / 2 - 14, Height / 2);
    const Rgb far = At(image, Width / 2 + 14, Height / 2);
    EXPECT_GT(lit.Sum(), far.Sum() + 150);
    // Ambient alone gives 0.05 * 255, about 13 a channel or 38 in all, well over the bound of 24.
    EXPECT_GT(far.Sum(), 3 * 8);  // the ambient keeps it off black
}

// The torch stays at the origin, unturned, and lights the wall straight ahead. With black ambient,
// any light outside the cone would show at once.
TEST_F(SceneRendererTest, ASpotLightsOnlyInsideItsCone) {
    renderer->SetAtmosphere({.ambient = Color::Black(), .fogDensity = 0});
    AddBox({0, 0, 6}, Color::White(), {8, 8, 0.1f});
    GameObject& torch = GameObject::Create("Torch");
    torch.AddComponent<Light>(
        LightDef{.type = LightType::Spot, .intensity = 3, .range = 20, .spotAngle = 10});
    const RgbaImage image = Frame();
    EXPECT_GT(Centre(image).Sum(), 300);
    // Thirty pixels out is atan(30 / 55.4), about 28 degrees off the axis and far outside the
    // cone. The wall reaches 37 pixels from the centre, so this reads an unlit wall and not the
    // background.
    EXPECT_LT(At(image, Width / 2 + 30, Height / 2).Sum(), 10);
}

// Takes more lights than one draw can use and makes the wanted one late, so filling the slots in
// creation order would leave the green lamp out.
TEST_F(SceneRendererTest, EachDrawTakesTheStrongestLightsThatReachIt) {
    renderer->SetAtmosphere({.ambient = Color::Black(), .fogDensity = 0});
    AddBox({0, 0, 6}, Color::White(), {3, 3, 0.1f});
    // More faint red lamps than a draw takes, made before the strong green one.
    for (int i = 0; i < 6; ++i) {
        GameObject& lamp = GameObject::Create("Faint");
        // Lays the six lamps out as three columns by two rows just before the wall: i = 4 gives
        // (0, 0.5, 5).
        lamp.GetTransform().SetPosition({float(i % 3) - 1, float(i / 3) - 0.5f, 5});
        lamp.AddComponent<Light>(LightDef{.color = Color::Red(), .intensity = 0.1f, .range = 4});
    }
    GameObject& strong = GameObject::Create("Strong");
    strong.GetTransform().SetPosition({0, 0, 4});
    strong.AddComponent<Light>(LightDef{.color = Color::Green(), .intensity = 2, .range = 8});
    // Stays at the origin, nearly 6 from the wall with a range of 3. Its intensity is the highest
    // of all, so a choice by intensity alone would spend a slot on it.
    GameObject::Create("Far").AddComponent<Light>(
        LightDef{.color = Color::Blue(), .intensity = 5, .range = 3});  // out of reach
    const Rgb centre = Centre(Frame());
    EXPECT_GT(centre.g, 200);
    EXPECT_GT(centre.r, 0);  // the strongest faint ones fill the other slots
    EXPECT_EQ(centre.b, 0);
}

// White surfaces under white ambient and black fog read as 255 times the share of light that the
// fog lets through, which makes the falloff itself visible.
TEST_F(SceneRendererTest, FogDarkensWithDistance) {
    renderer->SetAtmosphere(
        {.ambient = Color::White(), .fogColor = Color::Black(), .fogDensity = 0.08f});
    AddBox({-2, 0, 5}, Color::White(), Vector3(1.5f));
    AddBox({6, 0, 20}, Color::White(), Vector3(6));
    const RgbaImage image = Frame();
    const float focal = 1.0f / std::tan(30 * Math::Deg2Rad);
    // The near face lies at depth 5 - 0.75 = 4.25, so its middle is 2 / 4.25 * 55.4 = 26 pixels
    // left of the centre. The far face is at 20 - 3 = 17, about 19 pixels to the right.
    const Rgb near = At(image, int(Width / 2 - 2.0f / 4.25f * focal * Height / 2), Height / 2);
    const Rgb far = At(image, int(Width / 2 + 6.0f / 17 * focal * Height / 2), Height / 2);
    // exp(-0.08 * 4.4) is 0.70, so about 179 is expected. The margin of 25 takes in both the depth
    // of 4.25 and the straight-line distance of about 4.7. At depth 17 the share is 0.26, near 65,
    // which meets both bounds on the far box.
    EXPECT_NEAR(near.r, 255 * std::exp(-0.08f * 4.4f), 25);
    EXPECT_LT(far.r, near.r - 60);
    EXPECT_GT(far.r, 10);
}

// With a black surface, black ambient and no lamps, emission is the only thing that can give
// colour: 0.9 * 255 = 230 and 0.6 * 255 = 153.
TEST_F(SceneRendererTest, AGlowingSurfaceShowsInTheDark) {
    renderer->SetAtmosphere({.ambient = Color::Black(), .fogDensity = 0});
    Renderer& eye = AddBox({0, 0, 4}, Color::Black());
    const Rgb unlit = Centre(Frame());
    // Changed between two frames of the same object, so the second draw must read the material
    // afresh.
    eye.SharedMaterial()->emission = {0.9f, 0.6f, 0.1f, 1};
    const Rgb glowing = Centre(Frame());
    EXPECT_EQ(unlit.Sum(), 0);
    EXPECT_NEAR(glowing.r, 230, 3);
    EXPECT_NEAR(glowing.g, 153, 3);
}

// No lamp and no ambient, yet the sign must show its full colour, so sprites take no lighting. The
// half turn shows its back, which face culling would drop.
TEST_F(SceneRendererTest, ASpriteGlowsInItsColourSeenFromEitherSide) {
    renderer->SetAtmosphere({.ambient = Color::Black(), .fogDensity = 0});
    GameObject& sign = GameObject::Create("Exit sign");
    sign.GetTransform().SetPosition({0, 0, 3});
    sign.AddComponent<SpriteRenderer>(
        SpriteRendererDef{.color = {0.2f, 1, 0.3f, 1}, .size = {1.5f, 0.6f}});
    for (float yaw : {0.0f, 180.0f}) {
        sign.GetTransform().SetEulerAngles({0, yaw, 0});
        const RgbaImage image = Frame();
        EXPECT_NEAR(Centre(image).g, 255, 2) << yaw;
        EXPECT_NEAR(Centre(image).r, 51, 2) << yaw;
        EXPECT_LT(At(image, Width / 2, Height - 4).g, 10) << yaw;  // 0.6 m tall, not 2
    }
}

// The wall's half width of 3 at depth 2.95 projects to about 56 pixels, more than the 48 to the
// edge. The whole row is therefore wall, and any contrast in it comes from the texture.
TEST_F(SceneRendererTest, ATexturedSurfaceIsPaintedAndAnUnknownNameGetsAChecker) {
    for (const char* name : {"wallpaper_old", "no_such_texture"}) {
        Renderer& wall = Add(MeshKind::Box, {0, 0, 3}, {6, 6, 0.1f}, Color::White(), name);
        const RgbaImage image = Frame();
        // The extremes start the wrong way round, at 765 and 0, so the first pixel replaces both.
        int darkest = 255 * 3, brightest = 0;
        for (int x = 0; x < Width; ++x) {
            darkest = std::min(darkest, At(image, x, Height / 2).Sum());
            brightest = std::max(brightest, At(image, x, Height / 2).Sum());
        }
        EXPECT_GT(brightest - darkest, 60) << name;
        // The darkest pixel must still be well off black, so a texture that failed to load and
        // sampled as black does not pass.
        EXPECT_GT(darkest, 100) << name;
        Destroy(wall.GetGameObject());
        runtime.Step();
    }
}

TEST_F(SceneRendererTest, AShownOutlineRimsItsObjectAndAHiddenOneDoesNot) {
    const float focal = 1.0f / std::tan(30 * Math::Deg2Rad);
    // The front face is at depth 5.5, so its right edge is 0.5 / 5.5 * 55.4 = 5 pixels out, at x =
    // 53. Two pixels further, x = 55, lies within the 4-pixel rim and outside the box.
    const int edge = int(Width / 2 + 0.5f / 5.5f * focal * Height / 2);
    // On the renderer's own object, and on a task object above the part it draws.
    for (bool onParent : {false, true}) {
        Renderer& box = AddBox({0, 0, 6}, Color::Red());
        // The outline goes on the box itself or on a new parent without a renderer of its own, so
        // the second round needs the outline to find the renderers below it.
        GameObject& task = onParent ? GameObject::Create("Task") : box.GetGameObject();
        if (onParent) box.GetTransform().SetParent(&task.GetTransform());
        auto& outline = task.AddComponent<Outline>(OutlineDef{.color = Color::Green(), .width = 4});
        EXPECT_GT(At(Frame(), edge + 2, Height / 2).g, 240) << onParent;
        EXPECT_GT(Centre(Frame()).r, 240) << onParent;  // the rim stays outside the object
        outline.SetEnabled(false);
        // With the rim off this pixel is background again, and the fog colour has no green.
        EXPECT_LT(At(Frame(), edge + 2, Height / 2).g, 10) << onParent;
        Destroy(task);
        runtime.Step();
    }
}

// One particle with no speed and a life of 10 stays at the emitter, so the place where it shows
// can be worked out exactly.
TEST_F(SceneRendererTest, AParticleShowsAsABillboardWhereItProjects) {
    GameObject& emitter = GameObject::Create("Blood");
    emitter.GetTransform().SetPosition({1, 0.5f, 6});
    emitter.AddComponent<ParticleSystem>(ParticleSystemDef{.looping = false,
                                                           .startLifetime = {10, 10},
                                                           .startSpeed = {0, 0},
                                                           .startSize = {0.8f, 0.8f},
                                                           .startColor = {0.9f, 0, 0, 1},
                                                           .rateOverTime = 0,
                                                           .bursts = {{.time = 0, .count = 1}}});
    // The burst is due at time 0 but needs a step of the runtime to be emitted, so drawing before
    // this would show nothing.
    runtime.Step();
    const RgbaImage image = Frame();
    const float focal = 1.0f / std::tan(30 * Math::Deg2Rad);
    // 1 / 6 * 55.4 = 9.2 pixels right and half that up, at (57, 36). The particle reaches about
    // 3.7 pixels from its middle, which leaves the centre clear.
    const int x = int(Width / 2 + 1.0f / 6 * focal * Height / 2);
    const int y = int(Height / 2 + 0.5f / 6 * focal * Height / 2);
    EXPECT_GT(At(image, x, y).r, 180);
    EXPECT_LT(Centre(image).r, 5);
}

TEST_F(SceneRendererTest, ParticleSystemsDrawInTheirSortingOrder) {
    // Both effects sit at one point with the same size, so depth cannot order them and only
    // sortingOrder is left to decide.
    auto burst = [](Color color, int order) {
        GameObject& emitter = GameObject::Create("Effect");
        emitter.GetTransform().SetPosition({0, 0, 5});
        emitter.AddComponent<ParticleSystem>(ParticleSystemDef{.looping = false,
                                                               .startLifetime = {10, 10},
                                                               .startSpeed = {0, 0},
                                                               .startSize = {1, 1},
                                                               .startColor = color,
                                                               .rateOverTime = 0,
                                                               .bursts = {{.time = 0, .count = 1}},
                                                               .sortingOrder = order});
    };
    burst(Color::Green(), 2);  // made first, drawn last
    burst(Color::Red(), 1);
    runtime.Step();
    const Rgb centre = Centre(Frame());
    EXPECT_GT(centre.g, 240);
    EXPECT_LT(centre.r, 10);
}

TEST_F(SceneRendererTest, APoseHookMovesWhatIsDrawnAndNotTheTransform) {
    Renderer& box = AddBox({0, 0, 5}, Color::Red());
    // The hook is asked for each renderer drawn and gives a matrix to move it by, the identity
    // leaving it in place. It holds a reference to the box, which must live as long as draws are
    // made.
    renderer->SetPoseHook([&box](const Renderer& drawn) {
        return &drawn == &box ? glm::translate(Matrix4(1), Vector3(1.5f, 0, 0)) : Matrix4(1);
    });
    const RgbaImage image = Frame();
    EXPECT_LT(Centre(image).r, 5);
    const float focal = 1.0f / std::tan(30 * Math::Deg2Rad);
    // The face at depth 4.5 moves by 1.5 / 4.5 * 55.4 = 18.5 pixels, to x = 66, while the
    // transform checked next still reads the old place.
    EXPECT_GT(At(image, int(Width / 2 + 1.5f / 4.5f * focal * Height / 2), Height / 2).r, 240);
    EXPECT_EQ(box.GetTransform().Position(), Vector3(0, 0, 5));
}

// Mixes textured, unknown-texture, see-through, outlined, lit and particle draws in one scene, to
// catch GL state that one pass leaves wrong for the next. Frame makes the checks; the colours are
// not looked at.
TEST_F(SceneRendererTest, AFullSceneDrawsWithoutGlErrors) {
    renderer->SetAtmosphere({});
    AddBox({0, -1, 5}, {0.4f, 0.3f, 0.2f, 1}, {10, 0.2f, 10}).SharedMaterial()->mainTexture =
        "floor_boards";
    AddBox({0, 0, 8}, {0.5f, 0.5f, 0.6f, 0.4f}, {4, 3, 0.2f});
    Add(MeshKind::Capsule, {1, 0, 4}, {0.3f, 1, 0.3f}, Color::White())
        .GetGameObject()
        .AddComponent<Outline>();
    Add(MeshKind::Sphere, {-1, 0, 4}, Vector3(0.4f), Color::White(), "made_up");
    for (int i = 0; i < 6; ++i) {
        GameObject& lamp = GameObject::Create("Lamp");
        lamp.GetTransform().SetPosition({float(i) - 3, 1, 5});
        lamp.AddComponent<Light>(LightDef{.type = i % 2 ? LightType::Spot : LightType::Point});
    }
    GameObject::Create("Gas").AddComponent<ParticleSystem>(
        ParticleSystemDef{.startSpeed = {0.2f, 1}});
    // Several frames, as state left at the end of one can upset the start of the next, and the
    // particles need time to appear.
    for (int frame = 0; frame < 3; ++frame) {
        runtime.Step();
        Frame();
    }
    EXPECT_GT(renderer->LastDrawCalls(), 4);
}

TEST_F(SceneRendererTest, ScreenLabelsSkipWhatIsBehindAndComeFarFirst) {
    auto label = [](const char* text, Vector3 at) {
        GameObject& object = GameObject::Create(text);
        object.GetTransform().SetPosition(at);
        object.AddComponent<TextLabel3D>(TextLabel3DDef{.text = text, .fontSize = 0.5f});
    };
    label("near", {0, 0, 2});
    label("behind", {0, 0, -3});
    label("far", {1, 1, 10});
    // The view size is passed in and need not match the context: 200 x 100 puts the centre at
    // (100, 50). No frame is needed, since hidden labels are not asked about.
    const std::vector<ScreenLabel> labels = renderer->CollectScreenLabels(*camera, 200, 100);
    ASSERT_EQ(labels.size(), 2u);
    // Far before near lets a caller that draws them in order put the nearer text on top.
    EXPECT_EQ(labels[0].text, "far");
    EXPECT_EQ(labels[1].text, "near");
    EXPECT_FLOAT_EQ(labels[1].position.x, 100);
    EXPECT_FLOAT_EQ(labels[1].position.y, 50);
    const float focal = 1.0f / std::tan(30 * Math::Deg2Rad);
    // At depth 2 a height of 0.5 is 0.5 / 2 * 1.732 * 50 = 21.7 pixels.
    EXPECT_NEAR(labels[1].pixelHeight, 0.5f / 2 * focal * 50, 0.01f);
    // One unit at depth 10 is 0.1 * 1.732 * 50 = 8.7 pixels, which gives (108.7, 58.7), with y
    // growing upwards.
    EXPECT_NEAR(labels[0].position.x, 100 + 0.1f * focal * 50, 0.01f);  // 1 m right at 10 m
    EXPECT_NEAR(labels[0].position.y, 50 + 0.1f * focal * 50, 0.01f);
}

TEST_F(SceneRendererTest, ALabelBehindAWallIsLeftOutWhenAskedAfterTheDraw) {
    auto label = [](const char* text, Vector3 at) {
        GameObject& object = GameObject::Create(text);
        object.GetTransform().SetPosition(at);
        object.AddComponent<TextLabel3D>(TextLabel3DDef{.text = text, .fontSize = 0.5f});
    };
    AddBox({0, 0, 5}, Color::White(), {2, 2, 0.2f});  // a wall across the middle of the view
    label("hidden", {0, 0, 8});
    // Three to the side at depth 8 is about 21 pixels out, and the wall ends at about 11, so this
    // label is as far away as the hidden one but in clear view.
    label("open", {3, 0, 8});
    label("before", {0, 0, 3});
    // The test for hidden labels works on what the last draw left, so the frame must come before
    // the call.
    Frame();
    std::vector<std::string> shown;
    for (const ScreenLabel& l : renderer->CollectScreenLabels(*camera, Width, Height, true))
        shown.push_back(l.text);
    EXPECT_EQ(shown, (std::vector<std::string>{"open", "before"}));
    EXPECT_EQ(renderer->CollectScreenLabels(*camera, Width, Height).size(), 3u)
        << "without the test every label in front of the camera is there";
}

// A body that covers only one end of a name, its middle clear: the name is still left out, as
// half a name over a character in front reads as drawn over it.
TEST_F(SceneRendererTest, ALabelPartlyCoveredByABodyInFrontIsLeftOut) {
    GameObject& object = GameObject::Create("Name");
    object.GetTransform().SetPosition({0, 0, 8});
    object.AddComponent<TextLabel3D>(TextLabel3DDef{.text = "Wilhelmina", .fontSize = 0.5f});
    // A narrow upright body in front, off the label's middle, over its right-hand letters.
    AddBox({0.7f, 0, 4}, Color::White(), {0.25f, 2, 0.25f});
    // The body covers roughly 8 to 12 pixels right of the centre, so a test of the label's middle
    // alone would find it clear.
    Frame();
    // Asking without the test first proves that the label is there, so the empty list at the end
    // can only come from the covering body.
    const std::vector<ScreenLabel> all = renderer->CollectScreenLabels(*camera, Width, Height);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_GT(all[0].distance, 7.9f) << "a label knows how far it is, for fading";
    EXPECT_TRUE(renderer->CollectScreenLabels(*camera, Width, Height, true).empty());
}

}  // namespace
}  // namespace Engine
