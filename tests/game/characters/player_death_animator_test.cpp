/*
 * Plays the scene in which the hunter kills the player and checks its order in time. The player's
 * camera first glides to the kill camera, then the kill animation runs, its event marks the hit,
 * and a separate timer ends the scene. The hit drives the attack event, the blood particles and
 * the blood screen. The later tests run the same scene through the hunter's visual, which adds the
 * sounds, and cover a visual that has no such scene.
 */
#include "game/characters/player_death_animator.h"

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/effects/particle_system.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/characters/hunter/hunter_skin.h"
#include "game/characters/hunter/hunter_visual.h"

namespace Shadehold::Characters {
namespace {

using Engine::GameObject;

// Idle until "KillPlayer", then a 2 s kill whose hit is at half way.
std::shared_ptr<const Engine::AnimatorController> KillController() {
    // The event position is a share of the state's length, so 0.5 of 2 s puts the hit 1 s into the
    // kill. Kill neither loops nor has a transition out, so one trigger gives one hit.
    auto build = Engine::AnimatorController::Build({
        .name = "kill",
        .parameters = {{.name = "KillPlayer"}},
        .layers =
            {{.name = "Base",
              .states = {{.name = "Idle", .loop = true},
                         {.name = "Kill", .length = 2, .events = {{0.5f, "OnPlayerKill"}}}},
              .transitions = {{.from = "Idle", .to = "Kill", .conditions = {{"KillPlayer"}}}}}},
    });
    EXPECT_TRUE(build.controller) << build.error;
    return build.controller;
}

// Holds references to objects created in the engine, and each test builds its Runtime first. The
// order of the members matters: they initialise from top to bottom, and the death animator takes
// the addresses of the kill camera, particles and animator declared above it.
struct DeathScene {
    GameObject& root = GameObject::Create("Skin");
    GameObject& killCamera = GameObject::Create("KillCamera", &root.GetTransform());
    GameObject& playerCamera = GameObject::Create("PlayerCamera");
    Engine::ParticleSystem& blood = root.AddComponent<Engine::ParticleSystem>();
    Engine::Animator& animator =
        root.AddComponent<Engine::Animator>(Engine::AnimatorDef{.controller = KillController()});
    PlayerDeathAnimator& death =
        root.AddComponent<PlayerDeathAnimator>(PlayerDeathAnimatorDef{.animator = &animator,
                                                                      .cameraObject = &killCamera,
                                                                      .particles = {&blood},
                                                                      .cameraTransitDuration = 0.5f,
                                                                      .fullAnimationDuration = 3});
    int attacks = 0;

