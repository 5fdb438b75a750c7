// One level of the demo: a track along +z with the ball at its start and the finish line at
// FinishZ; the second level is the same track, narrower and darker.

#include <memory>
#include <string>

#include "content/game/ui_layout_internal.h"
#include "content/template_demo/finish_line.h"
#include "content/template_demo/template_demo_assets.h"
#include "content/template_demo/template_demo_builders_internal.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "game/framework_template/camera_follow.h"
#include "game/framework_template/level_controller.h"
#include "game/framework_template/move_by_physics_joystic_controller.h"
#include "game/framework_template/progress_bar.h"

namespace Shadehold::Content::TemplateDemo {
namespace {

namespace L = Shadehold::Content::Layout;
using Engine::GameObject;
using Engine::Vector3;

// Makes a visible object only: the size goes into the renderer's bounds, centred on the object's
// position, and a caller that needs a collider adds its own. The material is new for each call, so
// recolouring one object leaves the others as they are.
GameObject& Solid(const std::string& name, GameObject& parent, Vector3 at, Vector3 size,
                  Engine::Color color, Engine::MeshKind mesh = Engine::MeshKind::Box) {
    GameObject& object = GameObject::Create(name, &parent.GetTransform());
    object.GetTransform().SetPosition(at);
    object.AddComponent<Engine::Renderer>(Engine::RendererDef{
        .mesh = mesh,
        .localBounds = {.center = {0, 0, 0}, .size = size},
        .materials = {
            std::make_shared<Engine::Material>(Engine::Material{.name = name, .color = color})}});
    return object;
}

// The joystick at the lower left and the distance bar along the top.
void BuildLevelCanvas(GameObject& root, GameObject& ball, GameObject& finish) {
    GameObject& canvasObject =
        GameObject::CreateWith<Engine::UI::RectTransform>("Level canvas", &root.GetTransform());
    canvasObject.AddComponent<Engine::UI::Canvas>().SetSortingOrder(1);
    Engine::Transform* canvas = &canvasObject.GetTransform();

    // Of the three nested images just the area is made as a touch image, and the Joystick
    // component sits on it. The knob is 120 wide in a ring of 300, which leaves 90 on each side.
    Engine::UI::Image& area = L::MakeTouchImage(
        "Joystick", canvas, L::Pin({0, 0}, {60, 60}, {420, 420}), Engine::Color{1, 1, 1, 0.05f});
    Engine::UI::Image& ring = L::MakeOverlayImage("Ring", &area.GetTransform(),
                                                  L::Place{.size = {300, 300}}, {1, 1, 1, 0.25f});
    Engine::UI::Image& knob = L::MakeOverlayImage("Knob", &ring.GetTransform(),
                                                  L::Place{.size = {120, 120}}, {1, 1, 1, 0.6f});
    auto& joystick = area.GetGameObject().AddComponent<Engine::UI::Joystick>();
    joystick.SetBackground(ring.Rect());
    joystick.SetHandle(knob.Rect());

    L::MakeOverlayImage("Progress frame", canvas, L::Pin({0.5f, 1}, {0, -80}, {800, 40}),
                        {0, 0, 0, 0.5f});
    // The fill has the same rectangle as the frame, so a full bar covers it exactly. It starts
    // empty, and ProgressBar gets it together with the ball and the finish.
    Engine::UI::Image& fill = L::MakeOverlayImage(
        "Progress fill", canvas, L::Pin({0.5f, 1}, {0, -80}, {800, 40}), {0.3f, 0.8f, 0.3f, 1});
    fill.SetType(Engine::UI::ImageType::Filled);
    fill.SetFillAmount(0);
    canvasObject.AddComponent<Brightkit::ProgressBar>(
        Brightkit::ProgressBarDef{.fillImage = &fill,
                                  .playerTransform = &ball,
                                  .finishTransform = &finish,
                                  .fillSpeed = 0.2f});

    // The rigidbody is looked up here, so the ball must already have one; BuildDemoLevel adds it
    // before it calls this method.
    ball.AddComponent<Brightkit::MoveByPhysicsJoysticController>(
        Brightkit::MoveByPhysicsJoysticControllerDef{
            .mover = {.speed = 6,
                      .isRotation = false,
                      .joystick = &joystick,
                      .rigidbody = ball.GetComponent<Engine::Rigidbody>()}});
}

}  // namespace

// Builds under root in order of need: the finish line and the camera take the ball, and the canvas
// comes last since it needs the ball's rigidbody and the finish. The index must be valid for
// assets.levels; any index but 0 gets the narrow, dark track.
void BuildDemoLevel(GameObject& root, TemplateDemoAssets& assets, int index) {
    const float width = index == 0 ? 8.0f : 4.0f;
    const Engine::Color ground =
        index == 0 ? Engine::Color{0.45f, 0.6f, 0.45f, 1} : Engine::Color{0.35f, 0.35f, 0.45f, 1};
    // The def takes the address of the level's entry, so that entry must stay in place as long as
    // the controller uses it.
    root.AddComponent<Brightkit::LevelController>(
        Brightkit::LevelControllerDef{.startGameEvent = &assets.startGame,
                                      .gameIsFinishedEvent = &assets.gameIsFinished,
                                      .levelData = &assets.levels[size_t(index)]});

    // Centred at FinishZ / 2 and 10 longer than FinishZ, the track runs from z -5 to FinishZ + 5.
    // Its centre at y -0.5 and height of 1 put the top at y 0.
    const Vector3 trackSize{width, 1, FinishZ + 10};
    GameObject& track = Solid("Track", root, {0, -0.5f, FinishZ / 2}, trackSize, ground);
    track.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{.size = trackSize});

    // A radius of 0.5 at y 0.5 makes the ball just touch the top of the track.
    GameObject& ball = Solid("Ball", root, {0, 0.5f, 0}, Vector3(1), {0.9f, 0.5f, 0.2f, 1},
                             Engine::MeshKind::Sphere);
    ball.AddComponent<Engine::SphereCollider>(Engine::SphereColliderDef{.radius = 0.5f});
    ball.AddComponent<Engine::Rigidbody>(Engine::RigidbodyDef{.mass = 1});

    GameObject& finish = Solid("Finish", root, {0, 1, FinishZ}, {width, 2, 0.2f}, {1, 1, 1, 1});
    // The trigger is taller and deeper than the visible bar, 4 by 1 against 2 by 0.2, so the ball
    // meets it before the bar.
    finish.AddComponent<Engine::BoxCollider>(
        Engine::BoxColliderDef{.size = {width, 4, 1}, .isTrigger = true});
    finish.AddComponent<FinishLine>(assets.gameIsFinished, ball);

    GameObject& camera = GameObject::Create("Camera", &root.GetTransform());
    camera.GetTransform().SetPosition({0, 6, -8});
    // Needs the position set before it, as the direction is taken from there: 10 forward and 6
    // down, about 31 degrees below level.
    camera.GetTransform().LookAt({0, 0, 2});
    camera.AddComponent<Engine::Camera>(Engine::CameraDef{.main = true});
    camera.AddComponent<Brightkit::CameraFollow>(
        Brightkit::CameraFollowDef{.followObject = &ball, .followSpeed = 0.15f});

    BuildLevelCanvas(root, ball, finish);
}

}  // namespace Shadehold::Content::TemplateDemo
