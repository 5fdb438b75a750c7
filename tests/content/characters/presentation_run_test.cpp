// A hide round on a shipped level, headless and seeded, watched through what the engine plays:
// the animators' states, the voices the audio system hears and the particle effects that run.
// Every presentation the round calls for shows up there: the bodies' and the hunter's states
// and sounds, footprints, blood and ragdolls, the props of the level, the player's death scene
// and the escape.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "content/levels/level_catalogue_loader.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/effects/particle_system.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/renderer.h"
#include "game/characters/hunter/hunter.h"
#include "game/characters/hunter/hunter_skin.h"
#include "game/characters/hunter/hunter_visual.h"
#include "game/characters/player_death_animator.h"
#include "game/characters/ragdoll_controller.h"
#include "game/characters/survivor/survivor_ai.h"
#include "game/characters/survivor/survivor_visual.h"
#include "game/level_flow/gameplay_task.h"
#include "game/level_flow/props/blinking_lamp.h"
#include "game/level_flow/props/evil_egg.h"
#include "game/level_flow/props/pumpkin.h"
#include "game/level_flow/props/tv_show.h"
#include "game/power_ups/flashlight.h"
#include "game/power_ups/gas_spray.h"
#include "game/power_ups/power_up_assets.h"
#include "tests/content/characters/hide_round_scene.h"

using namespace Shadehold;

namespace {

// When each state, voice and effect was first seen (game time), sampled every frame.
class PresentationRecord {
public:
    // Keeps a reference, so the level's root object must outlive the record.
    explicit PresentationRecord(Engine::GameObject& level) : _level(level) {}

    // Must run after every step: a state or sound that starts and ends between two samples is
    // missed. The times stored are therefore those of the first sample that saw a thing, up to a
    // frame after it began.
    void Sample() {
        const float now = Engine::Time::GameTime();
        // Animators on inactive objects are left out by the `false`, and disabled ones by the
        // check below.
        for (Engine::Animator* animator : _level.GetComponentsInChildren<Engine::Animator>(false)) {
            if (!animator->Enabled()) continue;
            for (int layer = 0; layer < animator->LayerCount(); ++layer) {
                // The key joins the object's name and the state's, such as "Shade:Run", so the
                // same state on differently named objects stays apart. Objects sharing a name
                // share an entry, as the bots do with "Model".
                Note(states,
                     animator->GetGameObject().Name() + ":" + animator->CurrentStateName(layer),
                     now);
            }
        }
        auto& audio = Engine::Runtime::Current().GetService<Engine::AudioSystem>();
        for (const Engine::AudibleVoice& voice : audio.Audible()) {
            if (voice.clip) Note(sounds, voice.clip->name, now);
        }
        // Inactive objects are searched too; whether an effect counts is decided by `IsPlaying`
        // alone.
        for (Engine::ParticleSystem* effect :
             _level.GetComponentsInChildren<Engine::ParticleSystem>(true)) {
            if (effect->IsPlaying()) Note(effects, effect->GetGameObject().Name(), now);
        }
    }

    static bool Seen(const std::map<std::string, float>& record, const std::string& name) {
        return record.count(name) > 0;
    }
    // For clips picked from several variants, where a test can't know which one was played.
    static bool SeenAnyOf(const std::map<std::string, float>& record,
                          std::initializer_list<const char*> names) {
        for (const char* name : names) {
            if (Seen(record, name)) return true;
        }
        return false;
    }

    // Each maps a name to the game time at which it was first seen. Reading with `[]` adds a
    // missing name at time 0, so tests check with `Seen` first.
    std::map<std::string, float> states, sounds, effects;

private:
    static void Note(std::map<std::string, float>& record, const std::string& name, float now) {
        // `emplace` leaves an existing entry untouched, so the first time stands. If a sound is
        // seen at 3.0 and again at 7.5, the record keeps 3.0.
        record.emplace(name, now);
    }

    Engine::GameObject& _level;
};

class PresentationRunTest : public testing::Test, public Testing::HideRoundScene {
protected:
    // The old house's last level: every kind of prop stands in it.
    PresentationRunTest() : HideRoundScene("level_04.json") {
        // The hunter wears its chapter's look, as the launcher has it put on.
        EXPECT_TRUE(_catalogue.asset);
        // Chapters are matched by the address of the level, so the pointer must come from the same
        // catalogue as the chapters searched below.
        const LevelOrganization::LevelSO* level = _catalogue.asset->FindLevel("level_04");
        for (const auto& chapter : _catalogue.asset->Chapters()) {
            if (std::ranges::count(chapter->Levels(), level) > 0)
                Hunter().Hunter()->Visual()->SetSkin(chapter->MonsterSkinIndex());
        }
    }

