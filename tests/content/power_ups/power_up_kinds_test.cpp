// The six power-up kinds acting on a hide round of a shipped level, headless and seeded,
// fired through the power-up manager as the in-game buttons fire them.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "engine/storage/preferences.h"
#include "engine/storage/preferences_store.h"
#include "game/characters/hunter/hunter.h"
#include "game/characters/hunter/hunter_ai.h"
#include "game/characters/hunter/player_hunter.h"
#include "game/characters/hunter/tongue.h"
#include "game/characters/survivor/player_survivor.h"
#include "game/characters/survivor/survivor.h"
#include "game/characters/survivor/survivor_visual.h"
#include "game/game_data/asset_registry.h"
#include "game/game_data/game_config.h"
#include "game/game_data/game_data_storage.h"
#include "game/game_data/hunter_config.h"
#include "game/game_data/survivor_config.h"
#include "game/level_flow/game_configurator.h"
#include "game/level_flow/game_mode.h"
#include "game/level_flow/map.h"
#include "game/power_ups/flashlight.h"
#include "game/power_ups/gas_spray.h"
#include "game/power_ups/ghost.h"
#include "game/power_ups/invisibility.h"
#include "game/power_ups/power_ups_manager.h"
#include "game/power_ups/speed.h"
#include "game/power_ups/tongue.h"
#include "tests/content/characters/hide_round_scene.h"

using namespace Shadehold;
using Shadehold::GameData::GameDataStorage;

namespace {

// Public members: the table of cases below reads them. The level stands built and configured;
// each test's SetUp starts its mode.
class PowerUpKindsTest : public testing::Test, public Testing::HideRoundScene {
public:
    // The scene base is built first, so the level and its configurator exist by the time the
    // manager and the kinds need them. Giving each kind a stored count of 3 lets the tests read a
    // cost directly as 3 or 2.
    PowerUpKindsTest() : HideRoundScene("level_01.json", 11, false) {
        _manager =
            &Engine::GameObject::Create("PowerUps").AddComponent<PowerUps::PowerUpsManager>();
        for (PowerUps::PowerUp* kind : Kinds()) {
            kind->Initialize(_configurator);
            GameDataStorage::SetPowerUpCount(kind->ID(), 3);
        }
    }
    // The mode starts here and not in the constructor so that derived fixtures can start another
    // mode or none: a virtual call made from the constructor would not reach their override.
    void SetUp() override {
        _configurator->StartHideModeGame();
        _runtime.Step();
    }
    std::vector<PowerUps::PowerUp*> Kinds() {
        return {&_flashlight, &_spray, &_ghost, &_invisibility, &_speed, &_tongue};
    }
    // Needs a started mode, and so do the accessors built on it. Player() also needs a survivor
    // round, because in seek mode PlayerSurvivor() is null.
    GameModeLogic::GameMode& Mode() { return *_configurator->CurrentGameMode(); }
    Characters::Survivor::Survivor& Player() { return *Mode().PlayerSurvivor()->Survivor(); }
    Characters::Hunter::Hunter& HunterBot() { return *Mode().HunterAI()->Hunter(); }
    // The count is stored by id, not by object, so two kinds made with the same id, such as a
    // test's own spray and _spray, draw on one count.
    static int Count(const PowerUps::PowerUp& kind) {
        return GameDataStorage::GetPowerUpCount(kind.ID());
    }
    // Runs until the game time has passed the end, so it can overshoot by part of a frame. It
    // relies on every step moving the game time forward.
    void StepFor(float seconds) {
        const float end = Engine::Time::GameTime() + seconds;
        while (Engine::Time::GameTime() < end) _runtime.Step();
    }
    // The hunter bot two metres in front of the player, inside the aimed cone.
    void HunterInFront() {
        // The hunter is placed once and not held there. A test that needs it to stay for many
        // frames switches its AI off first.
        const auto& player = Player().GetTransform();
        HunterBot().GetTransform().SetPosition(player.Position() + player.Forward() * 2.0f);
    }
    // A single trigger collider on any inner wall makes this false. With no walls or no colliders
    // it is true, so a test that depends on real walls checks that the list is not empty.
    bool InnerWallsSolid() {
        for (const auto& wall : _configurator->Map()->InnerWalls()) {
            for (Engine::Collider* collider : wall->GetComponentsInChildren<Engine::Collider>())
                if (collider->IsTrigger()) return false;
        }
        return true;
    }