    DeathScene() {
        // Away from the origin and switched off, the kill camera makes both the player camera's
        // glide and the later switch visible.
        killCamera.GetTransform().SetPosition({4, 2, 1});
        killCamera.SetActive(false);
        death.OnAttack.Add([this] { ++attacks; });
    }
};

TEST(PlayerDeathAnimator, TransitThenKillAnimationWithItsHitAndTheEndInRealTime) {
    Engine::Runtime runtime({.frameTime = 0.05f});
    DeathScene scene;
    GameObject& bloodObject = GameObject::CreateWith<Engine::UI::RectTransform>("Blood");
    auto& bloodImage = bloodObject.AddComponent<Engine::UI::Image>();
    bool transited = false, ended = false;
    float endedAt = 0;
    // The calls are chained: the end of the transit starts Play, and Play's own callback notes the
    // time of the end. The callbacks capture locals by reference, which works because the frames
    // run inside this function.
    scene.death.TransitCamera(scene.playerCamera.GetTransform(), [&] {
        transited = true;
        EXPECT_FALSE(scene.killCamera.ActiveSelf())
            << "the kill camera shows only after the transit";
        scene.death.Play(&bloodImage, [&] {
            ended = true;
            endedAt = Engine::Time::UnscaledTime();
        });
    });
    // The transit takes 0.5 s, so it is still under way at 0.45 s and done by 0.55 s.
    runtime.RunFor(0.45f);
    EXPECT_FALSE(transited);
    runtime.RunFor(0.1f);
    ASSERT_TRUE(transited);
    EXPECT_FALSE(scene.playerCamera.ActiveSelf())
        << "the player's camera is hidden at the kill camera";
    EXPECT_EQ(scene.playerCamera.GetTransform().Position(),
              scene.killCamera.GetTransform().Position());
    EXPECT_TRUE(scene.killCamera.ActiveSelf());
    EXPECT_EQ(bloodImage.GetColor().a, 0) << "the blood screen starts clear";
    const float playStart = Engine::Time::UnscaledTime();
    // At half speed the hit, 1 s into the animation, comes after 2 s of real time. The end must
    // still come 3 s after the start; counted in scaled time it would take 6 s.
    Engine::Time::SetTimeScale(0.5f);  // the end counts real time; the animation slows down
    runtime.RunFor(2.2f);
    EXPECT_EQ(scene.attacks, 1) << "the hit comes at half the kill animation";
    EXPECT_TRUE(scene.blood.IsPlaying());
    runtime.RunFor(1.2f);
    ASSERT_TRUE(ended);
    // The start is read after the frame in which Play ran, so the tolerance is slightly more than
    // one frame of 0.05 s.
    EXPECT_NEAR(endedAt - playStart, 3, 0.06f);
    EXPECT_EQ(scene.attacks, 1);
    EXPECT_GT(bloodImage.GetColor().a, 0.5f) << "the blood screen fades in from the hit";
}

TEST(PlayerDeathAnimator, RunsWithoutABloodScreenAndSurvivesItsOwnDestruction) {
    Engine::Runtime runtime;
    DeathScene scene;
    bool ended = false;
    scene.death.Play(nullptr, [&] { ended = true; });
    runtime.RunFor(1.1f);
    EXPECT_EQ(scene.attacks, 1);
    // The hit at 1 s has passed but the end, due at 3 s, has not. The next 3 s run well beyond it,
    // so a timer that outlived the object would set the flag.
    Engine::Destroy(scene.root);  // the level closes during the scene
    runtime.RunFor(3);
    EXPECT_FALSE(ended) << "a destroyed scene never calls back";
}

TEST(HunterVisualKillScene, TheKillClipStartsWithTheTransitTheKillSoundAtTheHit) {
    Engine::Runtime runtime({.frameTime = 0.05f});
    auto clip = [](const char* name, float length) {
        return std::make_shared<const Engine::AudioClip>(
            Engine::AudioClip{.name = name, .length = length});
    };
    GameObject& hunter = GameObject::Create("Hunter");
    auto& source = hunter.AddComponent<Engine::AudioSource>();
    DeathScene first;
    GameObject& other = GameObject::Create("OtherSkin", &hunter.GetTransform());
    first.root.GetTransform().SetParent(&hunter.GetTransform(), true);
    // The skin links the visual to the death scene: it carries the death animator and the clip
    // that accompanies the whole kill.
    auto& skinA = first.root.AddComponent<Hunter::HunterSkin>(Hunter::HunterSkinDef{
        .playerDeathAnimator = &first.death, .audioKillPlayer = clip("kill_player", 4)});
    auto& skinB = other.AddComponent<Hunter::HunterSkin>();
    auto& visual = hunter.AddComponent<Hunter::HunterVisual>(Hunter::HunterVisualDef{
        .skins = {&skinB, &skinA}, .soundSource = &source, .killSound = clip("kill", 0.5f)});
    visual.SetSkin(0);
    visual.SetSkin(1);
    EXPECT_FALSE(other.ActiveSelf()) << "a new skin hides the one shown before";
    EXPECT_TRUE(first.root.ActiveSelf());

    GameObject& cameraObject = GameObject::Create("Camera");
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    bool done = false;
    visual.PlayKillPlayer(camera, nullptr, [&] { done = true; });
    // One step is enough to start the long clip on the source itself. The short kill sound is a
    // one-shot, so it can play at the hit without replacing that clip.
    runtime.Step();
    EXPECT_EQ(source.Clip()->name, "kill_player") << "the kill clip plays from the transit on";
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.OneShotCount(), 0);
    runtime.RunFor(0.5f);  // transit done: the kill animation starts
    EXPECT_TRUE(first.killCamera.ActiveSelf());
    // About 1.6 s have now run: 0.5 s of transit and the 1 s up to the hit fall within them.
    runtime.RunFor(1.05f);  // its hit, half way through the 2 s kill
    EXPECT_EQ(first.attacks, 1);
    EXPECT_EQ(source.OneShotCount(), 1) << "the kill sound plays at the hit";
    // The end is due 0.5 + 3 = 3.5 s after the start, and this brings the total to 4.1 s.
    runtime.RunFor(2.5f);
    EXPECT_TRUE(done);
}

TEST(HunterVisualKillScene, WithoutADeathSceneTheCallbackComesAtOnce) {
    Engine::Runtime runtime;
    GameObject& hunter = GameObject::Create("Hunter");
    auto& visual = hunter.AddComponent<Hunter::HunterVisual>();
    auto& camera = GameObject::Create("Camera").AddComponent<Engine::Camera>();
    bool done = false;
    // No frame runs between this call and the check, so the callback is made inside PlayKillPlayer
    // itself; a caller must be ready for it before the call returns.
    visual.PlayKillPlayer(camera, nullptr, [&] { done = true; });
    EXPECT_TRUE(done);
}

}  // namespace
}  // namespace Shadehold::Characters
