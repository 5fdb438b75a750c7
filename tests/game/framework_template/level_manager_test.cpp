/*
 * Exercises how a LevelManager turns a saved, growing level number into one of a list of
 * templates, puts a copy of it below itself and reports the number and the copy's data through an
 * event. The fixture records what the event delivers, and Make() builds the list, the data object
 * and the manager that the load calls then drive. The number travels through the "Level" key in
 * Preferences, so a test that needs a given start writes it before LoadCurrent. The last test
 * looks at LevelManagerData alone and at the key it shares with GameDataStorage.
 */
#include "game/framework_template/level_manager.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/template.h"
#include "engine/storage/preferences.h"
#include "game/framework_template/level_controller.h"
#include "game/framework_template/level_data.h"
#include "game/framework_template/level_manager_data.h"
#include "game/game_data/game_data_storage.h"
#include "game/services/brightkit_channels.h"

namespace {

using namespace Brightkit;
using Engine::Preferences;

class LevelManagerTest : public testing::Test {
protected:
    LevelManagerTest() {
        // Adding elements within the reserved capacity moves none of them, so addresses taken by
        // copies stay valid. The longest list here has 3 entries; a test with more than 8 would
        // need a larger reserve.
        levelData.reserve(8);
        changed.OnLevelChanged.Add([this](int number, const LevelData* level) {
            raised.push_back(number);
            raisedData = level;
        });
    }
    // `count` templates "L0", "L1", ...; each root carries a LevelController with its own data.
    void Make(int count) {
        std::vector<Engine::Template> templates;
        for (int i = 0; i < count; ++i) {
            levelData.push_back(LevelData({.moneyToEarn = i}));
            // The callback looks up its entry by index when a copy is made, and the controller
            // gets the address of that entry, which lets a test tell by pointer which template's
            // data was reported.
            templates.emplace_back(fmt::format("L{}", i), [this, i](Engine::GameObject& root) {
                root.AddComponent<LevelController>(
                    LevelControllerDef{.levelData = &levelData[size_t(i)]});
            });
        }
        data = std::make_unique<LevelManagerData>(
            LevelManagerDataDef{.levelArray = std::move(templates)});
        manager = &Engine::GameObject::Create("Levels").AddComponent<LevelManager>(
            LevelManagerDef{.levelManagerData = data.get(), .levelChangedEvent = &changed});
        manager->Initialization();
    }
    // An empty string stands for "no live level", so that a failed load can be compared like a
    // name.
    std::string Live() const { return manager->LiveLevel() ? manager->LiveLevel()->Name() : ""; }

