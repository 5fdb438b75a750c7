/*
 * Builds complete survivors and hunters in code and hands back a rig of pointers to their parts,
 * so a test can act on a character and look at any recorded part without searching the object
 * tree. MakeSurvivor and MakeHunter follow the same path: a template runs the build function,
 * which fills the rig, and only then is the character initialized with a config from the scene.
 * The build functions work from the leaves up, because the visual and the character component take
 * pointers to parts that must already exist. Configs and clips are members of the scene and are
 * shared by its characters.
 */
#pragma once
// Small scenes for the characters' tests: a headless runtime (one physics step per frame,
// fixed seed) with an in-memory preferences store, and survivors and hunters built from
// templates the way the content builds them (the driver before the body), with animated
// models, sounds, props, a ragdoll limb and a name label.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/template.h"
#include "engine/effects/particle_system.h"
#include "engine/haptics/haptics.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "engine/render/text_label_3d.h"
#include "engine/storage/preferences.h"
#include "game/characters/hunter/hunter.h"
#include "game/characters/hunter/hunter_skin.h"
#include "game/characters/hunter/hunter_visual.h"
#include "game/characters/hunter/player_hunter.h"
#include "game/characters/hunter/tongue.h"
#include "game/characters/ragdoll_controller.h"
#include "game/characters/survivor/player_survivor.h"
#include "game/characters/survivor/survivor.h"
#include "game/characters/survivor/survivor_animator_events_mediator.h"
#include "game/characters/survivor/survivor_visual.h"
#include "game/game_data/hunter_config.h"
#include "game/game_data/survivor_config.h"
#include "game/level_flow/gameplay_task.h"
#include "game/level_flow/props/flashlight.h"
#include "game/level_flow/props/gas_spray.h"
#include "tests/game/characters/character_test_assets.h"

namespace CharacterTest {

using namespace Engine;
using Shadehold::Base::RagdollController;
using Shadehold::Characters::Hunter::Hunter;
using Shadehold::Characters::Hunter::HunterSkin;
using Shadehold::Characters::Hunter::HunterVisual;
using Shadehold::Characters::Hunter::PlayerHunter;
using Shadehold::Characters::Hunter::Tongue;
using Shadehold::Characters::Survivor::PlayerSurvivor;
using Shadehold::Characters::Survivor::Survivor;
using Shadehold::Characters::Survivor::SurvivorAnimatorEventsMediator;
using Shadehold::Characters::Survivor::SurvivorVisual;
using Shadehold::GameData::HunterConfig;
using Shadehold::GameData::SurvivorConfig;
using Shadehold::LevelTasks::GameplayTask;

// The defaults give a bot at the origin. Setting `player` does more than mark the character: it
// chooses the faster config and adds the control component, the camera point and the trigger
// sphere.
struct SurvivorOptions {
    Vector3 position{0};
    float yawDegrees = 0;
    bool player = false;
};

// Plain pointers into the built objects; the rig owns none of them, so they must not be used once
// the character or the runtime is gone. For a bot, `control` and `cameraPoint` stay null.
struct SurvivorRig {
    GameObject* object = nullptr;
    Survivor* survivor = nullptr;
    SurvivorVisual* visual = nullptr;
    PlayerSurvivor* control = nullptr;
    CharacterController* controller = nullptr;
    Animator* animator = nullptr;
    Shadehold::Props::GasSpray* gasSpray = nullptr;
    ParticleSystem* gas = nullptr;
    Shadehold::Props::Flashlight* flashlight = nullptr;
    Light* light = nullptr;
    GameObject* lightRay = nullptr;
    Renderer* hands = nullptr;
    Renderer* body = nullptr;
    ParticleSystem* bloodPool = nullptr;
    ParticleSystem* bloodSplat = nullptr;
    ParticleSystem* footprints = nullptr;
    AudioSource* steps = nullptr;
    AudioSource* sounds = nullptr;
    AudioSource* panic = nullptr;
    AudioSource* sounds2D = nullptr;
    Transform* keyPoint = nullptr;
    Transform* cameraPoint = nullptr;
    Transform* victoryPoint = nullptr;
    RagdollController* ragdoll = nullptr;
    Rigidbody* limb = nullptr;
    Collider* limbCollider = nullptr;
    TextLabel3D* label = nullptr;
};

// The tongue's range and angle and the trigger's radius go straight into the components'
// definitions, so they have to be chosen before the hunter is built. `skin` counts from 0 and
// BuildHunter makes three skins, so it should be 0, 1 or 2.
struct HunterOptions {
    Vector3 position{0};
    float yawDegrees = 0;
    bool player = false;
    bool tongueShown = false;
    float tongueRange = 6;
    float tongueMaxAngle = 30;
    float triggerRadius = 1;
    int skin = 0;
};

// Holds pointers without owning the objects, like the survivor's rig. `control` stays null unless
// the hunter is a player.
struct HunterRig {
    GameObject* object = nullptr;
    Hunter* hunter = nullptr;
    HunterVisual* visual = nullptr;
    PlayerHunter* control = nullptr;
    // The three lists run in step: the same index gives a skin, its animator and its body.
    std::vector<HunterSkin*> skins;
    std::vector<Animator*> skinAnimators;
    std::vector<GameObject*> skinBodies;
    Tongue* tongue = nullptr;
    Animator* tongueAnimator = nullptr;
    AudioSource* steps = nullptr;
    AudioSource* sound = nullptr;
    TextLabel3D* label = nullptr;
    Transform* victoryPoint = nullptr;
};

class CharacterScene : public ::testing::Test {
protected:
    // The completion event is reached through a static call and so outlives a single scene;
    // handlers left on it would still be called in the next test. The destructor's body runs
    // before the members are destroyed, so the event is emptied while the runtime still exists.
    ~CharacterScene() override { GameplayTask::OnComplete().Clear(); }

