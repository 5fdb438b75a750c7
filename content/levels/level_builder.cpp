/*
 * Turns a LevelPlan, a grid of cells with its props, tasks, coins, spawns and exit, into a tree of
 * scene objects and a navigation mesh. BuildLevel is the entry point: it makes one set of shared
 * materials, then runs the Build helpers in turn, each reading the plan and storing references in
 * the BuiltLevel that is returned. Walls and slabs come from rectangles of merged cells, which
 * CellRectBox converts to world boxes. The map is created after the walls and the environment's
 * contents, because its definition is filled from them. The navigation mesh is computed from the
 * plan again, not read back from the scene.
 */
#include "content/levels/level_builder.h"

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <optional>

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/level_flow/coin_point.h"
#include "game/level_flow/level_exit.h"
#include "game/level_flow/props/blinking_lamp.h"
#include "game/level_flow/props/coin.h"
#include "game/level_flow/props/elevator.h"
#include "game/level_flow/props/evil_egg.h"
#include "game/level_flow/props/lamp.h"
#include "game/level_flow/props/pumpkin.h"
#include "game/level_flow/props/task_complete_reaction.h"
#include "game/level_flow/props/tv_show.h"
#include "game/level_flow/props/wall_hand.h"

namespace Shadehold::Content {

using Engine::Bounds;
using Engine::GameObject;
using Engine::Material;
using Engine::Ref;
using Engine::Transform;
using Engine::Vector3;

namespace {

constexpr float SlabThickness = 0.2f;  // ground and roof boxes, metres
// Used both as the screen material's texture and as the TVShow's base texture, so the picture
// shown at the start and the one the component is given stay the same.
constexpr const char* TvOffTexture = "tv_off";
// Loose pieces of props (egg shells) fall on the level but never stop a character.
constexpr int LoosePiecesLayer = Engine::Layers::TransparentFX;

using MaterialPtr = std::shared_ptr<Material>;

MaterialPtr MakeMaterial(std::string name, Engine::Color color, std::string texture = {}) {
    // The braces fill Material by position, so its first three fields have to stay name, colour
    // and texture, in that order.
    return std::make_shared<Material>(Material{std::move(name), color, std::move(texture)});
}

// One set of shared materials per built level.
struct LevelMaterials {
    MaterialPtr outerWall = MakeMaterial("Outer Wall", {0.35f, 0.32f, 0.3f, 1}, "plaster_dark");
    MaterialPtr innerWall = MakeMaterial("Inner Wall", {0.45f, 0.4f, 0.36f, 1}, "wallpaper_old");
    MaterialPtr ground = MakeMaterial("Ground", {0.3f, 0.24f, 0.18f, 1}, "floor_boards");
    MaterialPtr roof = MakeMaterial("Roof", {0.2f, 0.2f, 0.22f, 1}, "ceiling");
    MaterialPtr lamp;
    MaterialPtr lampOff;
    MaterialPtr egg = MakeMaterial("Evil Egg", {0.55f, 0.6f, 0.45f, 1});
    MaterialPtr pumpkin = MakeMaterial("Pumpkin", {0.9f, 0.45f, 0.08f, 1});
    // Alpha is 0, so the eyes start out transparent although the constructor gives them an
    // emission colour.
    MaterialPtr pumpkinEyes = MakeMaterial("Pumpkin Eyes", {1, 0.8f, 0.2f, 0});
    MaterialPtr slime = MakeMaterial("Egg Slime", {0.35f, 0.8f, 0.2f, 0.8f});
    MaterialPtr screen = MakeMaterial("Screen", {0.05f, 0.05f, 0.06f, 1}, TvOffTexture);
    MaterialPtr hand = MakeMaterial("Wall Hand", {0.6f, 0.55f, 0.5f, 1});
    MaterialPtr task = MakeMaterial("Task Point", {0.4f, 0.5f, 0.55f, 1});
    MaterialPtr coin = MakeMaterial("Coin", {1, 0.8f, 0.2f, 1});
    MaterialPtr elevator = MakeMaterial("Elevator", {0.5f, 0.5f, 0.52f, 1}, "brushed_steel");
    // The wall hands' one looping wave; the hands start it at different moments.
    std::shared_ptr<const Engine::AnimatorController> wallHand =
        Engine::AnimatorController::Build(
            {.name = "WallHand",
             .layers = {{.name = "Base",
                         .states = {{.name = "Wave", .length = 2.4f, .loop = true}}}}})
            .controller;

