/*
 * Tests the manager that decides which power-ups each side may use, draws random sets from them,
 * activates them and switches them off when their time is up. The fixture owns chapters and
 * power-ups and hands the manager raw pointers, so results can be compared by address. Unlocked
 * chapters, piece counts and the free-pieces flag live in GameDataStorage, which tests prepare
 * around the creation of a manager. Time passes only when a test steps the runtime. Expiry tests
 * use probes that write their switches to a log, which makes order and repetition visible.
 */
#include "game/power_ups/power_ups_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/runtime.h"
#include "engine/storage/preferences.h"
#include "game/game_data/game_data_storage.h"
#include "game/level_flow/chapter_so.h"
#include "game/power_ups/flashlight.h"
#include "game/power_ups/gas_spray.h"
#include "game/power_ups/ghost.h"
#include "game/power_ups/speed.h"

namespace Shadehold::PowerUps {
namespace {

using Engine::GameObject;
using GameData::GameDataStorage;
using LevelOrganization::ChapterDef;
using LevelOrganization::ChapterSO;

// Records its switches into a shared log as "+id" / "-id".
class ProbePowerUp final : public PowerUp {
public:
    // The log is held by reference, so it has to outlive the probe.
    ProbePowerUp(PowerUpDef def, std::vector<std::string>& log)
        : PowerUp(std::move(def)), _log(log) {}
    PowerUpKind Kind() const override { return PowerUpKind::Ghost; }

protected:
    void OnActivate() override { _log.push_back("+" + ID()); }
    void OnDeactivate() override { _log.push_back("-" + ID()); }

private:
    std::vector<std::string>& _log;
};

// Keeps the order of the input, so comparing the result also checks the order.
std::vector<std::string> Ids(const std::vector<PowerUp*>& powerUps) {
    std::vector<std::string> ids;
    for (const PowerUp* powerUp : powerUps) ids.push_back(powerUp->ID());
    return ids;
}

// Three chapters: c1 open, c2 and c3 locked by default. Survivor rules c1 {speed, gas},
// c2 {ghost, speed}, c3 {flash}; hunter rules c2 {ghost}.
class PowerUpsManagerTest : public testing::Test {
protected:
    PowerUpsManagerTest() {
        for (const char* id : {"c1", "c2", "c3"}) {
            ChapterDef def;
            def.id = id;
            // The list is still empty on the first pass, which leaves c1 open and locks c2 and c3.
            // This has to be read before the push_back below.
            def.lockedByDefault = !chapters.empty();
            chapters.push_back(std::make_unique<ChapterSO>(
                std::move(def), std::vector<const LevelOrganization::LevelSO*>{}));
        }
        speed = std::make_unique<Speed>(PowerUpDef{.id = "speed", .duration = 5}, 0.5f);
        gas = std::make_unique<GasSpray>(PowerUpDef{.id = "gas", .infinite = true}, 4.0f);
        ghost = std::make_unique<Ghost>(PowerUpDef{.id = "ghost", .duration = 5});
        flash = std::make_unique<Flashlight>(PowerUpDef{.id = "flash", .duration = 5}, 6.0f);
    }

    // Builds a new definition on each call, since Make moves it into the manager. "speed" stands
    // in the rules of both c1 and c2 to show that duplicates are dropped.
    PowerUpsManagerDef Def(int setCount = 2) {
        return {.setCount = setCount,
                .survivorSet = {{chapters[0].get(), {speed.get(), gas.get()}},
                                {chapters[1].get(), {ghost.get(), speed.get()}},
                                {chapters[2].get(), {flash.get()}}},
                .hunterSet = {{chapters[1].get(), {ghost.get()}}}};
    }
    // The manager is registered and its lists can be read as soon as this returns, without a
    // runtime step.
    PowerUpsManager& Make(PowerUpsManagerDef def) {
        return GameObject::Create("PowerUps").AddComponent<PowerUpsManager>(std::move(def));
    }
    void Unlock(const char* id) { GameDataStorage::SetChapterData({id, true}); }