    // Passed to the flashlight of each survivor, so a test can time its waits against the same
    // number.
    static constexpr float FlashlightDuration = 2;

    SurvivorRig MakeSurvivor(SurvivorOptions options = {}) {
        SurvivorRig rig;
        // The build function captures the options and the rig by reference. That holds because the
        // template is a local too and is used up before this method returns.
        Template blueprint("Survivor",
                           [&](GameObject& root) { BuildSurvivor(root, options, rig); });
        // Fills the rig as a side effect, so none of its pointers may be read before this call. A
        // second instance from the same blueprint would overwrite them with its own parts.
        blueprint.Instantiate(nullptr, options.position,
                              Math::AngleAxis(options.yawDegrees, Math::Up));
        // Comes after the whole tree is built. The two configs differ only in speed, 4 for bots
        // and 5 for the player, so the speed a character reaches tells which one it got.
        rig.survivor->Initialize(options.player ? playerSurvivorConfig : botSurvivorConfig);
        return rig;
    }

    HunterRig MakeHunter(HunterOptions options = {}) {
        HunterRig rig;
        Template blueprint("Hunter", [&](GameObject& root) { BuildHunter(root, options, rig); });
        blueprint.Instantiate(nullptr, options.position,
                              Math::AngleAxis(options.yawDegrees, Math::Up));
        // The hunter takes a survivor config next to its own, and it is the bots' one even when
        // the hunter is a player.
        rig.hunter->Initialize(hunterConfig, botSurvivorConfig);
        // Chosen only after Initialize, so the skin asked for in the options has the last word
        // over whatever was set before.
        rig.visual->SetSkin(options.skin);
        return rig;
    }

    // Gives access to the recorded pulses. It needs the haptics service to run on its recording
    // backend, because the pointer is followed without a check.
    RecordingHapticsBackend& Pulses() { return *runtime.GetService<HapticsService>().Recording(); }

    // Declared before the runtime, so the store is in place when the runtime starts and is still
    // there while it shuts down. Keep this order.
    PreferencesScope preferences;
    Runtime runtime{{.seed = 7, .frameTime = Frame, .fixedDeltaTime = Frame}};

    // Standing still recovers stamina twice as fast as the normal recovery, 1 against 0.5, so the
    // two cases can be told apart.
    SurvivorConfig botSurvivorConfig{{.speed = 4,
                                      .stamina = 2,
                                      .staminaLoss = 1,
                                      .staminaRecovery = 0.5f,
                                      .staminaStandRecovery = 1}};
    SurvivorConfig playerSurvivorConfig{{.speed = 5,
                                         .stamina = 2,
                                         .staminaLoss = 1,
                                         .staminaRecovery = 0.5f,
                                         .staminaStandRecovery = 1}};
    HunterConfig hunterConfig{
        {.speedPercent = 25, .speedUpPerKill = 10, .timeAddPerKill = 5, .stunDuration = 1}};