    // Use this instead of the runtime's own `RunFor` wherever the record matters, as it samples
    // after each step. It goes on until the end time is reached, so it can overrun by part of a
    // frame.
    void Run(float seconds) {
        const float end = Engine::Time::GameTime() + seconds;
        while (Engine::Time::GameTime() < end) {
            _runtime.Step();
            record.Sample();
        }
    }
    // Searches inactive objects as well, and gives the first match under the level's environment.
    template <class T>
    T* Prop() const {
        return _level.environment->GetComponentInChildren<T>(true);
    }
    Characters::Hunter::HunterSkin& Skin() { return *Hunter().Hunter()->Visual()->CurrentSkin(); }

    GameData::AssetLoad<LevelOrganization::LevelCatalogue> _catalogue =
        Content::LoadLevelCatalogue(Testing::Assets);
    // Bound to the root that the base class has already built, since base classes are constructed
    // before members.
    PresentationRecord record{*_level.root};
};

TEST_F(PresentationRunTest, TheHuntTheLevelsPropsAndThePlayersDeathAllShow) {
    using Record = PresentationRecord;
    // Invisible, the hunter takes the bots first; the see-through hands blink later on.
    Engine::Renderer* hand = nullptr;
    // Finds the renderer by its object's name. Its material's alpha is what shows the player's
    // invisibility below.
    for (auto* renderer :
         Player().GetGameObject().GetComponentsInChildren<Engine::Renderer>(true)) {
        if (renderer->GetGameObject().Name() == "HandL") hand = renderer;
    }
    ASSERT_NE(hand, nullptr);
    Player().ActivateInvisibilityPowerUp(true, 5);
    // The alpha right after activation is the lowest value the blinking may reach; it is compared
    // with the smallest sample further down.
    const float seeThrough = hand->Material()->color.a;
    EXPECT_LT(seeThrough, 1);
    std::set<float> handAlphas;
    auto* blinking = Prop<Effects::BlinkingLamp>();
    auto* blinkingLight = blinking->GetGameObject().GetComponentInChildren<Engine::Light>();
    int blinks = 0;
    bool lit = blinkingLight->Enabled();
    Characters::Survivor::Survivor* victim = nullptr;
    // The bots can only be caught after the hiding phase, so the limit is a minute beyond it. The
    // loop ends earlier, at the first dead bot.
    const float huntEnd = Config().TimeToHide + 60;
    while (Engine::Time::GameTime() < huntEnd && !victim) {
        Run(0.1f);
        // Counts changes between samples 0.1 seconds apart. A lamp that switches twice between two
        // samples goes unnoticed, so the count is a lower bound.
        if (blinkingLight->Enabled() != lit) ++blinks, lit = !lit;
        // A set keeps distinct values only: a steady alpha would leave one entry, while more than
        // three show that it really changes.
        if (Engine::Time::GameTime() > 6) handAlphas.insert(hand->Material()->color.a);
        for (Characters::Survivor::SurvivorAI* bot : _mode->Bots()) {
            if (bot->Survivor()->IsDead) victim = bot->Survivor();
        }
    }
    ASSERT_NE(victim, nullptr) << "the hunter catches a bot";
    // Every survivor wears its own colour, on its shirt and its footprints.
    std::set<std::tuple<float, float, float>> colours;
    for (Characters::Survivor::Survivor* survivor : _mode->Survivors()) {
        const Engine::Color colour = survivor->Visual()->Color();
        colours.insert({colour.r, colour.g, colour.b});
        for (auto* renderer :
             survivor->GetGameObject().GetComponentsInChildren<Engine::Renderer>(true)) {
            if (renderer->GetGameObject().Name() == "Torso") {
                EXPECT_EQ(renderer->Material()->color, colour);
            }
        }
        Engine::ParticleSystem* footprints = survivor->GetTransform()
                                                 .Find("Footprints")
                                                 ->GetGameObject()
                                                 .GetComponent<Engine::ParticleSystem>();
        EXPECT_EQ(footprints->StartColor(), colour);
    }
    EXPECT_EQ(colours.size(), _mode->Survivors().size());
    EXPECT_GT(handAlphas.size(), 3u) << "the hands blink";
    // A set is sorted, so its first element is the lowest alpha sampled. The small margin allows
    // for rounding.
    EXPECT_GE(*handAlphas.begin(), seeThrough - 1e-4f);
    Run(1);  // the attack plays after the step it began in
    EXPECT_TRUE(Record::Seen(record.states, "Model:Idle"));
    EXPECT_TRUE(Record::Seen(record.states, "Model:Run")) << "the bots run";
    EXPECT_TRUE(Record::Seen(record.states, "Hands:HandsIdle")) << "the player's hands";
    EXPECT_TRUE(Record::Seen(record.sounds, "survivor_reload")) << "stamina restored";
    EXPECT_TRUE(Record::Seen(record.states, "Shade:Run")) << "the chapter's look hunts";
    EXPECT_TRUE(Record::Seen(record.states, "Shade:Attack"));
    EXPECT_TRUE(Record::Seen(record.sounds, "shade_hunting"));
    EXPECT_TRUE(Record::Seen(record.sounds, "shade_chasing"));
    EXPECT_TRUE(Record::Seen(record.sounds, "hunter_attack"));
    EXPECT_TRUE(Record::SeenAnyOf(record.sounds, {"hunter_step_1", "hunter_step_2"}));
    EXPECT_TRUE(Record::SeenAnyOf(record.sounds,
                                  {"survivor_scream_1", "survivor_scream_2", "survivor_scream_3"}));
    EXPECT_TRUE(Record::Seen(record.effects, "Footprints"));
    EXPECT_TRUE(Record::Seen(record.effects, "BloodSplat"));
    EXPECT_TRUE(Record::Seen(record.effects, "BloodPool"));
    EXPECT_TRUE(victim->GetComponent<Base::RagdollController>()->IsActive)
        << "the caught bot falls as a ragdoll";
    EXPECT_GT(blinks, 4) << "the blinking lamp flickers";
    // Only the start of the key is compared, so any state of any animator whose object name begins
    // this way will do.
    EXPECT_TRUE(std::any_of(record.states.begin(), record.states.end(), [](const auto& state) {
        return state.first.starts_with("WallHand");
    })) << "the wall hand moves";
    const Engine::Transform& coin = _level.coins.front()->GetTransform().GetChild(0);
    EXPECT_GT(Engine::Math::Angle(coin.LocalRotation(), Engine::Math::Identity()), 1)
        << "the coins spin";

    // Each task done: the screen switches on and plays, the pumpkin's eyes light up and the
    // egg bursts at the third.
    auto* tv = Prop<Props::TVShow>();
    auto* egg = Prop<Props::EvilEgg>();
    auto* pumpkin = Prop<Props::Pumpkin>();
    EXPECT_EQ(tv->ScreenMaterial()->mainTexture, "tv_off");
    std::set<std::string> shown;
    int done = 0;
    for (LevelTasks::GameplayTask* task : _configurator->Tasks()) {
        // After the third task the rest are passed over, so the egg and the screen are checked
        // against exactly three completions.
        if (!task->Active || done == 3) continue;
        task->AddCompletionTime(1000);
        ++done;
        // Compared with a condition, so it checks both ways: the slime must be hidden after the
        // first and second task and shown after the third.
        EXPECT_EQ(egg->GetTransform().Find("Slime")->GetGameObject().ActiveSelf(), done == 3);
        // The screen is sampled ten times after each task, thirty in all. The exact comparison
        // below fails if a cartoon picture is missing, and also if "tv_off" shows even once.
        for (int frame = 0; frame < 10; ++frame) {
            Run(0.1f);
            shown.insert(tv->ScreenMaterial()->mainTexture);
        }
    }
    ASSERT_EQ(done, 3);
    EXPECT_EQ(shown, (std::set<std::string>{"tv_cartoon_1", "tv_cartoon_2", "tv_cartoon_3"}));
    EXPECT_FLOAT_EQ(pumpkin->EyesMaterial()->color.a, 1);

    // The player caught: the kill clip with the camera's transit, then the kill scene, its hit
    // with the kill sound and the blood, over the hunter's own attack.
    Player().ActivateInvisibilityPowerUp(false, 0);
    EXPECT_EQ(hand->Material()->color.a, 1) << "the blinking ends fully opaque";
    Engine::Transform& hunter = Hunter().GetTransform();
    // Puts the player three units ahead of the hunter, along the way it faces, so that the chase
    // is short.
    Player().GetTransform().SetPosition(hunter.Position() + hunter.Forward() * 3.0f);
    // Up to 500 short runs of 0.02 seconds, at least 10 seconds in all. Leaving at the first run
    // that finds the player dead keeps `caught` close to the real moment.
    for (int frame = 0; frame < 500 && !Player().IsDead; ++frame) Run(0.02f);
    ASSERT_TRUE(Player().IsDead);
    EXPECT_TRUE(Record::Seen(record.sounds, "survivor_panic")) << "chased, the player panics";
    const float caught = Engine::Time::GameTime();
    Run(4);
    Engine::GameObject& killCamera =
        Skin().PlayerDeathAnimator()->GetTransform().Find("KillCamera")->GetGameObject();
    EXPECT_TRUE(killCamera.ActiveSelf());
    EXPECT_FALSE(_configurator->PlayerCamera()->GetGameObject().ActiveSelf());
    // These are assertions, not expectations, because the times are read with `[]` below and a
    // missing name would give 0.
    ASSERT_TRUE(Record::Seen(record.sounds, "shade_kill_player"));
    ASSERT_TRUE(Record::Seen(record.states, "KillScene:KillPlayer"));
    ASSERT_TRUE(Record::Seen(record.sounds, "hunter_kill"));
    ASSERT_TRUE(Record::Seen(record.effects, "KillBlood"));
    const float clip = record.sounds["shade_kill_player"];
    const float scene = record.states["KillScene:KillPlayer"];
    const float hit = record.sounds["hunter_kill"];
    // The clip may have been sampled just before `caught` was read, hence the margin.
    EXPECT_GE(clip, caught - 0.1f);
    EXPECT_NEAR(scene - clip, 0.6f, 0.1f) << "the kill scene after the camera's transit";
    // The hit time is a fraction of the scene's length, so the product is in seconds. With a
    // fraction of 0.5 and a length of 2, the hit would come 1 second after the scene's start.
    EXPECT_NEAR(hit - scene, Content::KillHitTime * Content::KillSceneLength, 0.1f);
    EXPECT_NEAR(record.effects["KillBlood"], hit, 0.05f);
    EXPECT_TRUE(Player().GetComponent<Base::RagdollController>()->IsActive);
    EXPECT_EQ(_losses, (std::vector<bool>{false}));
}

TEST_F(PresentationRunTest, TheEscapeStopsTheFootprintsAndCheersWithTheWinSound) {
    Player().InvisibilityModeEnabled = true;
    Run(1);
    Engine::ParticleSystem* footprints = Player()
                                             .GetTransform()
                                             .Find("Footprints")
                                             ->GetGameObject()
                                             .GetComponent<Engine::ParticleSystem>();
    EXPECT_TRUE(footprints->IsPlaying());
    // Any active task may be the one that gives the key, so all of them are finished.
    for (LevelTasks::GameplayTask* task : _configurator->Tasks()) {
        if (task->Active) task->AddCompletionTime(1000);
    }
    ASSERT_TRUE(Player().HasKey());
    Player().GetTransform().SetPosition(_level.exit->GetTransform().Position() +
                                        Engine::Vector3(0, 0.1f, 0));
    // Long enough for the whole escape to play, as both the victory state and its sound must have
    // been sampled by the end.
    Run(10);
    EXPECT_FALSE(footprints->IsPlaying());
    EXPECT_TRUE(PresentationRecord::Seen(record.states, "Hands:Victory"));
    EXPECT_TRUE(PresentationRecord::Seen(record.sounds, "survivor_win"));
}

TEST_F(PresentationRunTest, TheHandsSprayAndShineAtTheHunterWhichReelsStunned) {
    Player().InvisibilityModeEnabled = true;
    // Half a second past the hiding phase, so the hunter has been released before it is held again
    // below.
    Run(Config().TimeToHide + 0.5f);
    auto powerUps = PowerUps::LoadPowerUpAssets(Testing::Assets / PowerUps::PowerUpAssets::File,
                                                *_catalogue.asset);
    ASSERT_TRUE(powerUps.asset);
    PowerUps::GasSpray* spray = nullptr;
    PowerUps::Flashlight* torch = nullptr;
    for (const auto& powerUp : powerUps.asset->powerUps) {
        // The assets hold power-ups through a common base, so the two kinds are picked out by
        // their type. The raw pointers stay owned by `powerUps`.
        if (auto* kind = dynamic_cast<PowerUps::GasSpray*>(powerUp.get())) spray = kind;
        if (auto* kind = dynamic_cast<PowerUps::Flashlight*>(powerUp.get())) torch = kind;
    }
    ASSERT_TRUE(spray && torch);
    // The hunter held where it stands, the player two steps in front of it, facing it.
    Hunter().Deactivate();
    Engine::Transform& hunter = Hunter().GetTransform();
    Player().GetTransform().SetPosition(hunter.Position() + hunter.Forward() * 2.0f);
    // Looking along the reverse of the hunter's forward turns the player to face it.
    Player().GetTransform().SetRotation(Engine::Math::LookRotation(-hunter.Forward()));
    Engine::Light* beam = nullptr;
    for (auto* light : Player().GetGameObject().GetComponentsInChildren<Engine::Light>(true))
        beam = light;
    ASSERT_NE(beam, nullptr);

    Engine::ParticleSystem* gas = nullptr;
    for (auto* effect :
         Player().GetGameObject().GetComponentsInChildren<Engine::ParticleSystem>(true)) {
        if (effect->GetGameObject().Name() == "Gas") gas = effect;
    }
    ASSERT_NE(gas, nullptr);
    Player().ActivateGasSprayPowerUp(true, Hunter().Hunter(), spray);
    Run(0.2f);
    EXPECT_TRUE(Player().Attacking());
    // The gas runs between the spray animation's two events, then the attack is over.
    int gasStarts = 0, gasStops = 0;
    bool emitting = false;
    // At least 1.2 seconds in 0.02 steps, ending at the first stop. `emitting` holds the last
    // state seen, so only changes are counted; gas already on at the first check counts as a
    // start.
    for (int frame = 0; frame < 60 && gasStops == 0; ++frame) {
        Run(0.02f);
        if (gas->IsEmitting() != emitting) {
            emitting = !emitting;
            // The conditional picks which counter to raise: a change to emitting is a start, a
            // change back is a stop.
            ++(emitting ? gasStarts : gasStops);
        }
    }
    EXPECT_EQ(gasStarts, 1);
    EXPECT_EQ(gasStops, 1);
    Player().ActivateGasSprayPowerUp(false, Hunter().Hunter(), spray);
    ASSERT_TRUE(PresentationRecord::Seen(record.states, "Hands:HandsAttack"));
    ASSERT_TRUE(PresentationRecord::Seen(record.effects, "Gas"));
    ASSERT_TRUE(PresentationRecord::Seen(record.states, "Shade:Stun"));
    const float attack = record.states["Hands:HandsAttack"];
    // The start time is a fraction of the animation's length, less 0.1 seconds. With a fraction of
    // 0.5 and a length of 1, the expected gap is 0.4 and anything from 0.25 to 0.55 passes.
    EXPECT_NEAR(record.effects["Gas"] - attack,
                Content::GasSprayStartTime * Content::SprayAttackLength - 0.1f, 0.15f)
        << "the gas at the spray animation's start event";

    // The flashlight shines at the hunter for its authored time, then goes dark.
    Player().ActivateFlashlightPowerUp(true, Hunter().Hunter(), torch);
    // -1 means not seen yet. The dark time is taken only once the beam has been lit, so the
    // darkness before it comes on does not count as its end.
    float litAt = -1, darkAt = -1;
    for (int frame = 0; frame < 200 && darkAt < 0; ++frame) {
        Run(0.02f);
        const bool lit = beam->IsActiveAndEnabled();
        // Both ends are read on the unscaled clock, which a change of the time scale does not
        // affect.
        if (lit && litAt < 0) litAt = Engine::Time::UnscaledTime();
        if (!lit && litAt >= 0) darkAt = Engine::Time::UnscaledTime();
    }
    ASSERT_GE(litAt, 0) << "the flashlight shines at the hunter";
    // Read from the same file the scene's character templates were made from, so a new duration
    // there changes the behaviour and the expectation together.
    const auto tuning =
        Content::LoadCharacterTuning(Testing::Assets / Content::CharacterTuningFile);
    ASSERT_TRUE(tuning.asset);
    EXPECT_NEAR(darkAt - litAt, tuning.asset->playerSurvivor.flashlightDuration, 0.05f);
}

}  // namespace