    Engine::Runtime runtime;
    Engine::PreferencesScope preferences;
    std::vector<LevelData> levelData;  // reserved: the templates point into it
    std::unique_ptr<LevelManagerData> data;
    LevelChangedEvent changed;
    LevelManager* manager = nullptr;
    std::vector<int> raised;
    const LevelData* raisedData = nullptr;
};

// The saved number is wrapped for the choice but stored and reported as it is: with 3 templates, 4
// gives 4 % 3 = 1, so "L1" is live while the key and the event still say 4.
TEST_F(LevelManagerTest, TheSavedIndexChoosesItsTemplateModuloTheListAndIsKept) {
    struct Case {
        int templates;
        int saved;
        std::string live;
    };
    for (const Case& c :
         std::vector<Case>{{3, 0, "L0"}, {3, 2, "L2"}, {3, 4, "L1"}, {3, 9, "L0"}, {1, 5, "L0"}}) {
        SCOPED_TRACE(c.saved);
        Preferences::SetInt("Level", c.saved);
        // Without this the five cases would add 13 entries in all, past the reserved 8, and the
        // vector would move. Clearing keeps the capacity, and entry i again belongs to template i.
        levelData.clear();
        raised.clear();
        Make(c.templates);
        manager->LoadCurrent();
        EXPECT_EQ(Live(), c.live);
        EXPECT_EQ(Preferences::GetInt("Level"), c.saved);
        EXPECT_EQ(raised, std::vector<int>{c.saved});
        EXPECT_EQ(data->maxLevelIndex, c.templates - 1);
    }
}

TEST_F(LevelManagerTest, NextCountsOnPastTheListAndTheEventCarriesTheCopysData) {
    Preferences::SetInt("Level", 2);
    Make(3);
    manager->LoadCurrent();
    // From 2 the number goes to 3, and 3 % 3 = 0 brings back the first template; the next call
    // gives 4 and "L1".
    manager->LoadNextLevel();
    EXPECT_EQ(Live(), "L0");
    EXPECT_EQ(Preferences::GetInt("Level"), 3) << "the index keeps counting";
    EXPECT_EQ(raisedData, &levelData[0]);
    manager->LoadNextLevel();
    EXPECT_EQ(Live(), "L1");
    EXPECT_EQ(raised, (std::vector<int>{2, 3, 4}));
}

// Nothing is saved, so the start is 0. Going back from there wraps to 3 - 1 = 2 and does not reach
// -1; a further step back is a plain decrement to 1.
TEST_F(LevelManagerTest, PrevAtTheFirstLevelGoesToTheLastTemplate) {
    Make(3);
    manager->LoadCurrent();
    manager->LoadPrev();
    EXPECT_EQ(Live(), "L2");
    EXPECT_EQ(manager->CurrentLevelIndex(), 2);
    manager->LoadPrev();
    EXPECT_EQ(Live(), "L1");
}

TEST_F(LevelManagerTest, RandomModeNeverDrawsTheLastTemplateAndWithOneAlwaysTheFirst) {
    struct Case {
        int templates;
        std::vector<bool> drawable;
    };
    for (const Case& c : std::vector<Case>{{1, {true}}, {3, {true, true, false}}}) {
        levelData.clear();
        Make(c.templates);
        data->SetLevelRandomMode(true);
        manager->LoadCurrent();
        std::vector<int> seen(size_t(c.templates), 0);
        // With 3 templates, indices 0 and 1 must both turn up and 2 must not. If the two are
        // equally likely, 60 draws miss one of them with a chance of about 2 in 2^60, so the test
        // is steady in practice.
        for (int draw = 0; draw < 60; ++draw) {
            manager->LoadNextLevel();
            ++seen[size_t(manager->CurrentTemplateIndex())];
        }
        for (int i = 0; i < c.templates; ++i)
            EXPECT_EQ(seen[size_t(i)] > 0, c.drawable[size_t(i)])
                << c.templates << " templates, " << i;
    }
}

TEST_F(LevelManagerTest, ReloadingReplacesTheLiveLevelWithAFreshCopy) {
    Make(2);
    manager->LoadCurrent();
    Engine::Ref<Engine::GameObject> first(manager->LiveLevel());
    // The new name marks the old copy, so finding "L0" afterwards proves that the live level was
    // made anew from the template.
    first->SetName("changed");
    manager->ReloadCurrent();
    // The old copy is looked for after a frame, so the test does not demand that it goes within
    // ReloadCurrent itself.
    runtime.Step();
    EXPECT_FALSE(first) << "the previous copy is destroyed";
    EXPECT_EQ(Live(), "L0");
    EXPECT_EQ(manager->GetTransform().ChildCount(), 1);
}

TEST_F(LevelManagerTest, AnEmptyListIsAnAuthoringErrorThatLoadsNothing) {
    Make(0);
    // Capturing starts after Make(), so the count of 2 covers just the two load calls, one error
    // from each.
    Engine::LogCapture log;
    manager->LoadCurrent();
    manager->LoadNextLevel();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "no level templates"), 2);
    EXPECT_EQ(Live(), "");
    EXPECT_TRUE(raised.empty());
}

TEST(LevelManagerDataTest, TheIndexIsReadFromTheStoreAndClearZeroesBothKeys) {
    Engine::PreferencesScope preferences;
    LevelManagerData data;
    EXPECT_EQ(data.LevelIndex(), 0) << "absent";
    Preferences::SetInt("Level", 7);
    EXPECT_EQ(data.LevelIndex(), 7) << "the field is not consulted";
    data.SetLevelIndex(3);
    EXPECT_EQ(Shadehold::GameData::GameDataStorage::Level(), 3)
        << "the key the game's ads rules read";
    data.SaveLevelRandomMode(true);
    EXPECT_TRUE(data.LevelRandomMode());
    data.Clear();
    // The fallback of -1 tells a stored zero from a missing key: Clear() has to write 0, not
    // remove the entry.
    EXPECT_EQ(Preferences::GetInt("Level", -1), 0);
    EXPECT_EQ(Preferences::GetInt("LevelRandomMode", -1), 0);
}

}  // namespace