    // Longer than any test: the steps source's one-shot count is the number of steps played.
    std::shared_ptr<const AudioClip> stepClip = Clip("step", 60);
    std::shared_ptr<const AudioClip> screamClip = Clip("scream");
    std::shared_ptr<const AudioClip> panicClip = Clip("panic");
    std::shared_ptr<const AudioClip> reloadClip = Clip("reload");
    std::shared_ptr<const AudioClip> exhaustedClip = Clip("exhausted");
    // Used by the survivor's visual and by all the hunter's skins, so the clip alone does not say
    // which character played it.
    std::shared_ptr<const AudioClip> winClip = Clip("win");
    // The three skins share this clip and the chasing one; which skin is speaking has to be read
    // from the skin itself.
    std::shared_ptr<const AudioClip> huntingClip = Clip("hunting", 4);
    std::shared_ptr<const AudioClip> chasingClip = Clip("chasing", 1);
    std::shared_ptr<const AudioClip> attackClip = Clip("attack");
    std::shared_ptr<const AudioClip> killClip = Clip("kill");

private:
    // Makes a new material on each call, so a change of colour or alpha on one part cannot show up
    // on another through a shared material.
    static Renderer& AddRenderer(GameObject& object) {
        return object.AddComponent<Renderer>(
            RendererDef{.materials = {std::make_shared<Material>()}});
    }

