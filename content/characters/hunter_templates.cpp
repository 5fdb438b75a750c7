/*
 * Assembles the object tree of a hunter, as a bot or as the player's own body. The requested kind
 * selects a builder; both start from the same shared body, which hangs three complete monster
 * looks, a tongue, a name label, sounds and a victory camera point under the root. The shared step
 * returns pointers to what it made plus a filled visual definition, and the builder then adds the
 * root components. Their order matters: the brain or control goes in before the body, and the
 * visual must exist before the body component that takes its address.
 */
#include <fmt/format.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/characters/character_parts_internal.h"
#include "content/characters/character_templates.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/navigation/nav_mesh_agent.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/render/camera.h"
#include "engine/render/text_label_3d.h"
#include "game/characters/hunter/hunter.h"
#include "game/characters/hunter/hunter_ai.h"
#include "game/characters/hunter/hunter_skin.h"
#include "game/characters/hunter/hunter_visual.h"
#include "game/characters/hunter/player_hunter.h"
#include "game/characters/hunter/tongue.h"
#include "game/characters/player_death_animator.h"

namespace Shadehold::Content {

using namespace CharacterParts;
using Characters::Hunter::HunterSkin;
using Engine::GameObject;
using Engine::MeshKind;
using Engine::Vector3;

namespace {

// One controller capsule serves the three looks, whatever their height. It is narrower than Husk's
// 0.8 m torso, and Shade's head, centred at 2.15 m, pokes out above its 2.2 m top, so changing a
// look does not change what the hunter collides with.
constexpr float BodyRadius = 0.45f;
constexpr float BodyHeight = 2.2f;

// What sets a look's outline apart from the others.
enum class SkinShape {
    Horned,   // tall and thin, long arms, two horns
    Hunched,  // squat and broad, a hump on its back, short arms
    Jawed,    // a heavy lower jaw with teeth and spines along the back
};

// One look of the monster: its name (also its clips' prefix), size, shape and colours.
struct SkinLook {
    std::string_view name;
    float height;     // of the head's centre, metres
    float width;      // of the torso, metres
    float armLength;  // as a fraction of the height
    SkinShape shape;
    Engine::Color hide;
    Engine::Color eyes;
    Engine::Color detail;  // horns, hump or teeth
};

// BuildBody walks this table in order, so a row's position is also its index in visual.skins;
// reordering rows renumbers the skins. The array's size is HunterSkinCount: a surplus row does not
// compile, but a missing one does, leaving a blank look with an empty name and zero height.
constexpr std::array<SkinLook, HunterSkinCount> SkinLooks{{
    {"Shade",
     2.15f,
     0.5f,
     0.62f,
     SkinShape::Horned,
     {0.12f, 0.12f, 0.14f, 1},
     {0.9f, 0.9f, 1, 1},
     {0.3f, 0.3f, 0.34f, 1}},
    {"Husk",
     1.75f,
     0.8f,
     0.4f,
     SkinShape::Hunched,
     {0.4f, 0.3f, 0.2f, 1},
     {1, 0.6f, 0.1f, 1},
     {0.55f, 0.45f, 0.3f, 1}},
    {"Maw",
     2.0f,
     0.62f,
     0.5f,
     SkinShape::Jawed,
     {0.35f, 0.05f, 0.06f, 1},
     {1, 1, 0.3f, 1},
     {0.95f, 0.92f, 0.8f, 1}},
}};

// Lower-cases the look's name and joins it to the sound with an underscore: "Maw" and
// "kill_player" give "maw_kill_player". Renaming a look therefore changes the clips it asks for.
// The cast to unsigned char is needed because std::tolower is undefined for negative char values.
std::string ClipName(std::string_view skin, std::string_view what) {
    std::string name(skin);
    for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
    return name + "_" + std::string(what);
}

// The player's death scene of one look: the kill camera in front of the monster looking back
// at it (hidden until the scene shows it), the blood burst, and the kill animation whose hit
// event reaches the PlayerDeathAnimator on the same object.
Characters::PlayerDeathAnimator& BuildKillScene(GameObject& skin, const SkinLook& look,
                                                const CharacterAnimators& animators) {
    GameObject& scene = Child("KillScene", skin);
    auto& animator = scene.AddComponent<Engine::Animator>(
        Engine::AnimatorDef{.controller = animators.killScene});
    // The camera stands 1.5 m in front at 0.8 of the look's height, which is 1.72 m for Shade and
    // 1.4 m for Husk. The 8 degree tilt is applied first and the half turn second; with the
    // factors swapped the camera would tilt the opposite way.
    GameObject& camera = Child("KillCamera", scene, {0, look.height * 0.8f, 1.5f});
    camera.GetTransform().SetLocalRotation(Engine::Math::AngleAxis(180, Engine::Math::Up) *
                                           Engine::Math::AngleAxis(8, Engine::Math::Right));
    camera.AddComponent<Engine::Camera>(Engine::CameraDef{.main = true});
    // Shown when the player's camera (and its ear) is hidden: the scene is heard from here.
    camera.AddComponent<Engine::AudioListener>();
    // There is one such camera and listener per look, three on a hunter, and each camera is marked
    // main. Left active, they would compete with the player's own view and ear.
    camera.SetActive(false);
    // With a zero rate and no looping, the burst of 40 at time 0 is the whole effect; the last
    // drops fade after 1.1 seconds.
    Engine::ParticleSystem& blood = Effect("KillBlood", scene, {0, look.height * 0.7f, 0.9f},
                                           {.looping = false,
                                            .duration = 1,
                                            .startLifetime = {0.6f, 1.1f},
                                            .startSpeed = {2, 4.5f},
                                            .startSize = {0.05f, 0.14f},
                                            .startColor = {0.55f, 0.02f, 0.02f, 1},
                                            .rateOverTime = 0,
                                            .bursts = {{.time = 0, .count = 40}},
                                            .gravityModifier = 1});
    // The 0.8 added to KillSceneLength equals bloodImageDuration, but they are two separate
    // literals, so a change to one does not reach the other. The component comes last because its
    // definition takes the addresses of the animator, camera and particles made above.
    return scene.AddComponent<Characters::PlayerDeathAnimator>(
        Characters::PlayerDeathAnimatorDef{.animator = &animator,
                                           .cameraObject = &camera,
                                           .particles = {&blood},
                                           .cameraTransitDuration = 0.6f,
                                           .cameraShakeStrength = 12,
                                           .cameraShakeDuration = 0.5f,
                                           .bloodImageDuration = 0.8f,
                                           .fullAnimationDuration = KillSceneLength + 0.8f});
}

// Builds one look as a child of the root with its own animator, materials and kill scene. Heights
// are mostly fractions of the look's height, so one set of numbers fits the three sizes, while
// head and eyes keep a fixed size. The HunterSkin component is added at the end, once the objects
// it points to exist.
HunterSkin& BuildSkin(GameObject& root, const SkinLook& look, const CharacterAnimators& animators) {
    GameObject& skin = Child(std::string(look.name), root);
    auto& animator = skin.AddComponent<Engine::Animator>(
        Engine::AnimatorDef{.controller = animators.hunterSkin});
    MaterialPtr hide = MakeMaterial(std::string(look.name) + " Hide", look.hide);
    MaterialPtr eyes = MakeMaterial(std::string(look.name) + " Eyes", look.eyes);
    eyes->emission = look.eyes;  // the eyes glow in the dark
    MaterialPtr detail = MakeMaterial(std::string(look.name) + " Detail", look.detail);
    const float h = look.height;
    // Arm length in metres: 2.15 * 0.62 gives Shade about 1.33, 1.75 * 0.4 gives Husk 0.7 and Maw
    // gets 1.0.
    const float arm = h * look.armLength;
    std::vector<GameObject*> parts;
    // Creates a part and records its object in the list that becomes the skin's bodyParts. A part
    // made by calling Part directly would be drawn but missing from that list. It returns the
    // object so that a caller can still turn it, as the horns do.
    auto add = [&](std::string name, MeshKind mesh, Vector3 position, Vector3 size,
                   MaterialPtr m) -> GameObject& {
        parts.push_back(
            &Part(std::move(name), skin, mesh, position, size, std::move(m)).GetGameObject());
        return *parts.back();
    };
    add("Torso", MeshKind::Box, {0, h * 0.62f, 0}, {look.width, h * 0.4f, 0.35f}, hide);
    add("Head", MeshKind::Sphere, {0, h, 0.05f}, Vector3(0.36f), hide);
    // The eye's centre lies about 0.173 m from the head's centre, just inside the head's 0.18 m
    // radius, so roughly half of the small sphere bulges out. A larger head would swallow the eyes
    // unless they move forward too.
    add("EyeL", MeshKind::Sphere, {-0.08f, h + 0.03f, 0.2f}, Vector3(0.07f), eyes);
    add("EyeR", MeshKind::Sphere, {0.08f, h + 0.03f, 0.2f}, Vector3(0.07f), eyes);
    // A see-through halo round each eye: two lights in the dark, seen far before the body.
    MaterialPtr glow = MakeMaterial(std::string(look.name) + " EyeGlow", look.eyes.WithAlpha(0.3f));
    glow->emission = look.eyes;
    add("EyeGlowL", MeshKind::Sphere, {-0.08f, h + 0.03f, 0.21f}, Vector3(0.2f), glow);
    add("EyeGlowR", MeshKind::Sphere, {0.08f, h + 0.03f, 0.21f}, Vector3(0.2f), glow);
    // Subtracting half the arm's length pins its upper end at 0.8 of the height, so a longer arm
    // grows downwards. Shade's arms run from 1.72 m down to about 0.39 m, Husk's from 1.4 m to 0.7
    // m.
    add("ArmL", MeshKind::Capsule, {-look.width * 0.65f, h * 0.8f - arm * 0.5f, 0.1f},
        {0.14f, arm, 0.14f}, hide);
    add("ArmR", MeshKind::Capsule, {look.width * 0.65f, h * 0.8f - arm * 0.5f, 0.1f},
        {0.14f, arm, 0.14f}, hide);
    // The legs span from about the ground to 0.445 of the height, and the torso starts at 0.42, so
    // the two overlap and show no gap at the hips.
    add("LegL", MeshKind::Capsule, {-0.14f, h * 0.22f, 0}, {0.18f, h * 0.45f, 0.18f}, hide);
    add("LegR", MeshKind::Capsule, {0.14f, h * 0.22f, 0}, {0.18f, h * 0.45f, 0.18f}, hide);
    switch (look.shape) {
        case SkinShape::Horned:
            for (float side : {-1.0f, 1.0f}) {
                // The left horn turns by +20 degrees about the forward axis and the right one by
                // -20, so both tips lean outwards.
                add(side < 0 ? "HornL" : "HornR", MeshKind::Capsule, {side * 0.12f, h + 0.24f, 0},
                    {0.06f, 0.34f, 0.06f}, detail)
                    .GetTransform()
                    .SetLocalRotation(Engine::Math::AngleAxis(side * -20, Engine::Math::Forward));
            }
            break;
        case SkinShape::Hunched:
            add("Hump", MeshKind::Sphere, {0, h * 0.82f, -0.25f}, {look.width * 0.9f, 0.5f, 0.45f},
                detail);
            break;
        case SkinShape::Jawed:
            add("Jaw", MeshKind::Box, {0, h - 0.22f, 0.14f}, {0.34f, 0.14f, 0.3f}, hide);
            // The teeth's front face is flush with the jaw's at z = 0.29, and they rise 0.035 m
            // above its top edge. Moving the jaw means moving them as well.
            add("Teeth", MeshKind::Box, {0, h - 0.14f, 0.27f}, {0.3f, 0.05f, 0.04f}, detail);
            for (int i = 0; i < 3; ++i) {
                // The three spines sit at 0.78, 0.66 and 0.54 of the height, so 1.56, 1.32 and
                // 1.08 m on Maw, and just touch the torso's back at z = -0.175.
                add(fmt::format("Spine {}", i), MeshKind::Capsule,
                    {0, h * (0.78f - 0.12f * float(i)), -0.2f}, {0.05f, 0.22f, 0.05f}, detail);
            }
            break;
    }
    // The two points are bare transforms made with Child, so they stay out of bodyParts. The key
    // point follows the right arm's sideways offset but not its length: it is at 0.6 m on Maw,
    // exactly where the arm ends, and at 0.525 m on Husk, below the arm's end.
    GameObject& keyPoint = Child("KeyPoint", skin, {look.width * 0.65f, h * 0.3f, 0.2f});
    GameObject& cameraPoint = Child("CameraPoint", skin, {0, h, 0.25f});
    return skin.AddComponent<HunterSkin>(Characters::Hunter::HunterSkinDef{
        .animator = &animator,
        .playerDeathAnimator = &BuildKillScene(skin, look, animators),
        .bodyParts = std::move(parts),
        .audioHunting = Clip(ClipName(look.name, "hunting")),
        .audioChasing = Clip(ClipName(look.name, "chasing")),
        .audioKillPlayer = Clip(ClipName(look.name, "kill_player")),
        .winSound = Clip(ClipName(look.name, "win")),
        .keyPoint = &keyPoint.GetTransform(),
        .cameraPoint = &cameraPoint.GetTransform()});
}

// Hidden until the tongue power-up shows it.
Characters::Hunter::Tongue& BuildTongue(GameObject& root, const CharacterTuning& tuning,
                                        const CharacterAnimators& animators) {
    // One tongue serves the three looks, at a fixed 1.9 m instead of a height taken from the
    // active skin.
    GameObject& object = Child("Tongue", root, {0, 1.9f, 0.3f});
    auto& animator =
        object.AddComponent<Engine::Animator>(Engine::AnimatorDef{.controller = animators.tongue});
    // The capsule stands along Y, so the quarter turn lays it along Z. Centred at 0.4 with length
    // 0.8, it then starts at the object's origin and reaches 0.8 m forward. That drawn length is
    // independent of the range and angle taken from the tuning.
    Part("TongueMesh", object, MeshKind::Capsule, {0, 0, 0.4f}, {0.08f, 0.8f, 0.08f},
         MakeMaterial("Tongue", {0.8f, 0.3f, 0.4f, 1}))
        .GetTransform()
        .SetLocalRotation(Engine::Math::AngleAxis(90, Engine::Math::Right));
    auto& tongue = object.AddComponent<Characters::Hunter::Tongue>(Characters::Hunter::TongueDef{
        .animator = &animator, .range = tuning.tongue.range, .maxAngle = tuning.tongue.maxAngle});
    object.SetActive(false);
    return tongue;
}

// What BuildBody hands to the builders. The visual is still a plain definition that they move into
// a component, while the two pointers refer to components already in the root's tree.
struct HunterBody {
    Characters::Hunter::HunterVisualDef visual;
    Characters::Hunter::Tongue* tongue = nullptr;
    Engine::TextLabel3D* nameLabel = nullptr;
};

HunterBody BuildBody(GameObject& root, const CharacterTuning& tuning,
                     const CharacterAnimators& animators) {
    HunterBody body;
    auto& visual = body.visual;
    for (const SkinLook& look : SkinLooks)
        visual.skins.push_back(&BuildSkin(root, look, animators));
    body.tongue = &BuildTongue(root, tuning, animators);
    GameObject& victory = Child("VictoryCameraPoint", root, {0, 1.8f, 3});
    victory.GetTransform().SetLocalRotation(Engine::Math::AngleAxis(180, Engine::Math::Up));
    visual.victoryCameraPoint = &victory.GetTransform();
    visual.keyAnimDuration = tuning.key.animDuration;
    visual.keyAnimJumpHeight = tuning.key.jumpHeight;
    visual.stepsSource = &Source("Steps", root, 1, 40);
    visual.soundSource = &Source("Voice", root, 1, 40);
    visual.stepsSounds = {Clip("hunter_step_1"), Clip("hunter_step_2")};
    visual.attackSound = Clip("hunter_attack");
    visual.killSound = Clip("hunter_kill");
    // The player's hunter gets this value too, since PlayerHunterTuning has no step interval of
    // its own. Editing the bot's number changes both.
    visual.frequencyMult = tuning.hunterBot.stepInterval;
    // Shade's horns end at about 2.55 m, so 2.6 m keeps the label just clear of the tallest look.
    body.nameLabel = &NameLabel(root, 2.6f, {.color = {1, 0.3f, 0.3f, 1}, .fontSize = 0.3f});
    return body;
}

// Adds the solid capsule, raised by half its height so that its bottom rests at the root's origin,
// and the kill trigger. Blocked bodies stop with their centres 0.45 + 0.35 = 0.8 m apart, while
// the default reach of 0.9 meets the survivor's capsule at 1.25 m. A reach below 0.45 would lie
// inside the hunter's own capsule. Both the bot and the player use hunterBot.killReach.
void AddBodyColliders(GameObject& root, const CharacterTuning& tuning) {
    root.AddComponent<Engine::CharacterController>(Engine::CharacterControllerDef{
        .radius = BodyRadius, .height = BodyHeight, .center = {0, BodyHeight / 2, 0}});
    // Kill by touch: a survivor's body inside this sphere dies.
    root.AddComponent<Engine::SphereCollider>(Engine::SphereColliderDef{
        .radius = tuning.hunterBot.killReach, .center = {0, 0.9f, 0}, .isTrigger = true});
}

// Called after body.visual has been moved from, so it must read just the label and the tongue from
// the body; the visual comes in as the finished component.
Characters::Hunter::HunterDef BodyDef(HunterBody& body, Characters::Hunter::HunterVisual& visual,
                                      bool player) {
    return {.character = {.thisIsPlayerCharacter = player, .nameText = body.nameLabel},
            .visual = &visual,
            .tongue = body.tongue};
}

void BuildHunterBot(GameObject& root, const CharacterTuning& tuning,
                    const CharacterAnimators& animators) {
    HunterBody body = BuildBody(root, tuning, animators);
    const HunterBotTuning& bot = tuning.hunterBot;
    root.AddComponent<Characters::Hunter::HunterAI>(
        Characters::Hunter::HunterAIDef{.turnSpeed = bot.turnSpeed,
                                        .playerTriggerDistance = bot.playerTriggerDistance,
                                        .playerChaseDistance = bot.playerChaseDistance});
    root.AddComponent<Engine::NavMeshAgent>(
        Engine::NavMeshAgentSettings{.speed = bot.agent.speed,
                                     .acceleration = bot.agent.acceleration,
                                     .angularSpeed = bot.agent.angularSpeed,
                                     .stoppingDistance = bot.agent.stoppingDistance});
    AddBodyColliders(root, tuning);
    // The visual is created before the Hunter, whose definition holds its address. The move
    // empties body.visual but leaves the pointers that BodyDef needs.
    auto& visual = root.AddComponent<Characters::Hunter::HunterVisual>(std::move(body.visual));
    root.AddComponent<Characters::Hunter::Hunter>(BodyDef(body, visual, false));
}

void BuildPlayerHunter(GameObject& root, const CharacterTuning& tuning,
                       const CharacterAnimators& animators) {
    HunterBody body = BuildBody(root, tuning, animators);
    auto& visual = root.AddComponent<Characters::Hunter::HunterVisual>(std::move(body.visual));
    // The control before the body: it moves the body before the body's own step each frame,
    // and finds the body on its object when created.
    root.AddComponent<Characters::Hunter::PlayerHunter>(Characters::Hunter::PlayerHunterDef{
        .controller = {.hideParts = {&body.nameLabel->GetGameObject()}},
        .cameraViewSensitivity = tuning.playerHunter.cameraViewSensitivity});
    root.AddComponent<Characters::Hunter::Hunter>(BodyDef(body, visual, true));
    AddBodyColliders(root, tuning);
}

}  // namespace

// Both kinds share the Hunter layer and differ in name and builder. The builders are passed as
// functions to the same helper, so a change to the parameters of one must be made to the other.
Engine::Template MakeHunterTemplate(const CharacterTuning& tuning,
                                    const CharacterAnimators& animators, bool player) {
    return player ? CharacterTemplate(PlayerHunterTemplateName, Engine::Layers::Hunter,
                                      BuildPlayerHunter, tuning, animators)
                  : CharacterTemplate(HunterBotTemplateName, Engine::Layers::Hunter, BuildHunterBot,
                                      tuning, animators);
}

}  // namespace Shadehold::Content