    // The two lamp materials have no default above because their colour comes from the level's
    // lighting. Only the lit one gets an emission; the off one stays a plain dim surface.
    explicit LevelMaterials(const LevelLighting& light)
        : lamp(MakeMaterial("Lamp", light.lampColor)),
          lampOff(MakeMaterial("Lamp Off", Dimmed(light.lampColor))) {
        // What gives off its own light in the dark: a lit lamp, the coins, the pumpkin's fire
        // (seen once its eyes fade in).
        lamp->emission = light.lampColor;
        coin->emission = Engine::Color{0.35f, 0.25f, 0.05f, 1};
        pumpkinEyes->emission = Engine::Color{1, 0.7f, 0.15f, 1};
    }

    // Scales the colour channels to 15% and keeps alpha, so {1, 0.8, 0.6, 1} becomes {0.15, 0.12,
    // 0.09, 1}.
    static Engine::Color Dimmed(Engine::Color color) {
        return {color.r * 0.15f, color.g * 0.15f, color.b * 0.15f, color.a};
    }
};

// The position is relative to the parent. Callers that have a world position, such as a cell
// centre, leave the default here and call SetPosition afterwards.
GameObject& Child(std::string name, GameObject& parent, Vector3 localPosition = Vector3(0)) {
    GameObject& object = GameObject::Create(std::move(name), &parent.GetTransform());
    object.GetTransform().SetLocalPosition(localPosition);
    return object;
}

// `center` moves the mesh away from the object's origin, in local space. The order of `materials`
// matters to components that address one by its index, as the pumpkin does.
Engine::Renderer& AddRenderer(GameObject& object, Engine::MeshKind mesh, Vector3 size,
                              std::vector<MaterialPtr> materials, Vector3 center = Vector3(0)) {
    return object.AddComponent<Engine::Renderer>(
        Engine::RendererDef{.mesh = mesh,
                            .localBounds = {.center = center, .size = size},
                            .materials = std::move(materials)});
}

// A solid level box (wall): placed at the box centre with a matching collider and renderer.
GameObject& SolidBox(std::string name, GameObject& parent, const Bounds& box,
                     const MaterialPtr& material) {
    GameObject& object = GameObject::Create(std::move(name), &parent.GetTransform());
    object.SetLayer(Engine::Layers::Default);
    // The box is in world coordinates, so the world position is set rather than the local one.
    // With the object at the box centre, the collider and the renderer need only a size.
    object.GetTransform().SetPosition(box.center);
    object.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{.size = box.size});
    AddRenderer(object, Engine::MeshKind::Box, box.size, {material});
    return object;
}

// A slab made of several boxes (ground, roof) on one object at the world origin.
GameObject& Slab(std::string name, GameObject& parent, const std::vector<Bounds>& boxes,
                 const MaterialPtr& material) {
    GameObject& object = GameObject::Create(std::move(name), &parent.GetTransform());
    object.SetLayer(Engine::Layers::Default);
    // A plan without matching cells still gets the named object, just with no collider or
    // renderer. The return also protects front() below, which must not be called on an empty
    // vector.
    if (boxes.empty()) return object;
    // Starts from the first box, not from a default one, so that the bounds don't stretch to take
    // in the world origin.
    Bounds all = boxes.front();
    for (const Bounds& box : boxes) {
        // World box centres are used as local collider centres here. That holds only while this
        // object and its parents have no offset, rotation or scale of their own.
        object.AddComponent<Engine::BoxCollider>(
            Engine::BoxColliderDef{.size = box.size, .center = box.center});
        all.Encapsulate(box);
    }
    // There is one collider for each box but a single drawn box around them all. In an L-shaped
    // level the drawn slab therefore also spans the empty corner, where there is no collider.
    AddRenderer(object, Engine::MeshKind::Box, all.size, {material}, all.center);
    return object;
}

// World direction from a cell to its first wall neighbour, looking north, east, south, west.
std::optional<Vector3> WallDirection(const LevelPlan& plan, GridCell cell) {
    // Rows are numbered from the north, so row - 1 goes with Forward; CellRectBox agrees by giving
    // row 0 the highest z. The order of the entries decides ties: a cell with walls to the north
    // and the east yields north.
    const struct {
        GridCell offset;
        Vector3 direction;
    } sides[] = {{{0, -1}, Engine::Math::Forward},
                 {{1, 0}, Engine::Math::Right},
                 {{0, 1}, Engine::Math::Back},
                 {{-1, 0}, Engine::Math::Left}};
    for (const auto& side : sides) {
        if (plan.IsWall({cell.column + side.offset.column, cell.row + side.offset.row}))
            return side.direction;
    }
    // Callers handle the missing wall differently: a wall-mounted prop hangs at the cell centre,
    // while the exit falls back to Forward.
    return std::nullopt;
}

// Boxes over the cells that are inside the level (`floorOnly`: and not walls).
std::vector<Bounds> SlabBoxes(const LevelPlan& plan, float bottom, float top,
                              bool floorOnly = false) {
    // One flag per cell, in the same order as plan.cells, which is the layout MergeCells is given
    // together with the column and row counts.
    std::vector<bool> inside(plan.cells.size());
    for (size_t i = 0; i < plan.cells.size(); ++i) {
        // Without `floorOnly` the wall cells count too, so the ground runs on under the walls and
        // the roof covers their tops. Void cells are left out in both cases.
        inside[i] = floorOnly ? plan.cells[i] == CellKind::Floor : plan.cells[i] != CellKind::Void;
    }
    std::vector<Bounds> boxes;
    for (const CellRect& rect : MergeCells(inside, plan.columns, plan.rows))
        boxes.push_back(CellRectBox(plan, rect, bottom, top));
    return boxes;
}

// Walls fill the height from 0 to wallHeight. Each merged rectangle becomes one object, and the
// references are stored in merge order, so the number in a wall's name is also its index in its
// list.
void BuildWalls(const LevelPlan& plan, const LevelMaterials& looks, GameObject& environment,
                BuiltLevel& out) {
    GameObject& outer = Child("OuterWalls", environment);
    int index = 0;
    for (const CellRect& rect : MergeCells(plan, CellKind::OuterWall)) {
        out.outerWalls.emplace_back(SolidBox(fmt::format("OuterWall {}", index++), outer,
                                             CellRectBox(plan, rect, 0, plan.wallHeight),
                                             looks.outerWall));
    }
    GameObject& inner = Child("InnerWalls", environment);
    index = 0;
    for (const CellRect& rect : MergeCells(plan, CellKind::InnerWall)) {
        out.innerWalls.emplace_back(SolidBox(fmt::format("InnerWall {}", index++), inner,
                                             CellRectBox(plan, rect, 0, plan.wallHeight),
                                             looks.innerWall));
    }
    // Both slabs lie outside the room's height: the ground spans -0.2 to 0, and with walls of 3 m
    // the roof spans 3 to 3.2. The walls fit exactly between them, and the floor surface is at y =
    // 0.
    out.ground = Slab("Ground", environment, SlabBoxes(plan, -SlabThickness, 0), looks.ground);
    out.roof = Slab("Roof", environment,
                    SlabBoxes(plan, plan.wallHeight, plan.wallHeight + SlabThickness), looks.roof);
}

// The switch has no default, so compilers that check enum switches can point out a newly added
// kind. The last return only serves values outside the listed ones. A new kind also needs a case
// in BuildProps.
const char* PropName(PropKind kind) {
    switch (kind) {
        case PropKind::Lamp:
            return "Lamp";
        case PropKind::BlinkingLamp:
            return "BlinkingLamp";
        case PropKind::Egg:
            return "EvilEgg";
        case PropKind::Pumpkin:
            return "Pumpkin";
        case PropKind::Screen:
            return "Screen";
        case PropKind::WallHand:
            return "WallHand";
    }
    return "Prop";
}

// The light hangs 0.25 m below the lamp's centre. The lamp sphere is 0.35 m across, a radius of
// 0.175, so the light sits 0.075 m beneath its surface rather than inside the mesh.
Engine::Light& AddLight(GameObject& lamp, const LevelLighting& lighting) {
    return Child("Light", lamp, {0, -0.25f, 0})
        .AddComponent<Engine::Light>(Engine::LightDef{.color = lighting.lampColor,
                                                      .intensity = lighting.lampIntensity,
                                                      .range = lighting.lampRange});
}

// Reactions the level's task completions start in this prop (when its kind is set so).
void ReactToTasks(GameObject& object, bool react, std::function<void()> reaction) {
    // When `react` is false the reaction is dropped and the object gets no component at all.
    if (react) object.AddComponent<Props::TaskCompleteReaction>(std::vector{std::move(reaction)});
}

// Four shell quarters around the egg's centre, kinematic until it bursts; the slime below.
void BuildEgg(GameObject& object, const LevelMaterials& looks, const LevelPropSettings& settings) {
    using Engine::MeshKind;
    std::vector<Engine::Rigidbody*> parts;
    const Vector3 offsets[] = {{-0.12f, 0.15f, -0.12f},
                               {0.12f, 0.15f, -0.12f},
                               {-0.12f, -0.15f, 0.12f},
                               {0.12f, -0.15f, 0.12f}};
    int index = 0;
    for (Vector3 offset : offsets) {
        // The shells must be on LoosePiecesLayer, because BuildProps switches off collisions with
        // characters for that layer as a whole.
        GameObject& shell = Child(fmt::format("Shell {}", index++), object, offset);
        shell.SetLayer(LoosePiecesLayer);
        AddRenderer(shell, MeshKind::Sphere, {0.28f, 0.38f, 0.28f}, {looks.egg});
        // The collider is smaller than the drawn shell on purpose of spacing: neighbours are 0.24
        // m apart in x, so cubes of 0.22 m leave a gap of 0.02 m, while the drawn spheres overlap
        // and look like one egg.
        shell.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{.size = Vector3(0.22f)});
        parts.push_back(&shell.AddComponent<Engine::Rigidbody>(
            Engine::RigidbodyDef{.mass = 0.3f, .isKinematic = true}));
    }
    // BuildProps puts the egg's centre 0.35 m above the cell centre. That leaves this point 0.05 m
    // and the slime 0.02 m above it, both lower than the centres of the shells.
    GameObject& point = Child("ExplosionPoint", object, {0, -0.3f, 0});
    GameObject& slime = Child("Slime", object, {0, -0.33f, 0});
    AddRenderer(slime, MeshKind::Plane, {1.2f, 0.02f, 1.2f}, {looks.slime});
    // Hidden from the start; the egg component receives the pointer below.
    slime.SetActive(false);
    // Added after its children because the definition takes pointers to them. `parts` is moved
    // from here and must not be used afterwards.
    auto& egg = object.AddComponent<Props::EvilEgg>(
        Props::EvilEggDef{.health = settings.eggHealth,
                          .damage = settings.eggDamage,
                          .explosionPoint = &point.GetTransform(),
                          .slime = &slime,
                          .explosionForce = settings.eggForce,
                          .parts = std::move(parts)});
    // The reaction keeps a Ref and resolves it when it runs, so a null result makes it do nothing
    // instead of using a stale address. The pumpkin and screen reactions follow the same pattern.
    Ref<Props::EvilEgg> target(egg);
    ReactToTasks(object, settings.eggOnTaskComplete, [target] {
        if (Props::EvilEgg* e = target.Get()) e->TakeDamage();
    });
}

