/*
 * Assembles the object tree of a survivor, as a bot or as the player's first-person body. A shared
 * step builds the model, ragdoll limbs, label, effects and sounds, and collects them in two
 * definitions, one for the visual and one for the ragdoll. For the player, a second step adds
 * hands and hand-held props and redirects the visual definition to them, so it has to run before
 * the visual component is created. The builders then add the root components: visual and ragdoll
 * come before the body that points to them, and so does the brain or control.
 */
#include <memory>
#include <vector>

#include "content/characters/character_parts_internal.h"
#include "content/characters/character_templates.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/effects/particle_system.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/light.h"
#include "engine/render/text_label_3d.h"
#include "game/characters/ragdoll_controller.h"
#include "game/characters/survivor/player_survivor.h"
#include "game/characters/survivor/survivor.h"
#include "game/characters/survivor/survivor_ai.h"
#include "game/characters/survivor/survivor_animator_events_mediator.h"
#include "game/characters/survivor/survivor_visual.h"
#include "game/level_flow/props/flashlight.h"
#include "game/level_flow/props/footprint_trail.h"
#include "game/level_flow/props/gas_spray.h"
#include "game/services/audio_occlusion.h"

namespace Shadehold::Content {

using namespace CharacterParts;
using Characters::Survivor::SurvivorVisualDef;
using Engine::GameObject;
using Engine::MeshKind;
using Engine::Vector3;

namespace {

constexpr float BodyRadius = 0.35f;
constexpr float BodyHeight = 1.8f;
// Height of the player's camera point and of the victory camera. It stays below the 1.8 m top of
// the capsule, so the view remains inside the collision shape.
constexpr float EyeHeight = 1.6f;

// A limb: drawn, and a kinematic body with a collider that the ragdoll switches on at death.
Engine::Renderer& Limb(std::string name, GameObject& model, MeshKind mesh, Vector3 position,
                       Vector3 size, MaterialPtr material, Base::RagdollControllerDef& ragdoll) {
    Engine::Renderer& renderer = Part(std::move(name), model, mesh, position, size, material);
    GameObject& limb = renderer.GetGameObject();
    // The collider is cut to the drawn size: the head's 0.26 gives a sphere of radius 0.13, a
    // leg's 0.15 by 0.9 gives a capsule of radius 0.075 and height 0.9. A mesh kind other than
    // sphere or capsule falls through to a box, which is right for the torso but would fit another
    // shape loosely.
    if (mesh == MeshKind::Sphere) {
        ragdoll.colliders.push_back(&limb.AddComponent<Engine::SphereCollider>(
            Engine::SphereColliderDef{.radius = size.x / 2}));
    } else if (mesh == MeshKind::Capsule) {
        ragdoll.colliders.push_back(&limb.AddComponent<Engine::CapsuleCollider>(
            Engine::CapsuleColliderDef{.radius = size.x / 2, .height = size.y}));
    } else {
        ragdoll.colliders.push_back(
            &limb.AddComponent<Engine::BoxCollider>(Engine::BoxColliderDef{.size = size}));
    }
    // Kinematic bodies ignore forces, so a living survivor's limbs follow the model instead of
    // falling. The body is appended right after its collider, which keeps both lists in the same
    // limb order.
    ragdoll.rigidbodies.push_back(&limb.AddComponent<Engine::Rigidbody>(
        Engine::RigidbodyDef{.mass = 8, .isKinematic = true}));
    return renderer;
}

std::vector<std::shared_ptr<const Engine::AudioClip>> Clips(
    std::initializer_list<std::string_view> names) {
    std::vector<std::shared_ptr<const Engine::AudioClip>> clips;
    for (std::string_view name : names) clips.push_back(Clip(name));
    return clips;
}

// Two definitions still held as plain values, so a builder can change them before it turns them
// into components; BuildHands relies on this. The label is already a component in the root's tree.
struct SurvivorBody {
    SurvivorVisualDef visual;
    Base::RagdollControllerDef ragdoll;
    Engine::TextLabel3D* nameLabel = nullptr;
};

// The full body every survivor has (the player's is hidden in first person), its sounds,
// effects, flag and label.
SurvivorBody BuildBody(GameObject& root, const CharacterAnimators& animators, float stepInterval,
                       float invisibleAlpha) {
    // Makes the objects and fills the definitions, but leaves the visual, ragdoll, brain and body
    // components to the caller, which controls their order. The step interval is a parameter
    // because bot and player have their own, while both callers pass the player's invisibleAlpha.
    SurvivorBody body;
    SurvivorVisualDef& visual = body.visual;
    MaterialPtr shirt = MakeMaterial("Survivor Shirt", Engine::Color::White());
    MaterialPtr skin = MakeMaterial("Survivor Skin", {0.85f, 0.68f, 0.55f, 1});
    MaterialPtr trousers = MakeMaterial("Survivor Trousers", {0.2f, 0.22f, 0.3f, 1});

    GameObject& model = Child("Model", root);
    Engine::Animator& animator =
        model.AddComponent<Engine::Animator>(Engine::AnimatorDef{.controller = animators.survivor});
    visual.mainGO = &model;
    visual.animator = &animator;

    Base::RagdollControllerDef& ragdoll = body.ragdoll;
    // The ragdoll keeps the model's animator for good. For the player, visual.animator is later
    // pointed at the hands, so from then on the two definitions name different animators.
    ragdoll.animator = &animator;
    Engine::Renderer& torso =
        Limb("Torso", model, MeshKind::Box, {0, 1.3f, 0}, {0.42f, 0.55f, 0.24f}, shirt, ragdoll);
    // This has to stay directly after the torso is made: back() is the newest body in the list,
    // and once the head has been added it would return the head's.
    ragdoll.mainRigidbody = ragdoll.rigidbodies.back();
    Engine::Renderer& head =
        Limb("Head", model, MeshKind::Sphere, {0, 1.72f, 0}, Vector3(0.26f), skin, ragdoll);
    Engine::Renderer& legL = Limb("LegL", model, MeshKind::Capsule, {-0.1f, 0.5f, 0},
                                  {0.15f, 0.9f, 0.15f}, trousers, ragdoll);
    Engine::Renderer& legR = Limb("LegR", model, MeshKind::Capsule, {0.1f, 0.5f, 0},
                                  {0.15f, 0.9f, 0.15f}, trousers, ragdoll);
    // The arms are made with Part, not Limb, so they have no collider or rigidbody. The ragdoll
    // therefore consists of four bodies: torso, head and two legs.
    Engine::Renderer& armL =
        Part("ArmL", model, MeshKind::Capsule, {-0.28f, 1.25f, 0}, {0.12f, 0.6f, 0.12f}, shirt);
    Engine::Renderer& armR =
        Part("ArmR", model, MeshKind::Capsule, {0.28f, 1.25f, 0}, {0.12f, 0.6f, 0.12f}, shirt);
    visual.otherBodyParts = {&torso, &head, &legL, &legR, &armL, &armR};
    // The three parts that wear the shirt, which are also listed among the body parts above. The
    // back flag is in neither list and is reached through its own field.
    visual.changeableColorRenderers = {&torso, &armL, &armR};
    // The torso's back face is at z = -0.12, so the flag hangs 2 cm behind it and does not sink
    // into the shirt.
    visual.backFlagRenderer =
        &Part("BackFlag", model, MeshKind::Plane, {0, 1.35f, -0.14f}, {0.3f, 0.2f, 0.01f},
              MakeMaterial("Back Flag", Engine::Color::White()));
    visual.keyPoint = &Child("KeyPoint", model, {0.32f, 1.0f, 0.12f}).GetTransform();

    // Stands 2.4 m in front of the survivor at eye height; the half turn makes it look back at the
    // face.
    GameObject& victory = Child("VictoryCameraPoint", root, {0, EyeHeight, 2.4f});
    victory.GetTransform().SetLocalRotation(Engine::Math::AngleAxis(180, Engine::Math::Up));
    visual.victoryCameraPoint = &victory.GetTransform();

    body.nameLabel = &NameLabel(root, 2.1f, {.fontSize = 0.25f});

    // The trail runs from the start (the escape stops it); each survivor's draws over those
    // of the survivors made before.
    GameObject& footprints = Child("Footprints", root, {0, 0.02f, 0});
    // Zero speed keeps a print from drifting off the spot where it appears. Three prints a second,
    // each lasting 4 seconds, make about 12 alive at once, under the cap of 20; a longer lifetime
    // or higher rate soon needs a higher cap.
    visual.footprintTrail = &footprints.AddComponent<Engine::ParticleSystem>(
        Engine::ParticleSystemDef{.startLifetime = {4, 4},
                                  .startSpeed = {0, 0},
                                  .startSize = {0.2f, 0.2f},
                                  .rateOverTime = 3,
                                  .maxParticles = 20});
    footprints.AddComponent<Effects::FootprintTrail>();
    visual.bloodSplatVFX = &Effect("BloodSplat", root, {0, 1.2f, 0},
                                   {.looping = false,
                                    .duration = 1,
                                    .startLifetime = {0.5f, 0.9f},
                                    .startSpeed = {1.5f, 3.5f},
                                    .startSize = {0.05f, 0.12f},
                                    .startColor = {0.5f, 0.02f, 0.02f, 1},
                                    .rateOverTime = 0,
                                    .bursts = {{.time = 0, .count = 30}},
                                    .gravityModifier = 1});
    // A single flat stain: one particle with no speed, 2 cm above the floor. The duration of 1
    // covers just the emission, and the particle itself stays for 30 seconds.
    visual.bloodPoolVFX = &Effect("BloodPool", root, {0, 0.02f, 0},
                                  {.looping = false,
                                   .duration = 1,
                                   .startLifetime = {30, 30},
                                   .startSpeed = {0, 0},
                                   .startSize = {1.2f, 1.4f},
                                   .startColor = {0.35f, 0.01f, 0.01f, 1},
                                   .rateOverTime = 0,
                                   .bursts = {{.time = 0, .count = 1}}});

    visual.stepsSource = &Source("Steps", root, 1, 30);
    visual.soundsSource = &Source("Voice", root, 1, 40);
    // A scream carries through the level, so a hunter can follow it by ear; through a wall it
    // comes dull, in the open clear.
    visual.soundsSource->SetDistances(4, 40);
    // The list takes the pointers as they are now, so both sources must be assigned before this
    // line. The panic and 2D voice sources are created afterwards and stay out of the wall
    // muffling.
    root.AddComponent<AudioOcclusion>(
        AudioOcclusionDef{.sources = {visual.stepsSource, visual.soundsSource}});
    visual.panicSource = &Source("Panic", root, 0, 30);
    visual.soundsSource2D = &Source("Voice2D", root, 0, 30);
    visual.stepsSounds = Clips({"survivor_step_1", "survivor_step_2", "survivor_step_3"});
    visual.screamSounds = Clips({"survivor_scream_1", "survivor_scream_2", "survivor_scream_3"});
    visual.panicSound = Clip("survivor_panic");
    visual.reloadSound = Clip("survivor_reload");
    visual.exhaustedSound = Clip("survivor_exhausted");
    visual.winSound = Clip("survivor_win");
    visual.frequencyMult = stepInterval;
    visual.invisibleAlpha = invisibleAlpha;
    return body;
}

// Raising the centre by half the height puts the capsule's bottom at the root's origin, which is
// therefore the survivor's feet. The model's offsets are measured from the same point.
void AddBodyCapsule(GameObject& root) {
    root.AddComponent<Engine::CharacterController>(Engine::CharacterControllerDef{
        .radius = BodyRadius, .height = BodyHeight, .center = {0, BodyHeight / 2, 0}});
}

// The player's first-person hands under the camera point, the animator and its mediator
// moved there, and the two hand-held props (hidden until armed).
void BuildHands(GameObject& cameraPoint, const CharacterAnimators& animators,
                const CharacterTuning& tuning, SurvivorVisualDef& visual) {
    // Works by editing the visual definition, so it must run after BuildBody has filled it and
    // before the SurvivorVisual component is made from it. Called later, the component would still
    // hold the hidden model and its animator.
    MaterialPtr skin = MakeMaterial("Survivor Hands", {0.85f, 0.68f, 0.55f, 1});
    // Slightly below and in front of the eyes: 0.35 m under the camera point, so 1.25 m above the
    // feet, and 0.3 m ahead. As a child of that point, the hands turn with the view.
    GameObject& hands = Child("Hands", cameraPoint, {0, -0.35f, 0.3f});
    Engine::Animator& animator =
        hands.AddComponent<Engine::Animator>(Engine::AnimatorDef{.controller = animators.survivor});
    // The mediator goes on the object that carries the animator, here the hands; the bot has it on
    // the model instead.
    hands.AddComponent<Characters::Survivor::SurvivorAnimatorEventsMediator>();
    visual.animator = &animator;
    visual.mainGO = &hands;
    visual.hands = {
        &Part("HandL", hands, MeshKind::Capsule, {-0.22f, 0, 0.1f}, {0.09f, 0.3f, 0.09f}, skin),
        &Part("HandR", hands, MeshKind::Capsule, {0.22f, 0, 0.1f}, {0.09f, 0.3f, 0.09f}, skin),
    };
    // Takes the last entry as the right hand, to which both props are attached. Appending another
    // renderer to the list above would move the spray and the flashlight onto it.
    GameObject& handR = visual.hands.back()->GetGameObject();

    GameObject& spray = Child("GasSpray", handR, {0, 0.12f, 0.08f});
    Part("Can", spray, MeshKind::Capsule, Vector3(0), {0.07f, 0.2f, 0.07f},
         MakeMaterial("Gas Spray", {0.75f, 0.1f, 0.1f, 1}));
    // At 60 particles a second living at most 0.7 seconds, about 42 are alive together, so the cap
    // of 60 does not thin the cloud.
    Engine::ParticleSystem& gas = Effect("Gas", spray, {0, 0.12f, 0.05f},
                                         {.startLifetime = {0.4f, 0.7f},
                                          .startSpeed = {3, 5},
                                          .startSize = {0.1f, 0.3f},
                                          .startColor = {0.8f, 0.9f, 0.8f, 0.6f},
                                          .rateOverTime = 60,
                                          .maxParticles = 60});
    visual.gasSpray = &spray.AddComponent<Props::GasSpray>(Props::GasSprayDef{.gasParticle = &gas});
    spray.SetActive(false);

    GameObject& torch = Child("Flashlight", handR, {0, 0.1f, 0.08f});
    Part("Body", torch, MeshKind::Capsule, Vector3(0), {0.06f, 0.22f, 0.06f},
         MakeMaterial("Flashlight", {0.15f, 0.15f, 0.16f, 1}));
    // The 35 degree cone is about 3.8 m in radius at its full range of 12 m.
    Engine::Light& light =
        Child("Light", torch, {0, 0, 0.12f})
            .AddComponent<Engine::Light>(Engine::LightDef{.type = Engine::LightType::Spot,
                                                          .color = {1, 0.97f, 0.85f, 1},
                                                          .intensity = 4,
                                                          .range = 12,
                                                          .spotAngle = 35});
    // The visible beam is separate from the light and much shorter. The capsule is 4 m long and
    // centred 2 m ahead, so after the quarter turn it runs from the torch to 4 m in front, a third
    // of the light's range.
    Engine::Renderer& beam = Part("Beam", torch, MeshKind::Capsule, {0, 0, 2.0f}, {0.6f, 4, 0.6f},
                                  MakeMaterial("Flashlight Beam", {1, 0.97f, 0.85f, 0.25f}));
    beam.GetTransform().SetLocalRotation(Engine::Math::AngleAxis(90, Engine::Math::Right));
    visual.flashLight = &torch.AddComponent<Props::Flashlight>(
        Props::FlashlightDef{.duration = tuning.playerSurvivor.flashlightDuration,
                             .light = &light,
                             .lightRay = &beam.GetGameObject()});
    // Switched off once its light, beam and component are in place; like the spray, it starts
    // hidden in the hand.
    torch.SetActive(false);
}

// Bot variant: the same body plus a brain and a navigation agent, with the model itself as the
// animated object. SurvivorBotTuning has no opacity, so the bot takes invisibleAlpha from the
// player's tuning.
void BuildSurvivorBot(GameObject& root, const CharacterTuning& tuning,
                      const CharacterAnimators& animators) {
    SurvivorBody body = BuildBody(root, animators, tuning.survivorBot.stepInterval,
                                  tuning.playerSurvivor.invisibleAlpha);
    // The spray attack's events reach the visual through the animated object's mediator.
    body.visual.mainGO->AddComponent<Characters::Survivor::SurvivorAnimatorEventsMediator>();
    // The definition is passed as a copy, and the references returned here are what the Survivor
    // below points to. Both components must therefore exist before it.
    auto& visual = root.AddComponent<Characters::Survivor::SurvivorVisual>(body.visual);
    auto& ragdoll = root.AddComponent<Base::RagdollController>(body.ragdoll);
    // The brain before the body: it moves the body before the body's own step each frame,
    // and finds the body on its object when created.
    const SurvivorBotTuning& bot = tuning.survivorBot;
    root.AddComponent<Characters::Survivor::SurvivorAI>(Characters::Survivor::SurvivorAIDef{
        .topCountSectionsChoose = bot.sectionsToFleeTo, .waitTimeRange = bot.waitTime});
    root.AddComponent<Characters::Survivor::Survivor>(Characters::Survivor::SurvivorDef{
        .character = {.nameText = body.nameLabel}, .visual = &visual, .ragdoll = &ragdoll});
    root.AddComponent<Engine::NavMeshAgent>(
        Engine::NavMeshAgentSettings{.speed = bot.agent.speed,
                                     .acceleration = bot.agent.acceleration,
                                     .angularSpeed = bot.agent.angularSpeed,
                                     .stoppingDistance = bot.agent.stoppingDistance});
    AddBodyCapsule(root);
}

// Player variant: the full body is still built, for the ragdoll and the sounds, but the hands take
// over the animation. There is no brain or agent; PlayerSurvivor drives the body and receives the
// name label among the parts to hide.
void BuildPlayerSurvivor(GameObject& root, const CharacterTuning& tuning,
                         const CharacterAnimators& animators) {
    const PlayerSurvivorTuning& player = tuning.playerSurvivor;
    SurvivorBody body = BuildBody(root, animators, player.stepInterval, player.invisibleAlpha);
    GameObject& cameraPoint = Child("CameraPoint", root, {0, EyeHeight, 0});
    BuildHands(cameraPoint, animators, tuning, body.visual);
    // The hands' animator plays the states; the hidden body's own one is the ragdoll's.
    root.AddComponent<Characters::Survivor::PlayerSurvivor>(Characters::Survivor::PlayerSurvivorDef{
        .controller = {.hideParts = {&body.nameLabel->GetGameObject()},
                       .cameraPoint = &cameraPoint.GetTransform()},
        .cameraViewSensitivity = player.cameraViewSensitivity});
    auto& visual = root.AddComponent<Characters::Survivor::SurvivorVisual>(body.visual);
    auto& ragdoll = root.AddComponent<Base::RagdollController>(body.ragdoll);
    root.AddComponent<Characters::Survivor::Survivor>(Characters::Survivor::SurvivorDef{
        .character = {.thisIsPlayerCharacter = true, .nameText = body.nameLabel},
        .visual = &visual,
        .ragdoll = &ragdoll});
    // The trigger that follows is centred 0.9 m up. With the default radius of 4 m it meets a
    // hunter's 0.45 m capsule at about 4.45 m between centres on level ground. It is a sphere, so
    // it also reaches up to 4.9 m above the feet and 3.1 m below them.
    AddBodyCapsule(root);
    // Notices the hunter nearby (the exhausted breathing keeps quiet while it is inside).
    root.AddComponent<Engine::SphereCollider>(Engine::SphereColliderDef{
        .radius = player.hunterNoticeRadius, .center = {0, BodyHeight / 2, 0}, .isTrigger = true});
}

}  // namespace

// The flag picks the name and the builder, while the Survivor layer is the same for both. Both
// builders are handed to one helper, so their parameter lists must stay identical.
Engine::Template MakeSurvivorTemplate(const CharacterTuning& tuning,
                                      const CharacterAnimators& animators, bool player) {
    return player ? CharacterTemplate(PlayerSurvivorTemplateName, Engine::Layers::Survivor,
                                      BuildPlayerSurvivor, tuning, animators)
                  : CharacterTemplate(SurvivorBotTemplateName, Engine::Layers::Survivor,
                                      BuildSurvivorBot, tuning, animators);
}

}  // namespace Shadehold::Content
