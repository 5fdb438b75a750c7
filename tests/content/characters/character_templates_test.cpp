/*
 * Instantiates the character templates without a level and checks how they are put together and
 * whether their parts work with each other: names, layers, component order, skins, the tongue, the
 * spray, sounds and death. Each test gets its own runtime and templates from the fixture. Time
 * passes only when a test steps the runtime, so a check placed between two steps also tells at
 * which moment something happened.
 */
#include "content/characters/character_templates.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/effects/particle_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/rigidbody.h"
#include "game/characters/hunter/hunter.h"
#include "game/characters/hunter/hunter_ai.h"
#include "game/characters/hunter/hunter_skin.h"
#include "game/characters/hunter/hunter_visual.h"
#include "game/characters/hunter/tongue.h"
#include "game/characters/survivor/player_survivor.h"
#include "game/characters/survivor/survivor.h"
#include "game/characters/survivor/survivor_visual.h"
#include "game/game_data/hunter_config.h"
#include "game/game_data/survivor_config.h"
#include "game/level_flow/props/gas_spray.h"

using namespace Engine;
using namespace Shadehold;
using Characters::Hunter::Hunter;
using Characters::Survivor::Survivor;

namespace {

// The runtime is declared first, so it exists before the templates are made and outlives them.
class CharacterTemplatesTest : public ::testing::Test {
protected:
    Runtime runtime{{.seed = 5}};
    Content::CharacterTemplates templates = Content::MakeCharacterTemplates({});