void BuildProps(const LevelPlan& plan, const LevelMaterials& looks, GameObject& environment,
                BuiltLevel& out) {
    using Engine::MeshKind;
    const LevelPropSettings& settings = plan.propSettings;
    GameObject& others = Child("Other", environment);
    int index = 0;
    for (const LevelProp& prop : plan.props) {
        // One counter serves all kinds, so names run like "Lamp 0", "EvilEgg 1", "Lamp 2", and the
        // number is the prop's index in the plan.
        GameObject& object = Child(fmt::format("{} {}", PropName(prop.kind), index++), others);
        Transform& transform = object.GetTransform();
        const Vector3 center = plan.CellCenter(prop.cell);
        // Wall-mounted props sit on the face of their wall, facing into the room.
        const auto onWall = [&](float height, float thickness) {
            // Half a cell leads from the centre to the wall face, and half the thickness is taken
            // off so that the back of the prop touches it. With a cell of 2 m and a thickness of
            // 0.1 m the centre moves 1 - 0.05 = 0.95 m. Without a wall beside the cell, the prop
            // stays at the centre and is not rotated.
            const auto toWall = WallDirection(plan, prop.cell);
            if (!toWall) {
                transform.SetPosition(center + Vector3(0, height, 0));
                return;
            }
            transform.SetPosition(center + *toWall * (plan.cellSize * 0.5f - thickness * 0.5f) +
                                  Vector3(0, height, 0));
            transform.SetRotation(Engine::Math::LookRotation(-*toWall));
        };
        switch (prop.kind) {
            case PropKind::Lamp: {
                // The sphere's top is 0.175 m above its centre, which leaves 0.125 m between the
                // lamp and the underside of the roof.
                transform.SetPosition(center + Vector3(0, plan.wallHeight - 0.3f, 0));
                AddRenderer(object, MeshKind::Sphere, Vector3(0.35f), {looks.lamp});
                object.AddComponent<Props::Lamp>(
                    Props::LampDef{.lightColor = plan.lighting.lampColor,
                                   .light = &AddLight(object, plan.lighting)});
                break;
            }
            case PropKind::BlinkingLamp: {
                transform.SetPosition(center + Vector3(0, plan.wallHeight - 0.3f, 0));
                // Starts with the same material that is passed as onMaterial below, so the lamp
                // looks lit when it is created.
                auto& renderer =
                    AddRenderer(object, MeshKind::Sphere, Vector3(0.35f), {looks.lamp});
                object.AddComponent<Effects::BlinkingLamp>(
                    Effects::BlinkingLampDef{.lampRenderer = &renderer,
                                             .blinkInterval = {.Min = settings.blinkIntervalMin,
                                                               .Max = settings.blinkIntervalMax},
                                             .onMaterial = looks.lamp,
                                             .offMaterial = looks.lampOff,
                                             .light = &AddLight(object, plan.lighting)});
                break;
            }
            case PropKind::Egg:
                transform.SetPosition(center + Vector3(0, 0.35f, 0));
                BuildEgg(object, looks, settings);
                break;
            case PropKind::Pumpkin: {
                // Half the pumpkin's height is 0.275 m, so this rests it 5 mm above the cell
                // centre's height.
                transform.SetPosition(center + Vector3(0, 0.28f, 0));
                auto& renderer = AddRenderer(object, MeshKind::Sphere, {0.7f, 0.55f, 0.7f},
                                             {looks.pumpkin, looks.pumpkinEyes});
                // Index 1 is pumpkinEyes, the second entry in the renderer's list above. Swapping
                // that list would point the component at the body's material.
                auto& pumpkin = object.AddComponent<Props::Pumpkin>(
                    Props::PumpkinDef{.renderer = &renderer, .materialIndex = 1});
                Ref<Props::Pumpkin> target(pumpkin);
                ReactToTasks(object, settings.pumpkinOnTaskComplete, [target] {
                    if (Props::Pumpkin* p = target.Get()) p->FireEyes();
                });
                break;
            }
            case PropKind::Screen: {
                // The thickness has to equal the z size of the box below. With another value the
                // screen would sink into the wall or stand off from it; the same goes for the wall
                // hand.
                onWall(1.4f, 0.1f);
                auto& renderer =
                    AddRenderer(object, MeshKind::Box, {1.0f, 0.6f, 0.1f}, {looks.screen});
                auto& tv = object.AddComponent<Props::TVShow>(
                    Props::TVShowDef{.renderer = &renderer,
                                     .baseTexture = TvOffTexture,
                                     .frames = settings.screenFrames,
                                     .frameRate = settings.screenFrameRate});
                Ref<Props::TVShow> target(tv);
                // Switched on once, by the first task done; it then plays on.
                ReactToTasks(object, settings.screenOnTaskComplete, [target] {
                    if (Props::TVShow* t = target.Get(); t && !t->IsOn()) t->TurnOn();
                });
                break;
            }
            case PropKind::WallHand:
                onWall(1.2f, 0.1f);
                AddRenderer(object, MeshKind::Box, {0.3f, 0.5f, 0.1f}, {looks.hand});
                object.AddComponent<Engine::Animator>(
                    Engine::AnimatorDef{.controller = looks.wallHand});
                object.AddComponent<Props::WallHand>(
                    Props::WallHandDef{.delayRange = {.Min = settings.wallHandDelayMin,
                                                      .Max = settings.wallHandDelayMax}});
                break;
        }
        // Appended once for each prop in the plan's order, so an index into out.props matches the
        // one into plan.props.
        out.props.push_back({prop.kind, object});
    }
    // The setting belongs to the pair of layers, not to single colliders, so once per level is
    // enough for all shells. It is applied even when the plan has no egg.
    Engine::Physics::IgnoreLayerCollision(LoosePiecesLayer, Engine::Layers::Survivor);
    Engine::Physics::IgnoreLayerCollision(LoosePiecesLayer, Engine::Layers::Hunter);
}