    PowerUps::PowerUpsManager* _manager = nullptr;

    PowerUps::Flashlight _flashlight{{.id = "flashlight", .duration = 20}, 4.0f};
    PowerUps::GasSpray _spray{{.id = "gas_spray", .duration = 20}, 4.0f};
    PowerUps::Ghost _ghost{{.id = "ghost", .duration = 10}};
    // The 0.6 is the share of the duration after which blinking starts: 10 s × 0.6 = 6 s.
    PowerUps::Invisibility _invisibility{{.id = "invisibility", .duration = 10}, 0.6f};
    // The 0.5 is added to the speed multiplier, so a survivor at its base speed runs at 1.5 times
    // that speed.
    PowerUps::Speed _speed{{.id = "speed", .duration = 10}, 0.5f};
    PowerUps::Tongue _tongue{{.id = "tongue", .duration = 10}};
};

// What a kind shows on the player's survivor while it is on; every probe reads false
// before the activation and after the deactivation.
struct KindCase {
    const char* name;
    // A function and not a pointer to a kind, because the table is built without a fixture at
    // hand, and each test has its own fixture with its own kinds.
    PowerUps::PowerUp* (*kind)(PowerUpKindsTest&);
    std::function<bool(Characters::Survivor::Survivor&, PowerUpKindsTest&)> on;
    // The aimed kinds are only armed by the activation and are paid for when they fire, so they
    // stay at 3. The others take effect at once and drop to 2.
    int countAfterActivation;  // from 3
};

class KindEffects : public PowerUpKindsTest, public testing::WithParamInterface<int> {
public:
    static std::vector<KindCase> Cases();
};

TEST_P(KindEffects, TurnOnWithTheActivationAndOffWithTheDeactivation) {
    // Taken as a copy because Cases() returns a temporary vector; a reference to its element would
    // dangle after this line.
    const KindCase kindCase = Cases()[size_t(GetParam())];
    SCOPED_TRACE(kindCase.name);
    PowerUps::PowerUp& kind = *kindCase.kind(*this);
    // Without this check, an effect that was already on would make the test after the activation
    // pass for nothing.
    ASSERT_FALSE(kindCase.on(Player(), *this));
    // No frame is stepped between the activation and the probe, so the effect must be there as
    // soon as the call returns. The same holds for the clearing below.
    _manager->ActivatePowerUp(kind);
    EXPECT_TRUE(kindCase.on(Player(), *this));
    EXPECT_EQ(Count(kind), kindCase.countAfterActivation);
    _manager->ClearActivePowerUps();
    EXPECT_FALSE(kindCase.on(Player(), *this));
    EXPECT_FALSE(kind.Active);
    EXPECT_EQ(Count(kind), kindCase.countAfterActivation) << "switching off costs nothing";
}

std::vector<KindCase> KindEffects::Cases() {
    using Survivor = Characters::Survivor::Survivor;
    // The tongue has no row, as it shows nothing on a survivor; its own tests cover it. The
    // ghost's probe asks for the flag and the open walls together, and the walking test below
    // checks the walls by themselves.
    return {
        {"flashlight", [](PowerUpKindsTest& t) -> PowerUps::PowerUp* { return &t._flashlight; },
         [](Survivor& s, PowerUpKindsTest&) { return s.Visual()->FlashlightInHand(); }, 3},
        {"gas spray", [](PowerUpKindsTest& t) -> PowerUps::PowerUp* { return &t._spray; },
         [](Survivor& s, PowerUpKindsTest&) { return s.Visual()->GasSprayInHand(); }, 3},
        {"ghost", [](PowerUpKindsTest& t) -> PowerUps::PowerUp* { return &t._ghost; },
         [](Survivor& s, PowerUpKindsTest& t) {
             return s.GhostModeEnabled && !t.InnerWallsSolid();
         },
         2},
        {"invisibility", [](PowerUpKindsTest& t) -> PowerUps::PowerUp* { return &t._invisibility; },
         [](Survivor& s, PowerUpKindsTest&) { return s.InvisibilityModeEnabled; }, 2},
        {"speed", [](PowerUpKindsTest& t) -> PowerUps::PowerUp* { return &t._speed; },
         [](Survivor& s, PowerUpKindsTest& t) {
             const float base = t._tuning.asset->gameConfig->PlayerSurvivorConfig()->Speed();
             return std::abs(s.CalculateSpeed() - base * 1.5f) < 1e-4f;
         },
         2},
    };
}

// The range excludes its end: 0 to 4 for the five rows of Cases(). A new row needs a higher end or
// it never runs, and an end beyond the table would index past it.
INSTANTIATE_TEST_SUITE_P(Kinds, KindEffects, testing::Range(0, 5));

TEST_F(PowerUpKindsTest, SpeedGivesFullStaminaAndDrainsNoneWhileOn) {
    const float stamina = _tuning.asset->gameConfig->PlayerSurvivorConfig()->Stamina();
    for (int i = 0; i < 30; ++i) {  // run a while to spend some stamina
        Player().Move(Player().GetTransform().Forward());
        _runtime.Step();
    }
    // The run must really have spent stamina, otherwise the refill checked next could not be seen.
    ASSERT_LT(Player().CurrentStamina(), stamina);
    _manager->ActivatePowerUp(_speed);
    EXPECT_FLOAT_EQ(Player().CurrentStamina(), stamina);
    // The same 30 frames of running that spent stamina before must now leave it full.
    for (int i = 0; i < 30; ++i) {
        Player().Move(Player().GetTransform().Forward());
        _runtime.Step();
    }
    EXPECT_FLOAT_EQ(Player().CurrentStamina(), stamina);
}

// A hide round has no player hunter, so the tongue finds no one to act on. Activating it, letting
// it run and clearing it must all cope with that.
TEST_F(PowerUpKindsTest, TheTongueDoesNothingToASurvivorRound) {
    _manager->ActivatePowerUp(_tongue);
    StepFor(0.5f);
    EXPECT_FALSE(Player().IsDead);
    EXPECT_EQ(Mode().PlayerHunter(), nullptr);
    _manager->ClearActivePowerUps();
}

TEST_F(PowerUpKindsTest, SprayThenFlashlightLeavesOnlyTheFlashlightArmedAndTheSprayCount) {
    // No frame runs between the two activations or before the checks, so neither kind can fire.
    // The spray is disarmed unused, and that is why both counts are still 3.
    _manager->ActivatePowerUp(_spray);
    _manager->ActivatePowerUp(_flashlight);
    EXPECT_FALSE(Player().Visual()->GasSprayInHand());
    EXPECT_FALSE(_spray.Active);
    EXPECT_TRUE(Player().Visual()->FlashlightInHand());
    EXPECT_EQ(Count(_spray), 3);
    EXPECT_EQ(Count(_flashlight), 3);
}

TEST_F(PowerUpKindsTest, ASprayDisarmedEarlierRunningOutLeavesTheArmedFlashlightAimed) {
    // The manager lists kinds by pointer, so a kind local to a test must be off the list before it
    // goes out of scope. Here its 0.5 s run out within the 1 s stepped below.
    PowerUps::GasSpray shortSpray{{.id = "gas_spray", .duration = 0.5f}, 4.0f};
    shortSpray.Initialize(_configurator);
    _manager->ActivatePowerUp(shortSpray);
    _manager->ActivatePowerUp(_flashlight);
    StepFor(1.0f);  // the disarmed spray runs out in the manager's list
    ASSERT_TRUE(Player().Visual()->FlashlightInHand());
    // The hunter comes into the cone only after the spray has run out, so the shot has to use the
    // target the flashlight kept through that moment.
    HunterInFront();
    _runtime.Step();
    EXPECT_TRUE(HunterBot().IsStunned()) << "the flashlight still knows its target";
    EXPECT_EQ(Count(_flashlight), 2);
}

TEST_F(PowerUpKindsTest, AFiredSprayStunsAtItsStartAndAgainAtItsStopAndCostsOne) {
    // Steps past the hiding time into the hunt, with a little to spare, because the stun measured
    // at the end counts down only there.
    StepFor(_tuning.asset->gameConfig->HideGameModeConfig().TimeToHide + 0.1f);
    // The hunter's brain off: it stands where it is put, so its touch cannot end the round
    // before the spray's moments come.
    Mode().HunterAI()->SetEnabled(false);
    _manager->ActivatePowerUp(_spray);
    HunterInFront();
    // One frame counter serves all three loops, so 300, 600 and 2000 are limits on the running
    // total. They turn a moment that never comes into a failed check instead of an endless loop.
    int frames = 0;
    while (!HunterBot().IsStunned() && frames++ < 300) _runtime.Step();
    ASSERT_TRUE(HunterBot().IsStunned()) << "the spray-start moment stuns";
    EXPECT_EQ(Count(_spray), 2);
    EXPECT_TRUE(_spray.Active) << "the gas is still on";
    while (_spray.Active && frames++ < 600) _runtime.Step();
    ASSERT_FALSE(_spray.Active) << "the spray-stop moment ends it";
    // Noted in the frame where the spray ends. With the stun from the spray's start alone, the
    // hunter would be free earlier than a full stun time after this point.
    const float stopped = Engine::Time::GameTime();
    while (HunterBot().IsStunned() && frames++ < 2000) _runtime.Step();
    const float stun = _tuning.asset->gameConfig->BotHunterConfig()->StunDuration();
    ASSERT_TRUE(HunterBot().IsActive) << "the stun clock runs in the hunt only";
    // The tolerance covers the whole frames in which both moments are seen.
    EXPECT_NEAR(Engine::Time::GameTime() - stopped, stun, 0.1f)
        << "the stop stuns again: the stun time starts over";
    EXPECT_EQ(Count(_spray), 2);
    EXPECT_FALSE(Player().Visual()->GasSprayInHand());
}

TEST_F(PowerUpKindsTest, AFlashlightArmedDuringASprayAttackCutsItShortAndFires) {
    StepFor(_tuning.asset->gameConfig->HideGameModeConfig().TimeToHide + 0.1f);
    // Keeps the hunter in front of the player, so the flashlight has a target the moment it is
    // armed.
    Mode().HunterAI()->SetEnabled(false);
    _manager->ActivatePowerUp(_spray);
    HunterInFront();
    _runtime.Step();
    ASSERT_TRUE(Player().Attacking()) << "the spray fired";
    // The switch comes in the middle of the spray's attack. Unless that attack ends with the
    // spray, the player still counts as attacking and the flashlight cannot fire in the single
    // step that follows.
    _manager->ActivatePowerUp(_flashlight);
    _runtime.Step();
    EXPECT_EQ(Count(_flashlight), 2) << "the cut-short spray no longer blocks the flashlight";
    // The spray was paid for when it fired; cutting it short neither refunds nor charges again.
    EXPECT_EQ(Count(_spray), 2);
    EXPECT_FALSE(Player().Visual()->GasSprayInHand());
}

TEST_F(PowerUpKindsTest, GhostLetsThePlayerWalkThroughAnInnerWallUntilItEnds) {
    const auto& walls = _configurator->Map()->InnerWalls();
    ASSERT_FALSE(walls.empty());
    Engine::GameObject& wall = *walls.front();
    auto* renderer = wall.GetComponentInChildren<Engine::Renderer>();
    ASSERT_NE(renderer, nullptr);
    const Engine::Bounds box = renderer->Bounds();
    // Walk across the wall's thin side, starting a metre before it.
    const bool thinAlongX = box.size.x < box.size.z;
    // A unit vector along the thinner horizontal side. The half thickness goes with it: a wall 0.2
    // thick has a half of 0.1, and the walk starts 1.1 before its centre.
    const Engine::Vector3 across = thinAlongX ? Engine::Vector3(1, 0, 0) : Engine::Vector3(0, 0, 1);
    const float half = (thinAlongX ? box.size.x : box.size.z) / 2;
    // The height comes from the player and not from the wall's centre, so the player starts on its
    // own level.
    const Engine::Vector3 start =
        Engine::Vector3(box.center.x, Player().GetTransform().Position().y, box.center.z) -
        across * (half + 1.0f);
    // Puts the player back at the start on each call, so the walk with the ghost and the walk
    // without it are the same.
    auto crossed = [&] {
        Player().GetTransform().SetPosition(start);
        for (int i = 0; i < 120; ++i) {
            Player().Move(across);
            _runtime.Step();
        }
        // The dot product keeps only the distance along the walk, so the height difference to the
        // wall's centre drops out. More than half the thickness means beyond the far face.
        return glm::dot(Player().GetTransform().Position() - box.center, across) > half;
    };
    _manager->ActivatePowerUp(_ghost);
    EXPECT_TRUE(crossed()) << "passable while the ghost is on";
    _manager->ClearActivePowerUps();
    EXPECT_TRUE(InnerWallsSolid());
    EXPECT_FALSE(crossed()) << "solid again";
}

class PowerUpKindsWithoutModeTest : public PowerUpKindsTest {
    // Starts no mode: the level and its walls stand, but Mode() and the accessors that use it have
    // nothing to return.
    void SetUp() override {}
};

TEST_F(PowerUpKindsWithoutModeTest, GhostSwitchesTheWallsEvenWithoutAMode) {
    ASSERT_EQ(_configurator->CurrentGameMode(), nullptr);
    // Called on the kind itself, without the manager, so the test covers only the ghost's own
    // switching of the walls.
    _ghost.Activate();
    EXPECT_FALSE(InnerWallsSolid());
    _ghost.Deactivate();
    EXPECT_TRUE(InnerWallsSolid());
}

// Takes the left hand's material as the sign of how visible the survivor is. The -1 for a missing
// hand lies outside the range of an alpha.
float HandsAlpha(Characters::Survivor::Survivor& player) {
    for (Engine::Renderer* renderer :
         player.GetGameObject().GetComponentsInChildren<Engine::Renderer>()) {
        if (renderer->GetGameObject().Name() == "HandL") return renderer->Material()->color.a;
    }
    return -1;
}

TEST_F(PowerUpKindsTest, InvisibilityBlinksAfterItsStepOfTheDurationAndFromTheStartAtZero) {
    // Shares its id with _invisibility, so both activations in the loop are paid from the same
    // count of 3.
    PowerUps::Invisibility atOnce{{.id = "invisibility", .duration = 10}, 0.0f};
    for (auto* kind : {&atOnce, &_invisibility}) {
        kind->Initialize(_configurator);
        _manager->ActivatePowerUp(*kind);
        const float seeThrough = HandsAlpha(Player());
        ASSERT_LT(seeThrough, 1.0f);
        // Blinking sweeps the alpha between see-through and opaque; before it the alpha holds.
        auto sweeps = [&](float seconds) {
            // Starting from the opposite ends lets the first sample set both limits. An alpha that
            // holds at 0.3 gives 0.3 - 0.3 = 0, and only a real sweep exceeds 0.2.
            float low = 1, high = 0;
            const float end = Engine::Time::GameTime() + seconds;
            while (Engine::Time::GameTime() < end) {
                _runtime.Step();
                low = std::min(low, HandsAlpha(Player()));
                high = std::max(high, HandsAlpha(Player()));
            }
            return high - low > 0.2f;
        };
        if (kind == &atOnce) {
            EXPECT_TRUE(sweeps(1.0f)) << "a step of 0 blinks from the start";
        } else {
            // With 10 s and a step of 0.6 the alpha must hold for the first 5.8 s. The next 1.5 s
            // reach to about 7.3 s, past the start of the blinking at 6 s and before the end at 10
            // s.
            EXPECT_FALSE(sweeps(kind->Duration() * kind->StartBlinkStep() - 0.2f));
            EXPECT_TRUE(sweeps(1.5f));
        }
        // Ends the first kind before the second begins, so the second is measured from a visible
        // survivor, and takes atOnce off the manager's list before it is destroyed.
        _manager->ClearActivePowerUps();
        EXPECT_FALSE(Player().InvisibilityModeEnabled);
    }
}

// Seek mode: the player's hunter is the character the kinds reach.
class PowerUpKindsSeekTest : public PowerUpKindsTest {
protected:
    // Replaces the hide round of the base fixture, so the tests here go through PlayerHunter() and
    // must not call Player().
    void SetUp() override {
        _configurator->StartSeekModeGame();
        _runtime.Step();
    }
    Characters::Hunter::Hunter& PlayerHunter() { return *Mode().PlayerHunter()->Hunter(); }
};

TEST_F(PowerUpKindsSeekTest, GhostSpeedAndTongueActOnThePlayersHunterAndEndWithTheRun) {
    Characters::Hunter::Hunter& hunter = PlayerHunter();
    // Read before anything is switched on; both the expected boost and the return to normal are
    // measured against it.
    const float speed = hunter.GetCurrentSpeed();
    ASSERT_GT(speed, 0);
    ASSERT_NE(hunter.Tongue(), nullptr);
    EXPECT_FALSE(hunter.Tongue()->GetGameObject().ActiveSelf());
    // All three are on together, so this also shows that none of them switches another off.
    for (PowerUps::PowerUp* kind :
         std::initializer_list<PowerUps::PowerUp*>{&_ghost, &_speed, &_tongue})
        _manager->ActivatePowerUp(*kind);
    EXPECT_TRUE(hunter.GhostModeEnabled);
    EXPECT_FALSE(InnerWallsSolid());
    // speed = base × (1 + percent / 100): the boost adds 0.5 × base.
    const float base =
        speed / (1 + _tuning.asset->gameConfig->PlayerHunterConfig()->SpeedPercent() * 0.01f);
    // Adding differs from multiplying as soon as the percent is not 0. With 20 percent the speed
    // is 1.2 × base and the boost makes it 1.7 × base, where a multiplied boost would give 1.8 ×
    // base.
    EXPECT_NEAR(hunter.GetCurrentSpeed(), speed + 0.5f * base, 1e-4f)
        << "the boost is added to the multiplier";
    EXPECT_TRUE(hunter.Tongue()->GetGameObject().ActiveSelf());
    _manager->ClearActivePowerUps();
    EXPECT_FALSE(hunter.GhostModeEnabled);
    EXPECT_TRUE(InnerWallsSolid());
    EXPECT_FLOAT_EQ(hunter.GetCurrentSpeed(), speed);
    EXPECT_FALSE(hunter.Tongue()->GetGameObject().ActiveSelf());
}

TEST_F(PowerUpKindsSeekTest, TheAimedKindsDoNothingAndAnInfiniteOneStaysListedUntilTheRunEnds) {
    PowerUps::Flashlight lamp{{.id = "flashlight", .infinite = true}, 4.0f};
    PowerUps::GasSpray gas{{.id = "gas_spray", .infinite = true}, 4.0f};
    lamp.Initialize(_configurator);
    gas.Initialize(_configurator);
    _manager->ActivatePowerUp(gas);
    _manager->ActivatePowerUp(lamp);
    StepFor(2);
    // The list is compared in the order of activation. In a hide round the second aimed kind would
    // have disarmed the first.
    EXPECT_EQ(_manager->ActivePowerUps(), (std::vector<PowerUps::PowerUp*>{&gas, &lamp}))
        << "no survivor to disarm either: both stay on";
    EXPECT_EQ(Count(lamp), 3);
    EXPECT_EQ(Count(gas), 3);
    EXPECT_EQ(Mode().PlayerSurvivor(), nullptr);
    // An infinite kind does not run out by itself, so this call is what ends both, and it must
    // come before the two local kinds go out of scope.
    _manager->ClearActivePowerUps();
    EXPECT_FALSE(lamp.Active);
    EXPECT_FALSE(gas.Active);
}

}  // namespace