    // Builds the visual's parts, then the visual, the limb and the label, and the root's
    // components last. A part moved below the component that takes it would be passed on as null,
    // since the rig's pointers start out null.
    void BuildSurvivor(GameObject& root, const SurvivorOptions& options, SurvivorRig& rig) {
        rig.object = &root;
        root.SetLayer(Layers::Survivor);
        Transform& self = root.GetTransform();

        GameObject& visualObject = GameObject::Create("Visual", &self);
        GameObject& model = GameObject::Create("Model", &visualObject.GetTransform());
        rig.animator =
            &model.AddComponent<Animator>(AnimatorDef{.controller = SurvivorController()});
        model.AddComponent<SurvivorAnimatorEventsMediator>();
        rig.hands = &AddRenderer(GameObject::Create("Hands", &model.GetTransform()));
        rig.body = &AddRenderer(GameObject::Create("Body", &model.GetTransform()));

        GameObject& spray = GameObject::Create("GasSpray", &model.GetTransform());
        // Does not start by itself, so if the gas plays, something has told it to.
        rig.gas = &spray.AddComponent<ParticleSystem>(ParticleSystemDef{.playOnAwake = false});
        rig.gasSpray = &spray.AddComponent<Shadehold::Props::GasSpray>(
            Shadehold::Props::GasSprayDef{.gasParticle = rig.gas});
        // Switched off only after its components are added. The spray and the flashlight both
        // begin hidden, and the pointers in the rig stay good for looking at them.
        spray.SetActive(false);
        GameObject& torch = GameObject::Create("Flashlight", &model.GetTransform());
        rig.light = &torch.AddComponent<Light>();
        rig.lightRay = &GameObject::Create("Ray", &torch.GetTransform());
        rig.flashlight =
            &torch.AddComponent<Shadehold::Props::Flashlight>(Shadehold::Props::FlashlightDef{
                .duration = FlashlightDuration, .light = rig.light, .lightRay = rig.lightRay});
        torch.SetActive(false);

        rig.victoryPoint = &GameObject::Create("VictoryPoint", &self).GetTransform();
        // Stands 2 along the character's z axis and is turned half round, so its own z axis points
        // back at the character.
        rig.victoryPoint->SetLocalPosition({0, 1.5f, 2});
        rig.victoryPoint->SetLocalRotation(Math::AngleAxis(180, Math::Up));
        rig.keyPoint = &GameObject::Create("KeyPoint", &model.GetTransform()).GetTransform();
        rig.keyPoint->SetLocalPosition({0.3f, 0.2f, 0.4f});
        // The effects hang on the visual object and not on the model, which is passed on as
        // `mainGO`, so switching the model off does not take them with it. They do not start by
        // themselves either.
        auto effect = [&](const char* name) {
            return &GameObject::Create(name, &visualObject.GetTransform())
                        .AddComponent<ParticleSystem>(ParticleSystemDef{.playOnAwake = false});
        };
        rig.bloodPool = effect("BloodPool");
        rig.bloodSplat = effect("BloodSplat");
        rig.footprints = effect("Footprints");
        // Steps get a source of their own, apart from screams, panic and the flat sounds, so
        // counting on it is not disturbed by them.
        rig.steps = &visualObject.AddComponent<AudioSource>();
        rig.sounds = &visualObject.AddComponent<AudioSource>();
        rig.panic = &visualObject.AddComponent<AudioSource>();
        rig.sounds2D = &visualObject.AddComponent<AudioSource>();
        // The body's renderer is listed twice, as a body part and as one whose colour can change,
        // while the hands are in neither of those lists. A test can therefore compare the two
        // renderers to see what a change reached.
        rig.visual = &visualObject.AddComponent<SurvivorVisual>(
            Shadehold::Characters::Survivor::SurvivorVisualDef{
                .mainGO = &model,
                .victoryCameraPoint = rig.victoryPoint,
                .keyPoint = rig.keyPoint,
                .animator = rig.animator,
                .gasSpray = rig.gasSpray,
                .flashLight = rig.flashlight,
                .invisibleAlpha = 0.25f,
                .hands = {rig.hands},
                .otherBodyParts = {rig.body},
                .changeableColorRenderers = {rig.body},
                .footprintTrail = rig.footprints,
                .bloodSplatVFX = rig.bloodSplat,
                .bloodPoolVFX = rig.bloodPool,
                .stepsSource = rig.steps,
                .stepsSounds = {stepClip},
                .soundsSource = rig.sounds,
                .panicSource = rig.panic,
                .soundsSource2D = rig.sounds2D,
                .screamSounds = {screamClip},
                .panicSound = panicClip,
                .reloadSound = reloadClip,
                .exhaustedSound = exhaustedClip,
                .winSound = winClip,
            });

        GameObject& limb = GameObject::Create("Limb", &self);
        limb.GetTransform().SetLocalPosition({0, 0.5f, 0});
        // Starts kinematic, so physics leaves the limb alone and it stays with the character until
        // something makes it dynamic.
        rig.limb = &limb.AddComponent<Rigidbody>(RigidbodyDef{.isKinematic = true});
        rig.limbCollider = &limb.AddComponent<SphereCollider>(SphereColliderDef{.radius = 0.2f});
        // The ragdoll also gets the animator that moves the model. One body and one collider are
        // enough to see it switch.
        rig.ragdoll = &limb.AddComponent<RagdollController>(Shadehold::Base::RagdollControllerDef{
            .animator = rig.animator, .rigidbodies = {rig.limb}, .colliders = {rig.limbCollider}});

        GameObject& label = GameObject::Create("Name", &self);
        rig.label = &label.AddComponent<TextLabel3D>();

        // The control goes on the root before the controller and the Survivor, so the components
        // further down can already find it there. Moving this block below them would change that
        // order.
        if (options.player) {
            rig.cameraPoint = &GameObject::Create("CameraPoint", &self).GetTransform();
            rig.cameraPoint->SetLocalPosition({0, 0.6f, 0});
            // The name label is among the parts to hide, and it is the same object whose text
            // component the Survivor receives below.
            rig.control = &root.AddComponent<PlayerSurvivor>(
                Shadehold::Characters::Survivor::PlayerSurvivorDef{
                    .controller = {.hideParts = {&label}, .cameraPoint = rig.cameraPoint}});
        }
        rig.controller = &root.AddComponent<CharacterController>();
        // Only a player carries this trigger sphere, so a bot sets off no trigger of its own. It
        // is not recorded in the rig.
        if (options.player) {
            root.AddComponent<SphereCollider>(SphereColliderDef{.radius = 3, .isTrigger = true});
        }
        // Added last, when the visual, the ragdoll and the label it takes are all in place.
        rig.survivor = &root.AddComponent<Survivor>(Shadehold::Characters::Survivor::SurvivorDef{
            .character = {.thisIsPlayerCharacter = options.player, .nameText = rig.label},
            .visual = rig.visual,
            .ragdoll = rig.ragdoll});
    }