void BuildTasksAndCoins(const LevelPlan& plan, const LevelMaterials& looks, GameObject& environment,
                        BuiltLevel& out) {
    // out.tasks keeps the plan's order, so the number in a task's name, its index here and its
    // index in the plan agree.
    for (size_t i = 0; i < plan.tasks.size(); ++i) {
        const LevelTask& task = plan.tasks[i];
        GameObject& object = Child(fmt::format("Task {}", i), environment);
        object.GetTransform().SetPosition(plan.CellCenter(task.cell));
        out.tasks.emplace_back(&object.AddComponent<LevelTasks::TaskPoint>(
            LevelTasks::TaskPointDef{.name = task.name, .completeDuration = task.duration}));
        // A trigger, so the player's facing ray can find it without it blocking the way. It
        // reaches well above the player's eye (its look ray runs level from there, higher while
        // the head bobs), so looking at the task finds it.
        object.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{
            .size = {0.8f, 2.6f, 0.8f}, .center = {0, 1.3f, 0}, .isTrigger = true});
        // The centre at y = 0.5 stands the 1 m high box on the object's origin, while the trigger
        // above it reaches from 0 to 2.6 m.
        AddRenderer(object, Engine::MeshKind::Box, {0.6f, 1.0f, 0.6f}, {looks.task}, {0, 0.5f, 0});
        // Neither this child nor KeyPoint is passed to the TaskPoint or stored in `out`. Their
        // names are the only handle left on them here, so keep the names as they are.
        Child("PointerPoint", object, {0, 1.6f, 0});
        Child("KeyPoint", object, {0, 1.1f, 0});
    }
    int index = 0;
    for (GridCell cell : plan.coins) {
        GameObject& object = Child(fmt::format("Coin {}", index++), environment);
        object.GetTransform().SetPosition(plan.CellCenter(cell) + Vector3(0, 0.6f, 0));
        // CoinPoint and the Coin component below are given the same count from the plan's
        // settings; change both together.
        object.AddComponent<Props::CoinPoint>(plan.propSettings.coinCount);
        // With the object 0.6 m above the cell centre, a radius of 0.5 m makes the trigger span
        // heights from 0.1 to 1.1 m.
        object.AddComponent<Engine::SphereCollider>(
            Engine::SphereColliderDef{.radius = 0.5f, .isTrigger = true});
        // The picture is a child of its own, so turning or hiding it need not touch the object
        // that carries the trigger. Its 0.08 m depth flattens the sphere into a disc.
        GameObject& visual = Child("Visual", object);
        AddRenderer(visual, Engine::MeshKind::Sphere, {0.5f, 0.5f, 0.08f}, {looks.coin});
        object.AddComponent<Props::Coin>(
            Props::CoinDef{.coinsCount = plan.propSettings.coinCount,
                           .visual = &visual,
                           .rotationDuration = plan.propSettings.coinTurnSeconds});
        out.coins.emplace_back(object);
    }
}