    // The seed is repeated in the replay test, so change both together.
    Engine::Runtime runtime{{.seed = 7}};
    Engine::PreferencesScope preferences;
    std::vector<std::unique_ptr<ChapterSO>> chapters;
    std::unique_ptr<PowerUp> speed, gas, ghost, flash;
};

TEST_F(PowerUpsManagerTest, TheFirstManagerRegistersAndADuplicateDestroysItsObject) {
    PowerUpsManager& first = Make(Def());
    // The reference turns false once the object is destroyed, which makes the check after the step
    // possible.
    Engine::Ref<GameObject> second(GameObject::Create("Second"));
    second->AddComponent<PowerUpsManager>(Def());
    EXPECT_EQ(PowerUpsManager::Instance(), &first);
    runtime.Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(PowerUpsManager::Instance(), &first);
    // Destroying the registered manager also clears Instance(), so a later manager can register.
    Engine::Destroy(first.GetGameObject());
    runtime.Step();
    EXPECT_EQ(PowerUpsManager::Instance(), nullptr);
}

struct Availability {
    std::vector<const char*> unlocked;  // saved as unlocked
    std::vector<std::string> survivor;
    std::vector<std::string> hunter;
};

class PowerUpsAvailability : public PowerUpsManagerTest,
                             public testing::WithParamInterface<Availability> {};

TEST_P(PowerUpsAvailability, FollowTheOpenChaptersInRuleOrderEachOnce) {
    // A saved record that says "locked" must not count as unlocked merely because it exists. Cases
    // that unlock c2 overwrite it on the next line.
    GameDataStorage::SetChapterData({"c2", false});  // saved as still locked
    for (const char* id : GetParam().unlocked) Unlock(id);
    PowerUpsManager& manager = Make(Def());
    EXPECT_EQ(Ids(manager.SurvivorPowerUps()), GetParam().survivor);
    EXPECT_EQ(Ids(manager.HunterPowerUps()), GetParam().hunter);
}

// With all chapters open, the survivor rules give speed, gas, ghost, speed, flash, and the second
// speed is dropped. The c3 case shows that a chapter counts even while the one before it is
// locked. Hunters have a rule for c2 only, so their list is empty without it.
INSTANTIATE_TEST_SUITE_P(Cases, PowerUpsAvailability,
                         testing::Values(Availability{{}, {"speed", "gas"}, {}},
                                         Availability{{"c2"}, {"speed", "gas", "ghost"}, {"ghost"}},
                                         Availability{{"c3"}, {"speed", "gas", "flash"}, {}},
                                         Availability{{"c1", "c2", "c3"},
                                                      {"speed", "gas", "ghost", "flash"},
                                                      {"ghost"}}));

TEST_F(PowerUpsManagerTest, NoOpenChapterMakesNothingAvailable) {
    auto def = Def();
    // Removes the rule of c1, the only open chapter; the rules left on both sides belong to locked
    // chapters.
    def.survivorSet.erase(def.survivorSet.begin());
    PowerUpsManager& manager = Make(std::move(def));
    EXPECT_TRUE(manager.SurvivorPowerUps().empty());
    EXPECT_TRUE(manager.GetRandomPowerUpSetForSurvivor().empty());
    EXPECT_TRUE(manager.GetRandomPowerUpSetForHunter().empty());
}

struct SetSize {
    int setCount;
    size_t expected;  // of the 4 survivor power-ups (speed twice in the rules)
};

class PowerUpsRandomSet : public PowerUpsManagerTest,
                          public testing::WithParamInterface<SetSize> {};

TEST_P(PowerUpsRandomSet, HoldsDistinctAvailablePowerUpsUpToTheSetCount) {
    Unlock("c2");
    Unlock("c3");
    PowerUpsManager& manager = Make(Def(GetParam().setCount));
    const std::vector<PowerUp*> available = manager.SurvivorPowerUps();
    // The sets are random, so a single draw could satisfy the checks by luck.
    for (int draw = 0; draw < 20; ++draw) {
        const std::vector<PowerUp*> set = manager.GetRandomPowerUpSetForSurvivor();
        ASSERT_EQ(set.size(), GetParam().expected);
        // A std::set drops repeats, so equal sizes mean that no power-up was drawn twice.
        EXPECT_EQ(std::set<PowerUp*>(set.begin(), set.end()).size(), set.size());
        for (PowerUp* powerUp : set) {
            EXPECT_NE(std::find(available.begin(), available.end(), powerUp), available.end());
        }
    }
}

// A negative count gives an empty set just as 0 does, and 10 is cut to the 4 power-ups available.
INSTANTIATE_TEST_SUITE_P(Cases, PowerUpsRandomSet,
                         testing::Values(SetSize{-1, 0}, SetSize{0, 0}, SetSize{1, 1},
                                         SetSize{3, 3}, SetSize{4, 4}, SetSize{10, 4}));

TEST_F(PowerUpsManagerTest, ASetLargerThanTheAvailableHoldsAllInRandomOrderReplayedBySeed) {
    PowerUpsManager& manager = Make(Def(10));
    std::set<std::vector<std::string>> orders;
    std::vector<std::vector<std::string>> firstRun;
    for (int draw = 0; draw < 20; ++draw) {
        std::vector<std::string> ids = Ids(manager.GetRandomPowerUpSetForSurvivor());
        ASSERT_EQ(std::set<std::string>(ids.begin(), ids.end()),
                  (std::set<std::string>{"speed", "gas"}));
        orders.insert(ids);
        firstRun.push_back(ids);
    }
    // Two power-ups can be ordered in two ways, and the 20 draws have to show both.
    EXPECT_EQ(orders.size(), 2u);

    // Restores the seed the runtime started with. The replay matches only as long as nothing else
    // takes numbers from this source before the first draw, so creating a manager must not consume
    // any.
    Engine::Random::Source().Reseed(7);
    for (const auto& ids : firstRun) EXPECT_EQ(Ids(manager.GetRandomPowerUpSetForSurvivor()), ids);
}

struct CountCase {
    const char* id;
    int before;
    int after;
};

class PowerUpsActivationCount : public PowerUpsManagerTest,
                                public testing::WithParamInterface<CountCase> {};

TEST_P(PowerUpsActivationCount, DropsAtOnceExceptForTheArmedKinds) {
    PowerUpsManager& manager = Make(Def());
    GameDataStorage::SetIsGetFreeBoosters(true);
    PowerUp* powerUp = nullptr;
    for (PowerUp* candidate : {speed.get(), gas.get(), ghost.get(), flash.get()}) {
        if (candidate->ID() == GetParam().id) powerUp = candidate;
    }
    // Written after Make, because a manager's first start sets the stored counts of available
    // power-ups to 1 and would overwrite the starting value.
    GameDataStorage::SetPowerUpCount(powerUp->ID(), GetParam().before);
    manager.ActivatePowerUp(*powerUp);
    EXPECT_EQ(GameDataStorage::GetPowerUpCount(powerUp->ID()), GetParam().after);
    EXPECT_TRUE(powerUp->Active);
    EXPECT_EQ(manager.ActivePowerUps(), std::vector<PowerUp*>{powerUp});
}

// The ghost case goes from 0 to -1: activation neither checks for a remaining piece nor stops at
// zero. The flashlight here has a duration and is not infinite, yet its count stays, so the
// exception depends on the kind and not on the infinite flag.
INSTANTIATE_TEST_SUITE_P(Cases, PowerUpsActivationCount,
                         testing::Values(CountCase{"speed", 1, 0}, CountCase{"ghost", 0, -1},
                                         CountCase{"gas", 1, 1}, CountCase{"flash", 1, 1}));

class PowerUpsExpiry : public PowerUpsManagerTest {
protected:
    ProbePowerUp& Probe(const char* id, float duration, bool infinite = false) {
        // Probes are held by pointer, so references returned earlier stay valid when the vector
        // grows. They appear in no rule, and the manager activates them all the same.
        probes.push_back(std::make_unique<ProbePowerUp>(
            PowerUpDef{.id = id, .infinite = infinite, .duration = duration}, log));
        return *probes.back();
    }
    // Steps until something is logged (at most `frames` frames).
    void StepUntilLogged(int frames) {
        // Returns at once if the log already holds entries, so clear it after activating. The
        // frame limit ends the loop when nothing ever expires.
        for (int i = 0; i < frames && log.empty(); ++i) runtime.Step();
    }