    // Follows the survivor's order: skins, visual, tongue, label, and then the root's components
    // with the Hunter at the end.
    void BuildHunter(GameObject& root, const HunterOptions& options, HunterRig& rig) {
        rig.object = &root;
        root.SetLayer(Layers::Hunter);
        Transform& self = root.GetTransform();

        GameObject& visualObject = GameObject::Create("Visual", &self);
        // Each pass makes a full skin with its own animator, body, key point and camera point. The
        // points have the same offsets in all of them, so changing the skin does not shift where
        // they are.
        for (int i = 0; i < 3; ++i) {
            GameObject& skinObject =
                GameObject::Create("Skin" + std::to_string(i), &visualObject.GetTransform());
            Animator& animator =
                skinObject.AddComponent<Animator>(AnimatorDef{.controller = SkinController()});
            GameObject& body = GameObject::Create("Body", &skinObject.GetTransform());
            Transform& keyPoint =
                GameObject::Create("KeyPoint", &skinObject.GetTransform()).GetTransform();
            keyPoint.SetLocalPosition({0, 1.5f, 0.5f});
            Transform& cameraPoint =
                GameObject::Create("CameraPoint", &skinObject.GetTransform()).GetTransform();
            cameraPoint.SetLocalPosition({0, 1.8f, 0.2f});
            rig.skins.push_back(&skinObject.AddComponent<HunterSkin>(
                Shadehold::Characters::Hunter::HunterSkinDef{.animator = &animator,
                                                             .bodyParts = {&body},
                                                             .audioHunting = huntingClip,
                                                             .audioChasing = chasingClip,
                                                             .winSound = winClip,
                                                             .keyPoint = &keyPoint,
                                                             .cameraPoint = &cameraPoint}));
            // Must be pushed in the same pass as the skin itself, or the lists would no longer
            // match by index.
            rig.skinAnimators.push_back(&animator);
            rig.skinBodies.push_back(&body);
        }
        rig.victoryPoint = &GameObject::Create("VictoryPoint", &self).GetTransform();
        rig.victoryPoint->SetLocalPosition({0, 2, 3});
        rig.victoryPoint->SetLocalRotation(Math::AngleAxis(180, Math::Up));
        rig.steps = &visualObject.AddComponent<AudioSource>();
        rig.sound = &visualObject.AddComponent<AudioSource>();
        // Takes the list of skins, so it has to come after the loop that fills it.
        rig.visual = &visualObject.AddComponent<HunterVisual>(
            Shadehold::Characters::Hunter::HunterVisualDef{.skins = rig.skins,
                                                           .victoryCameraPoint = rig.victoryPoint,
                                                           .stepsSource = rig.steps,
                                                           .soundSource = rig.sound,
                                                           .stepsSounds = {stepClip},
                                                           .attackSound = attackClip,
                                                           .killSound = killClip});

        GameObject& tongueObject = GameObject::Create("Tongue", &self);
        // The tongue hangs on the root at height 1 and not inside a skin, so there is one for all
        // skins and a change of skin leaves it alone.
        tongueObject.GetTransform().SetLocalPosition({0, 1, 0});
        rig.tongueAnimator =
            &tongueObject.AddComponent<Animator>(AnimatorDef{.controller = TongueController()});
        rig.tongue = &tongueObject.AddComponent<Tongue>(
            Shadehold::Characters::Hunter::TongueDef{.animator = rig.tongueAnimator,
                                                     .range = options.tongueRange,
                                                     .maxAngle = options.tongueMaxAngle});
        // Set after both components exist. By default the tongue is hidden, so a test that needs
        // it at work from the start asks for `tongueShown`.
        tongueObject.SetActive(options.tongueShown);

        GameObject& label = GameObject::Create("Name", &self);
        rig.label = &label.AddComponent<TextLabel3D>();

        // Before the body, as for the survivor; a bot hunter simply goes without it.
        if (options.player) rig.control = &root.AddComponent<PlayerHunter>();
        root.AddComponent<CharacterController>();
        // Unlike a survivor, a bot hunter has a trigger as well. Its radius comes from the
        // options, so a test can decide how close something must be to touch it.
        root.AddComponent<SphereCollider>(
            SphereColliderDef{.radius = options.triggerRadius, .isTrigger = true});
        // Comes last because it takes the visual, the tongue and the label built above.
        rig.hunter = &root.AddComponent<Hunter>(Shadehold::Characters::Hunter::HunterDef{
            .character = {.thisIsPlayerCharacter = options.player, .nameText = rig.label},
            .visual = rig.visual,
            .tongue = rig.tongue});
    }
};

}  // namespace CharacterTest