void BuildExit(const LevelPlan& plan, const LevelMaterials& looks, GameObject& root,
               BuiltLevel& out) {
    const float cs = plan.cellSize;
    // The loader guarantees a wall beside the exit; the elevator stands in it.
    const Vector3 toWall = WallDirection(plan, plan.exit).value_or(Engine::Math::Forward);
    GameObject& exit = Child("Exit", root);
    exit.SetLayer(Engine::Layers::IgnoreRaycast);
    // Turns the exit so that its local +z points at the wall. All the offsets below are in this
    // rotated space, so they hold whichever side the wall is on.
    exit.GetTransform().SetPositionAndRotation(plan.CellCenter(plan.exit),
                                               Engine::Math::LookRotation(toWall));
    // At 90% of the cell, the trigger keeps clear of the wall and of neighbouring cells: with a
    // cell of 2 m it is 1.8 m wide, leaving 0.1 m on each side.
    exit.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{
        .size = {cs * 0.9f, 2.2f, cs * 0.9f}, .center = {0, 1.1f, 0}, .isTrigger = true});
    out.exit = exit;
    out.exitPointerPoint = Child("PointerPoint", exit, {0, 2.2f, 0});

    // Elevator space: origin on the wall face, +Z into the cabin.
    GameObject& elevator = Child("Elevator", exit, {0, 0, cs * 0.5f});
    ElevatorAnchors& a = out.elevator;
    a.elevator = elevator;
    // A leaf sits at the origin of a slot at its closed place, and opens along its local x.
    const auto leaf = [&](const char* name, float x, float z) {
        // The slot holds the closed place, so the leaf's own local position is zero when shut and
        // a move along x is measured from there. The height of 1.1 m is half the leaf's, which
        // brings its lower edge to the floor.
        GameObject& slot = Child(fmt::format("{}Slot", name), elevator, {x, 1.1f, z});
        GameObject& door = Child(name, slot);
        AddRenderer(door, Engine::MeshKind::Box, {0.6f, 2.2f, 0.05f}, {looks.elevator});
        return Ref<GameObject>(door);
    };
    // Leaves 0.6 m wide, centred at -0.3 and 0.3, meet at x = 0 and close the span from -0.6 to
    // 0.6; a move of 0.6 m clears it fully. The front pair takes z from -0.005 to 0.045 and the
    // cap pair from 0.095 to 0.145, so the two pairs slide without touching.
    a.frontDoorL = leaf("FrontDoorL", -0.3f, 0.02f);
    a.frontDoorR = leaf("FrontDoorR", 0.3f, 0.02f);
    a.capDoorL = leaf("CapDoorL", -0.3f, 0.12f);
    a.capDoorR = leaf("CapDoorR", 0.3f, 0.12f);
    a.keyPlace = Child("KeyPlace", elevator, {0.85f, 1.2f, -0.02f});
    AddRenderer(*a.keyPlace, Engine::MeshKind::Box, {0.15f, 0.25f, 0.04f}, {looks.elevator});
    // In front of the key place on the room side, 0.28 m back along -z.
    a.keyPoint = Child("KeyPoint", elevator, {0.85f, 1.2f, -0.3f});
    // Half a cell past the wall face, in the middle of the wall cell, and turned by 180 degrees to
    // look back into the room. The outer point, half a cell the other way, falls on the centre of
    // the exit cell.
    a.survInnerPoint = Child("SurvInnerPoint", elevator, {0, 0, cs * 0.5f});
    a.survInnerPoint->GetTransform().SetLocalEulerAngles({0, 180, 0});
    a.survivorOuterPoint = Child("SurvivorOuterPoint", elevator, {0, 0, -cs * 0.5f});
    // With a cell of 2 m this is 2.8 m from the wall face, which is 1.8 m beyond the exit cell's
    // centre into the room.
    a.cameraPoint = Child("CameraPoint", elevator, {0, 1.6f, -cs * 1.4f});
    GameObject& sign = Child("ExitSign", elevator, {0, 2.45f, -0.03f});
    sign.GetTransform().SetLocalEulerAngles({0, 180, 0});
    sign.AddComponent<Engine::SpriteRenderer>(Engine::SpriteRendererDef{
        .sprite = "exit_sign", .color = {0.2f, 1, 0.3f, 1}, .size = {0.8f, 0.3f}});

    // The escape: the doors open outwards (the left leaves to -x, the right ones to +x), the
    // key is pushed into the lock along +z (into the cabin).
    auto& lift = elevator.AddComponent<Props::Elevator>(
        Props::ElevatorDef{.frontDoorL = &a.frontDoorL->GetTransform(),
                           .frontDoorR = &a.frontDoorR->GetTransform(),
                           .capDoorL = &a.capDoorL->GetTransform(),
                           .capDoorR = &a.capDoorR->GetTransform(),
                           .keyPlace = &a.keyPlace->GetTransform(),
                           .keyPoint = &a.keyPoint->GetTransform(),
                           .survInnerPoint = &a.survInnerPoint->GetTransform(),
                           .survivorOuterPoint = &a.survivorOuterPoint->GetTransform(),
                           .cameraPoint = &a.cameraPoint->GetTransform(),
                           .doorMoveDistance = -0.6f,
                           .keyDeepValue = 0.02f});
    // Comes last because it needs the finished elevator component, which in turn takes the
    // transforms of the anchors made above.
    exit.AddComponent<LevelOrganization::LevelExit>(LevelOrganization::LevelExitDef{
        .pointerPoint = &out.exitPointerPoint->GetTransform(), .elevator = &lift});
}

}  // namespace