    // Rounds up to whole frames: with frames of 0.05 s, 0.12 s takes three steps, at t = 0, 0.05
    // and 0.10. The sum of floats may add one more, so callers should not wait for an exact frame.
    void StepSeconds(float seconds) {
        for (float t = 0; t < seconds; t += runtime.Settings().frameTime) runtime.Step();
    }
};

// The cases are made before any fixture exists, so a case holds a pointer to the member, and the
// test applies it to its own templates. The name is both the expected object name and the suffix
// of the test's name, so it has to be unique and made of letters, digits or underscores.
struct TemplateCase {
    std::string name;
    Engine::Template Content::CharacterTemplates::*member;
    int layer;
};

class EveryCharacterTemplate : public CharacterTemplatesTest,
                               public ::testing::WithParamInterface<TemplateCase> {};

// Walks down the whole tree and stops at the first object on another layer. An object without
// children is judged by its own layer alone.
bool AllOnLayer(const GameObject& object, int layer) {
    if (object.Layer() != layer) return false;
    for (int i = 0; i < object.GetTransform().ChildCount(); ++i) {
        if (!AllOnLayer(object.GetTransform().GetChild(i).GetGameObject(), layer)) return false;
    }
    return true;
}

TEST_P(EveryCharacterTemplate, InstantiatesNamedOnItsLayerThroughout) {
    const TemplateCase& c = GetParam();
    GameObject& character = (templates.*c.member).Instantiate();
    EXPECT_EQ(character.Name(), c.name);
    EXPECT_TRUE(AllOnLayer(character, c.layer));
}

INSTANTIATE_TEST_SUITE_P(
    Table, EveryCharacterTemplate,
    ::testing::Values(
        TemplateCase{"SurvivorBot", &Content::CharacterTemplates::survivorBot, Layers::Survivor},
        TemplateCase{"PlayerSurvivor", &Content::CharacterTemplates::playerSurvivor,
                     Layers::Survivor},
        TemplateCase{"HunterBot", &Content::CharacterTemplates::hunterBot, Layers::Hunter},
        TemplateCase{"PlayerHunter", &Content::CharacterTemplates::playerHunter, Layers::Hunter}),
    [](const auto& info) { return info.param.name; });

// The place of the first component that is a T or derived from it, or -1 if there is none. The
// place in the list stands for the order of adding.
template <class T>
int IndexOf(const GameObject& object) {
    const auto& components = object.Components();
    for (size_t i = 0; i < components.size(); ++i) {
        if (dynamic_cast<T*>(components[i].get())) return int(i);
    }
    return -1;
}

// A driver has to step before its body, or the body would act on the input of the frame before.
TEST_F(CharacterTemplatesTest, DriversThatFindTheirBodyAreAddedBeforeIt) {
    GameObject& player = templates.playerSurvivor.Instantiate();
    EXPECT_LT(IndexOf<Characters::Survivor::PlayerSurvivor>(player), IndexOf<Survivor>(player));
    GameObject& hunter = templates.hunterBot.Instantiate();
    EXPECT_LT(IndexOf<Characters::Hunter::HunterAI>(hunter), IndexOf<Hunter>(hunter));
    // The two whose driver takes the body at construction are checked by what the body's
    // step sees (balance_test).
}

TEST_F(CharacterTemplatesTest, TheHunterHasThreeSkinsEachWithItsStatesAndClips) {
    using Member = Engine::Template Content::CharacterTemplates::*;
    for (Member member :
         {&Content::CharacterTemplates::hunterBot, &Content::CharacterTemplates::playerHunter}) {
        GameObject& object = (templates.*member).Instantiate();
        // None of the skins is active before SetSkin, as checked below, so the search includes
        // inactive objects.
        auto skins = object.GetComponentsInChildren<Characters::Hunter::HunterSkin>(true);
        ASSERT_EQ(int(skins.size()), Content::HunterSkinCount);
        for (Characters::Hunter::HunterSkin* skin : skins) {
            SCOPED_TRACE(skin->GetGameObject().Name());
            EXPECT_FALSE(skin->GetGameObject().ActiveSelf());
            ASSERT_NE(skin->Animator(), nullptr);
            // The lookup goes by hash on layer 0, and a negative index means that the state is not
            // there. A look lacking one of these could not show that part of the game.
            for (const char* state : {"Idle", "Stun", "Run", "Attack", "KillPlayer", "Victory"}) {
                EXPECT_GE(
                    skin->Animator()->Controller()->FindState(0, Animator::StringToHash(state)), 0)
                    << state;
            }
            // Taking the addresses works because the accessors return references; one returning by
            // value would not compile here.
            for (const auto* clip : {&skin->AudioHunting(), &skin->AudioChasing(),
                                     &skin->AudioKillPlayer(), &skin->WinSound()}) {
                ASSERT_NE(*clip, nullptr);
                EXPECT_GT((*clip)->length, 0);
            }
        }
        EXPECT_NE(skins[0]->AudioHunting(), skins[1]->AudioHunting());
        auto* visual = object.GetComponent<Characters::Hunter::HunterVisual>();
        // Choosing the third look has to switch on that skin and leave the first one off.
        visual->SetSkin(2);
        EXPECT_TRUE(skins[2]->GetGameObject().ActiveSelf());
        EXPECT_FALSE(skins[0]->GetGameObject().ActiveSelf());
        // The camera point has to be a transform of its own and not the skin's root, and to lie
        // higher than 1.5.
        ASSERT_NE(visual->CameraPoint(), &skins[2]->GetTransform());
        EXPECT_GT(visual->CameraPoint()->Position().y, 1.5f);
    }
}

TEST_F(CharacterTemplatesTest, TheTongueIsHiddenAndItsAttackKillsThroughTheAnimationEvent) {
    GameData::HunterConfig hunterConfig({.speedPercent = 15, .stunDuration = 1});
    GameData::SurvivorConfig survivorConfig({.speed = 4, .stamina = 100});
    GameObject& object = templates.hunterBot.Instantiate();
    Hunter* hunter = object.GetComponent<Hunter>();
    hunter->Initialize(hunterConfig, survivorConfig);
    Characters::Hunter::Tongue* tongue = hunter->Tongue();
    ASSERT_NE(tongue, nullptr);
    EXPECT_FALSE(tongue->GetGameObject().ActiveInHierarchy());

    // The victim stands 4 units along z from the hunter, which was instantiated without a
    // position.
    GameObject& victimObject =
        templates.survivorBot.Instantiate(nullptr, {0, 0, 4}, Math::Identity());
    Survivor* victim = victimObject.GetComponent<Survivor>();
    victim->Initialize(survivorConfig);
    // The tongue is hidden until the power-up switches it on; Initialize then gives it the
    // survivors it may attack.
    hunter->ActivateTonguePowerUp(true);
    tongue->Initialize({victim});
    runtime.Step();
    EXPECT_EQ(tongue->SurvivorToAttack(), victim);
    // One step is enough to pick the victim but must not kill it. This separates choosing a target
    // from the hit, which comes later in the attack animation.
    EXPECT_FALSE(victim->IsDead);
    // Has to last beyond the hit event of the tongue's attack clip; a longer clip or a later event
    // needs a longer wait.
    StepSeconds(0.6f);  // the attack's hit moment
    EXPECT_TRUE(victim->IsDead);
    // The kill also has to be credited to the hunter that owns the tongue.
    EXPECT_EQ(hunter->Kills, 1);
}

TEST_F(CharacterTemplatesTest, TheSprayAttackStartsAndStopsFromTheHandsAnimation) {
    GameObject& player = templates.playerSurvivor.Instantiate();
    auto* visual = player.GetComponent<Characters::Survivor::SurvivorVisual>();
    auto* spray = player.GetComponentInChildren<Props::GasSpray>(true);
    ASSERT_NE(spray, nullptr);
    auto* gas = spray->GetGameObject().GetComponentInChildren<ParticleSystem>(true);
    // Counters and not flags, so that a callback fired twice shows up.
    int started = 0, finished = 0;
    visual->PlayGasSprayAttack([&] { ++started; }, [&] { ++finished; });
    runtime.Step();
    // The spray is in view from the first frame, but the gas waits for the start event of the
    // hands' clip.
    EXPECT_TRUE(spray->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(started, 0);
    // This wait has to end between the start and stop events: the gas is flowing and the attack is
    // not over.
    StepSeconds(0.5f);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(gas->IsEmitting());
    EXPECT_EQ(finished, 0);
    // By now about 1.5 s have passed, beyond the stop event. A start count still at 1 shows that
    // the attack did not begin again.
    StepSeconds(1.0f);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(gas->IsEmitting());
}

TEST_F(CharacterTemplatesTest, TheSurvivorsSoundsAreNamedClipsOnTheirSources) {
    GameObject& bot = templates.survivorBot.Instantiate();
    auto* visual = bot.GetComponent<Characters::Survivor::SurvivorVisual>();
    auto& clips = runtime.GetService<AudioClipRegistry>();
    for (const char* name : {"survivor_step_1", "survivor_scream_2", "survivor_panic",
                             "survivor_reload", "survivor_exhausted", "survivor_win"}) {
        auto clip = clips.Find(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->length, 0) << name;
    }
    // Voice and panic have a source each, so a scream does not cut off the panic sound.
    AudioSource* voice =
        bot.GetTransform().Find("Voice")->GetGameObject().GetComponent<AudioSource>();
    AudioSource* panic =
        bot.GetTransform().Find("Panic")->GetGameObject().GetComponent<AudioSource>();
    // Silent before the calls, so the checks after them show that the calls started the sound. No
    // step lies between, so both start at once.
    EXPECT_FALSE(voice->IsPlaying());
    visual->PlayScreamSound();
    visual->PlayPanicSound(true);
    EXPECT_TRUE(voice->IsPlaying());
    EXPECT_TRUE(panic->IsPlaying());
    EXPECT_EQ(panic->Clip(), clips.Find("survivor_panic"));
}

TEST_F(CharacterTemplatesTest, ASurvivorsDeathSwitchesItsLimbsToPhysics) {
    GameData::SurvivorConfig config({.speed = 4, .stamina = 100});
    GameObject& bot = templates.survivorBot.Instantiate();
    Survivor* survivor = bot.GetComponent<Survivor>();
    survivor->Initialize(config);
    auto limbs = bot.GetComponentsInChildren<Rigidbody>(true);
    // Without a minimum, a survivor with no limbs would pass both loops unchecked.
    ASSERT_GE(limbs.size(), 3u);
    // While the survivor lives, its limbs take no part in the physics: the bodies are kinematic
    // and their colliders off. Each limb needs a Collider on the same object as its Rigidbody.
    for (Rigidbody* limb : limbs) {
        EXPECT_TRUE(limb->IsKinematic());
        EXPECT_FALSE(limb->GetComponent<Collider>()->Enabled());
    }
    survivor->Kill();
    // Kill has to switch both before it returns, since no frame is stepped here.
    for (Rigidbody* limb : limbs) {
        EXPECT_FALSE(limb->IsKinematic());
        EXPECT_TRUE(limb->GetComponent<Collider>()->Enabled());
    }
    EXPECT_FALSE(bot.GetTransform().Find("NameLabel")->GetGameObject().ActiveSelf());
}

}  // namespace
