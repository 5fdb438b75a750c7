/*
 * Checks the character animators first as data and then in play. The data test compares the states
 * that BuildCharacterAnimators makes with a table of loops and events. The fixture tests
 * instantiate a hunter bot from the templates and work on its skins: one compares their parts and
 * colours, the other plays their death scenes through HunterVisual while it steps the runtime. The
 * scene test changes the global time scale and takes its times in unscaled time, so every pass has
 * to set the scale back before it measures.
 */
#include "content/characters/character_animators.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/characters/character_templates.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/effects/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "game/characters/hunter/hunter_skin.h"
#include "game/characters/hunter/hunter_visual.h"
#include "game/characters/player_death_animator.h"

namespace Shadehold::Content {
namespace {

using Engine::AnimatorController;
using Engine::GameObject;

// Returns the first state of that name, layer by layer, or nullptr. The pointer leads into the
// controller's own layers, so it holds only while the controller lives.
const AnimatorController::State* StateOf(const AnimatorController& controller, const char* state) {
    for (const auto& layer : controller.Layers()) {
        for (const auto& s : layer.states) {
            if (s.name == state) return &s;
        }
    }
    return nullptr;
}

TEST(CharacterAnimators, EveryStateHasItsLengthLoopAndTheEventsAtTheirAuthoredMoments) {
    const CharacterAnimators animators = BuildCharacterAnimators();
    // The controller pointers are borrowed from animators, which has to outlive the table. The
    // events are listed in the order in which the state holds them.
    struct Expect {
        const AnimatorController* controller;
        const char* state;
        bool loop;
        std::vector<std::pair<std::string, float>> events;
    };
    // An empty event list is a check too: a state that gains an event fails on the size
    // comparison.
    const std::vector<Expect> table = {
        {animators.survivor.get(), "Idle", true, {}},
        {animators.survivor.get(), "Run", true, {}},
        {animators.survivor.get(), "Victory", true, {}},
        {animators.survivor.get(), "HandsIdle", true, {}},
        {animators.survivor.get(), "HandsRun", true, {}},
        {animators.survivor.get(), "HandsHit", false, {}},
        {animators.survivor.get(),
         "HandsAttack",
         false,
         {{"StartGasSpraying", GasSprayStartTime}, {"StopGasSpraying", GasSprayStopTime}}},
        {animators.hunterSkin.get(), "Run", true, {}},
        {animators.hunterSkin.get(), "Attack", false, {}},
        {animators.hunterSkin.get(), "Stun", true, {}},
        {animators.hunterSkin.get(), "Victory", true, {}},
        {animators.tongue.get(), "Attack", false, {{"OnAttackTongue", TongueHitTime}}},
        {animators.killScene.get(), "KillPlayer", false, {{"OnPlayerKill", KillHitTime}}},
    };
    for (const Expect& e : table) {
        SCOPED_TRACE(e.controller->Name() + "/" + e.state);
        const AnimatorController::State* state = StateOf(*e.controller, e.state);
        // Fatal, as are the size check below and its return from the test: the lines after them
        // dereference the state and index both event lists.
        ASSERT_NE(state, nullptr);
        EXPECT_GT(state->length, 0);
        EXPECT_EQ(state->loop, e.loop);
        ASSERT_EQ(state->events.size(), e.events.size());
        for (size_t i = 0; i < e.events.size(); ++i) {
            EXPECT_EQ(state->events[i].operationName, e.events[i].first);
            EXPECT_FLOAT_EQ(state->events[i].normalizedTime, e.events[i].second);
            // The table uses the same constants as the animators, so equality alone would still
            // hold if a constant moved to 0 or 1. These two lines keep each event strictly inside
            // its clip.
            EXPECT_GT(state->events[i].normalizedTime, 0);
            EXPECT_LT(state->events[i].normalizedTime, 1);
        }
    }
    EXPECT_LT(GasSprayStartTime, GasSprayStopTime);
    // The loop above has already ended the test if KillPlayer is missing, so the result can be
    // dereferenced here.
    EXPECT_FLOAT_EQ(StateOf(*animators.killScene, "KillPlayer")->length, KillSceneLength);
}

// The members are built in the order they are declared, and each needs the one before: the hunter
// comes from the templates and the skins from the hunter. Keep that order. A frame is 0.05 s,
// which the tolerances of the scene test build on.
class HunterSkinsTest : public testing::Test {
protected:
    Engine::Runtime runtime{{.seed = 2, .frameTime = 0.05f}};
    CharacterTemplates templates = MakeCharacterTemplates({});
    GameObject& hunter = templates.hunterBot.Instantiate();
    // The skins start inactive, so the search has to take in inactive objects.
    std::vector<Characters::Hunter::HunterSkin*> skins =
        hunter.GetComponentsInChildren<Characters::Hunter::HunterSkin>(true);
};

TEST_F(HunterSkinsTest, TheLooksDifferInOutlineAndColour) {
    ASSERT_EQ(int(skins.size()), HunterSkinCount);
    // Equal entries collapse in a set, so its size reaches the number of skins only if no two are
    // alike. With three skins, two of the same outline would leave a size of two.
    std::set<std::set<std::string>> outlines;
    std::set<std::tuple<float, float, float>> hides;
    for (auto* skin : skins) {
        std::set<std::string> parts;
        for (auto* renderer :
             skin->GetGameObject().GetComponentsInChildren<Engine::Renderer>(true)) {
            // Only direct children of the skin count towards the outline; renderers deeper down
            // are passed over.
            if (renderer->GetTransform().Parent() == &skin->GetTransform())
                parts.insert(renderer->GetGameObject().Name());
        }
        outlines.insert(parts);
        const Engine::Color hide = skin->GetTransform()
                                       .Find("Torso")
                                       ->GetGameObject()
                                       .GetComponent<Engine::Renderer>()
                                       ->SharedMaterial()
                                       ->color;
        hides.insert({hide.r, hide.g, hide.b});
    }
    EXPECT_EQ(int(outlines.size()), HunterSkinCount) << "each look has its own parts";
    EXPECT_EQ(int(hides.size()), HunterSkinCount) << "and its own hide";
}

// Each look's death scene, as hide mode plays it: the kill clip from the transit on, the kill
// camera after it, the hit at its authored moment with the kill sound and blood, and the end
// after the full time of real time, the game slowed to half speed meanwhile.
TEST_F(HunterSkinsTest, EachLooksDeathSceneRunsInOrderAndEndsInRealTime) {
    auto* visual = hunter.GetComponent<Characters::Hunter::HunterVisual>();
    auto* voice =
        hunter.GetTransform().Find("Voice")->GetGameObject().GetComponent<Engine::AudioSource>();
    for (int index = 0; index < HunterSkinCount; ++index) {
        SCOPED_TRACE(skins[size_t(index)]->GetGameObject().Name());
        visual->SetSkin(index);
        Characters::PlayerDeathAnimator* scene = skins[size_t(index)]->PlayerDeathAnimator();
        ASSERT_NE(scene, nullptr);
        GameObject& killCamera = scene->GetTransform().Find("KillCamera")->GetGameObject();
        auto* blood = scene->GetTransform()
                          .Find("KillBlood")
                          ->GetGameObject()
                          .GetComponent<Engine::ParticleSystem>();
        auto* animator = scene->GetComponent<Engine::Animator>();
        // A new camera for each pass, because the scene switches the one it is given off.
        GameObject& cameraObject = GameObject::Create("PlayerCamera");
        auto& camera = cameraObject.AddComponent<Engine::Camera>();
        // The pass before left the game at half speed, and the transit is measured at full speed.
        Engine::Time::SetTimeScale(1);
        runtime.Step();

        const float start = Engine::Time::UnscaledTime();
        // -1 stands for "not yet"; the second waiting loop runs on while doneAt is negative.
        float hitAt = -1, doneAt = -1;
        // This callback and the one given to PlayKillPlayer write to locals of the pass by
        // reference, so neither may fire after the pass is over.
        scene->OnAttack.Add([&] { hitAt = Engine::Time::UnscaledTime(); });
        // The voice is shared by all passes and its count goes on growing, so the check compares
        // with the count before the scene.
        const int oneShots = voice->OneShotCount();
        visual->PlayKillPlayer(camera, nullptr, [&] { doneAt = Engine::Time::UnscaledTime(); });
        EXPECT_EQ(voice->Clip(), skins[size_t(index)]->AudioKillPlayer());
        EXPECT_TRUE(voice->IsPlaying());
        EXPECT_FALSE(killCamera.ActiveSelf());
        // The player's camera going inactive marks the end of the transit. The limit of 100
        // frames, 5 s, keeps a scene that never gets there from hanging the test.
        for (int frame = 0; frame < 100 && cameraObject.ActiveSelf(); ++frame) runtime.Step();
        EXPECT_TRUE(killCamera.ActiveSelf()) << "shown when the transit is over";
        const float transitEnd = Engine::Time::UnscaledTime();
        // The end is noticed only between frames, so the tolerance is a little more than one frame
        // of 0.05 s.
        EXPECT_NEAR(transitEnd - start, 0.6f, 0.06f);
        Engine::Time::SetTimeScale(0.5f);
        runtime.Step();
        EXPECT_EQ(animator->CurrentStateName(), "KillPlayer");
        while (doneAt < 0 && Engine::Time::UnscaledTime() < start + 20) runtime.Step();
        // At half speed the hit comes twice as late in real time.
        EXPECT_NEAR(hitAt - transitEnd, 2 * KillHitTime * KillSceneLength, 0.1f);
        EXPECT_EQ(voice->OneShotCount(), oneShots + 1) << "the kill sound at the hit";
        EXPECT_TRUE(blood->IsAlive());
        // Were this wait in game time, half speed would double it to 2 * (KillSceneLength + 0.8).
        EXPECT_NEAR(doneAt - transitEnd, KillSceneLength + 0.8f, 0.06f)
            << "the full time counts real time";
        Engine::Destroy(cameraObject);
        runtime.RunFor(2);
    }
}

}  // namespace
}  // namespace Shadehold::Content