    // Declared before the probes so that it is destroyed after them, as they refer to it.
    std::vector<std::string> log;
    std::vector<std::unique_ptr<ProbePowerUp>> probes;
};

TEST_F(PowerUpsExpiry, TwoRunningOutInOneFrameAreBothOffTheLaterActivatedFirst) {
    PowerUpsManager& manager = Make(Def());
    ProbePowerUp& first = Probe("first", 0.5f);
    ProbePowerUp& second = Probe("second", 0.5f);
    ProbePowerUp& longer = Probe("longer", 2);
    manager.ActivatePowerUp(first);
    manager.ActivatePowerUp(second);
    manager.ActivatePowerUp(longer);
    log.clear();
    StepUntilLogged(100);
    // Stepping stops after the first frame that logs anything, so finding both entries proves that
    // they ended in the same frame.
    EXPECT_EQ(log, (std::vector<std::string>{"-second", "-first"}));
    EXPECT_FALSE(first.Active);
    EXPECT_FALSE(second.Active);
    EXPECT_EQ(manager.ActivePowerUps(), std::vector<PowerUp*>{&longer});
    EXPECT_GT(longer.RemainingTime(), 0);
}

TEST_F(PowerUpsExpiry, AnInfiniteOneStaysUntilDeactivatedAndLeavesWithoutASecondDeactivation) {
    PowerUpsManager& manager = Make(Def());
    ProbePowerUp& armed = Probe("armed", 0.1f, true);
    manager.ActivatePowerUp(armed);
    // Runs ten times the stated duration of 0.1 s, which an infinite power-up ignores.
    runtime.RunFor(1);
    EXPECT_EQ(manager.ActivePowerUps(), std::vector<PowerUp*>{&armed});
    // Switches the power-up off directly, past the manager. The manager drops it from its list on
    // the next step and must not deactivate it again, hence the single "-armed" in the log.
    armed.Deactivate();
    runtime.Step();
    EXPECT_TRUE(manager.ActivePowerUps().empty());
    EXPECT_EQ(log, (std::vector<std::string>{"+armed", "-armed"}));
}

TEST_F(PowerUpsExpiry, FiredAgainWhileRunningItIsListedOnceAndEndsOnceFromTheNewStart) {
    PowerUpsManager& manager = Make(Def());
    ProbePowerUp& timed = Probe("timed", 1);
    ProbePowerUp& other = Probe("other", 30);
    manager.ActivatePowerUp(timed);
    manager.ActivatePowerUp(other);
    runtime.RunFor(0.5f);
    manager.ActivatePowerUp(timed);
    // Firing again moves the power-up to the end of the list instead of adding a second entry.
    EXPECT_EQ(manager.ActivePowerUps(), (std::vector<PowerUp*>{&other, &timed}));
    log.clear();
    // 1.3 s after the first firing but only 0.8 s after the second; with a duration of 1 s, an end
    // counted from the first firing would show up here.
    runtime.RunFor(0.8f);
    EXPECT_TRUE(log.empty()) << "the second firing starts its time over";
    StepUntilLogged(100);
    EXPECT_EQ(log, std::vector<std::string>{"-timed"});
    // Leaves time for a leftover second expiry to appear in the log.
    runtime.RunFor(1);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(PowerUpsExpiry, ClearingDeactivatesEveryActiveOneInActivationOrder) {
    PowerUpsManager& manager = Make(Def());
    ProbePowerUp& timed = Probe("timed", 30);
    ProbePowerUp& armed = Probe("armed", 0, true);
    manager.ActivatePowerUp(timed);
    manager.ActivatePowerUp(armed);
    log.clear();
    manager.ClearActivePowerUps();
    // Clearing goes from the oldest activation to the newest, the reverse of the order seen when
    // several run out in one frame.
    EXPECT_EQ(log, (std::vector<std::string>{"-timed", "-armed"}));
    EXPECT_TRUE(manager.ActivePowerUps().empty());
    runtime.RunFor(1);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(PowerUpsManagerTest, TheFirstStartGivesOnePieceOfEachAvailablePowerUpOnlyOnce) {
    Unlock("c2");
    // The gift sets the count to 1 and does not add to it, so these 4 pieces become 1.
    GameDataStorage::SetPowerUpCount("speed", 4);
    PowerUpsManager& first = Make(Def());
    for (const char* id : {"speed", "gas", "ghost"})
        EXPECT_EQ(GameDataStorage::GetPowerUpCount(id), 1) << id;
    EXPECT_EQ(GameDataStorage::GetPowerUpCount("flash"), 0);  // its chapter is locked
    EXPECT_TRUE(GameDataStorage::IsGetFreeBoosters());

    // Sets up what a repeated gift would change: speed would return to 1, and flash, now available
    // through c3, would get its first piece.
    GameDataStorage::SetPowerUpCount("speed", 0);
    Unlock("c3");
    first.GetGameObject().SetActive(false);
    first.GetGameObject().SetActive(true);
    Engine::Destroy(first.GetGameObject());
    // The old manager has to be gone before the next Make; otherwise the new one would be a
    // duplicate and prove nothing about a fresh start.
    runtime.Step();
    Make(Def());
    EXPECT_EQ(GameDataStorage::GetPowerUpCount("speed"), 0);
    EXPECT_EQ(GameDataStorage::GetPowerUpCount("flash"), 0);
}

TEST_F(PowerUpsManagerTest, ADuplicateGivesNoFreePieces) {
    // With the flag set, the first manager gives nothing. Clearing it afterwards makes the gift
    // due again, so only the duplicate could hand it out, and the counts and the flag would both
    // reveal that.
    GameDataStorage::SetIsGetFreeBoosters(true);
    Make(Def());
    GameDataStorage::SetIsGetFreeBoosters(false);
    Make(Def());
    EXPECT_EQ(GameDataStorage::GetPowerUpCount("speed"), 0);
    EXPECT_FALSE(GameDataStorage::IsGetFreeBoosters());
}

}  // namespace
}  // namespace Shadehold::PowerUps