Bounds CellRectBox(const LevelPlan& plan, const CellRect& rect, float bottom, float top) {
    const float cs = plan.cellSize;
    // Rows count down from the north while z grows towards it, so z is mirrored with plan.rows.
    // With 10 rows and a cell of 2 m, a rectangle at row 0 that is one row high gets z from 18 to
    // 20, and one at row 9 gets 0 to 2. Columns are not mirrored: column 3 with a width of 2 gives
    // x from 6 to 10.
    const Vector3 min{float(rect.column) * cs, bottom,
                      float(plan.rows - rect.row - rect.rows) * cs};
    const Vector3 max{float(rect.column + rect.columns) * cs, top,
                      float(plan.rows - rect.row) * cs};
    return Bounds::FromMinMax(min, max);
}

Engine::NavMeshSource NavMeshSourceOf(const LevelPlan& plan) {
    Engine::NavMeshSource source;
    // Only the floor cells are walkable: the mesh build rasterises box surfaces, so a floor
    // slab under a wall box would stay walkable inside the wall's hollow.
    source.walkableBoxes = SlabBoxes(plan, -SlabThickness, 0, /*floorOnly=*/true);
    // Walls use the same rectangles and heights as the scene's wall objects, so the mesh and the
    // colliders agree. Void cells end up in neither list.
    for (CellKind kind : {CellKind::OuterWall, CellKind::InnerWall}) {
        for (const CellRect& rect : MergeCells(plan, kind))
            source.obstacleBoxes.push_back(CellRectBox(plan, rect, 0, plan.wallHeight));
    }
    return source;
}

Engine::NavMeshBuildSettings LevelNavMeshSettings(const LevelPlan& plan) {
    Engine::NavMeshBuildSettings settings;
    // Caps the agent at the height of the walls: walls of 3 m give 2.0, walls of 1.8 m give 1.8.
    settings.agentHeight = std::min(2.0f, plan.wallHeight);
    return settings;
}

BuiltLevel BuildLevel(const LevelPlan& plan, Transform* parent) {
    BuiltLevel out;
    out.lighting = plan.lighting;
    // This set goes away when the function returns; the materials live on through the shared
    // pointers handed to the renderers and props.
    const LevelMaterials looks(plan.lighting);

    GameObject& root = GameObject::Create(fmt::format("Level {}", plan.id), parent);
    out.root = root;
    GameObject& environment = Child("Environment", root);
    out.environment = environment;
    BuildWalls(plan, looks, environment, out);
    BuildProps(plan, looks, environment, out);
    BuildTasksAndCoins(plan, looks, environment, out);

    // Spawn points, exit and characters hang from the root and not from Environment, which keeps
    // them out of the tree the map is given as its environment.
    GameObject& spawns = Child("SurvivorSpawnPoints", root);
    for (size_t i = 0; i < plan.survivorSpawns.size(); ++i) {
        GameObject& point = Child(fmt::format("SurvivorSpawn {}", i), spawns);
        point.GetTransform().SetPosition(plan.CellCenter(plan.survivorSpawns[i]));
        out.survivorSpawnPoints.emplace_back(point);
    }
    GameObject& hunter = Child("HunterSpawnPoint", root);
    hunter.GetTransform().SetPosition(plan.CellCenter(plan.hunterSpawn));
    out.hunterSpawnPoint = hunter;
    BuildExit(plan, looks, root, out);
    out.charactersParent = Child("Characters", root);

    // The outer walls are one cell thick.
    GameObject& mapObject = Child("Map", root);
    auto& map = mapObject.AddComponent<LevelOrganization::Map>(
        LevelOrganization::MapDef{.outerWallsWidth = plan.cellSize,
                                  .outerWalls = out.outerWalls,
                                  .innerWalls = out.innerWalls,
                                  .environmentParent = environment});
    out.map = map;
    // Both calls act on what exists at this moment, so anything meant to be part of the
    // environment has to be created before them.
    map.BuildBounds();
    map.FitEnvironment();

    auto& navMesh = Engine::Runtime::Current().GetService<Engine::NavMesh>();
    // The input is computed from the plan alone, so changes the map makes to environment objects
    // have no effect on the mesh.
    out.navMesh = navMesh.Build(NavMeshSourceOf(plan), LevelNavMeshSettings(plan));
    if (!out.navMesh) {
        Engine::Log::Error("level {}: navigation mesh build failed: {}", plan.file,
                           out.navMesh.error);
    }
    return out;
}

}  // namespace Shadehold::Content
