// Seek mode's rules on a small level of bare characters, with a gameplay page of the widgets
// the mode drives (the countdown, the level-passed banner, the timer and the leaderboard).
// Kills are made by the player hunter's body, as its touch makes them.
#include "game/level_flow/seek_game_mode.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/outline.h"
#include "engine/storage/preferences.h"
#include "engine/storage/preferences_store.h"
#include "engine/ui/canvas_group.h"
#include "game/characters/hunter/hunter.h"
#include "game/characters/hunter/player_hunter.h"
#include "game/characters/hunter/tongue.h"
#include "game/characters/survivor/survivor.h"
#include "game/characters/survivor/survivor_ai.h"
#include "game/game_data/game_config.h"
#include "game/game_data/game_data_storage.h"
#include "game/game_data/names_list.h"
#include "game/interface/gameplay/game_countdown.h"
#include "game/interface/gameplay/gameplay_page.h"
#include "game/interface/leader_board.h"
#include "game/interface/ui_system.h"
#include "game/level_flow/game_configurator.h"
#include "game/level_flow/gameplay_task.h"
#include "tests/engine/ui/ui_test_util.h"
#include "tests/game/level_flow/character_builders.h"

namespace Shadehold::GameModeLogic {
namespace {

using Characters::Survivor::Survivor;
using Characters::Survivor::SurvivorAI;
using Engine::GameObject;
using LevelOrganization::FinishType;

// The fraction matters: 9.9 truncates to 9 but would round to 10, so the countdown's first number
// shows which is done.
constexpr float TimeToHide = 9.9f;
// Counted from the start of hiding, so without kills the hunt itself lasts 30.1 s.
constexpr float TotalPlayTime = 40;
constexpr float TimeAddPerKill = 5;
constexpr float TimeBonus = 20;
constexpr int CoinsPerTask = 10;

// A level with `bots` spawn points and a seek goal of `killsToWin`, its configurator
// initialised with the page, and `tasks` task points; the outcome is recorded.
struct SeekLevel {
    // The config keeps pointers to the two character configs, which are therefore declared before
    // it. The limit of two tasks is below the three that the task test puts in the level.
    SeekLevel(int bots, int killsToWin, int tasks = 0)
        : config({.maxTasksOnLevel = 2,
                  .timeBonus = TimeBonus,
                  .coinsPerTask = CoinsPerTask,
                  .seekGameModeConfig = {.TimeToHide = TimeToHide,
                                         .TotalPlayTime = TotalPlayTime,
                                         .KillsToWin = killsToWin},
                  .survivorColors = {Engine::Color::Red()},
                  .botSurvivorConfig = &botSurvivor,
                  .playerHunterConfig = &playerHunter}) {
        // The store is in memory and registered before the name is set, so names and coins saved
        // by one level do not carry over to the next.
        Engine::Preferences::Register(store.get());
        GameData::GameDataStorage::SetPlayerName("Mira");
        BuildPage();
        GameObject& level = GameObject::Create("Level");
        auto* characters = &GameObject::Create("Characters", &level.GetTransform()).GetTransform();
        auto* hunterSpawn =
            &GameObject::Create("HunterSpawn", &level.GetTransform()).GetTransform();
        // The hunter spawns 12 away from the row of bots, so nobody is touched at the outset.
        hunterSpawn->SetPosition({0, 0, 12});
        std::vector<Engine::Transform*> points;
        for (int i = 0; i < bots; ++i) {
            auto& point = GameObject::Create("Spawn", &level.GetTransform()).GetTransform();
            // Spawn points differ only in x, three apart, which lets a test tell them apart by x
            // alone.
            point.SetPosition({float(i) * 3, 0, 0});
            points.push_back(&point);
        }
        std::vector<LevelTasks::GameplayTask*> taskPoints;
        for (int i = 0; i < tasks; ++i) {
            GameObject& point = GameObject::Create("Task", &level.GetTransform());
            point.AddComponent<Engine::Outline>();
            taskPoints.push_back(
                &point.AddComponent<LevelTasks::GameplayTask>(LevelTasks::GameplayTaskDef{
                    .completeDuration = 1, .keyTemplate = {"Key", [](GameObject&) {}}}));
        }
        // Everything the configurator points to, the spawn points, task points and character
        // parent, has to exist by now.
        configurator = &level.AddComponent<LevelOrganization::GameConfigurator>(
            LevelOrganization::GameConfiguratorDef{
                .tasks = taskPoints,
                .gameConfig = &config,
                .botsNames = &names,
                .survivorAiTemplate = {"Bot",
                                       [](GameObject& r) {
                                           Testing::BuildSurvivor<SurvivorAI>(r, false);
                                       }},
                .playerHunterTemplate = {"PlayerHunter",
                                         [](GameObject& r) {
                                             Testing::BuildHunter<Characters::Hunter::PlayerHunter>(
                                                 r, true);
                                         }},
                .keyTemplate = {"Key", [](GameObject&) {}},
                .charactersParent = characters,
                .hunterSpawnPoint = hunterSpawn,
                .survivorSpawnPoints = points});
        // The interface comes from BuildPage, which must have run by this point.
        configurator->Initialize(ui, nullptr);
    }
    // The destructor body runs before the members are destroyed, so the registration is cleared
    // while the store still exists.
    ~SeekLevel() { Engine::Preferences::Register(nullptr); }

    // Builds the interface from the inside out: the widgets first, then the page that points to
    // them, then the system that holds the page.
    void BuildPage() {
        GameObject& canvas = GameObject::CreateWith<Engine::UI::RectTransform>("Canvas");
        canvas.AddComponent<Engine::UI::Canvas>();
        Engine::Transform* root = &canvas.GetTransform();
        Engine::Transform* pageRect = &UiTest::MakeRect("Page", root, {0, 0}, {1080, 1920});
        auto& countdownRect = UiTest::MakeRect("Countdown", pageRect, {0, 800}, {600, 400});
        countdownText = &UiTest::MakeText("Text", &countdownRect, {0, 0}, {600, 400});
        countdown =
            &countdownRect.GetGameObject().AddComponent<UserInterface::Gameplay::GameCountdown>(
                UserInterface::Gameplay::GameCountdownDef{
                    .group = &countdownRect.GetGameObject().AddComponent<Engine::UI::CanvasGroup>(),
                    .text = countdownText});
        banner = &UiTest::MakeImage("LevelPassed", pageRect, {0, 600}, {600, 100});
        // The banner starts hidden, like the leaderboard below, so finding either shown later
        // means the game showed it.
        banner->GetGameObject().SetActive(false);
        timer = &GameObject::Create("Timer", pageRect);
        GameObject& boardObject = GameObject::Create("LeaderBoard", pageRect);
        board = &boardObject.AddComponent<UserInterface::LeaderBoard>();
        boardObject.SetActive(false);
        page = &pageRect->GetGameObject().AddComponent<UserInterface::Gameplay::GameplayPage>(
            UserInterface::Gameplay::GameplayPageDef{.timerGO = timer,
                                                     .levelPassedText = banner,
                                                     .countdown = countdown,
                                                     .leaderBoard = board});
        ui = &canvas.AddComponent<UserInterface::UISystem>();
        // Only the gameplay page is supplied; the other three places stay null.
        ui->SetPages(nullptr, page, nullptr, nullptr);
    }

    // Seek mode made and started the way the launcher starts it (no offer, no tutorial here).
    SeekGameMode& Start() {
        // The configurator creates and owns the mode. The listeners are added after it has
        // started, so an outcome reported during the start itself would not be counted.
        configurator->StartSeekModeGame();
        auto* seek = dynamic_cast<SeekGameMode*>(configurator->CurrentGameMode());
        seek->OnWin().Add([this] { ++wins; });
        seek->OnLose().Add([this](bool byTime) { losses.push_back(byTime); });
        return *seek;
    }
    // Started and past the hiding phase.
    SeekGameMode& StartHunt() {
        SeekGameMode& seek = Start();
        // Runs to 10.0 s, just beyond the 9.9 s of hiding, which leaves about 30 s on the game
        // timer.
        runtime.RunFor(TimeToHide + 0.1f);
        return seek;
    }
    static Characters::Hunter::Hunter& HunterOf(SeekGameMode& seek) {
        return *seek.PlayerHunter()->Hunter();
    }
    // Kills the first `count` living survivors in placement order.
    static void Kill(SeekGameMode& seek, int count) {
        // The dead stay in this list, so they are skipped without using up the count. If fewer are
        // alive than asked for, only those are killed.
        for (Survivor* survivor : seek.Survivors()) {
            if (count == 0) return;
            if (survivor->IsDead) continue;
            // The kill goes through the player's hunter, so the mode counts it and adds its time
            // as it would in play.
            HunterOf(seek).KillSurvivor(*survivor);
            --count;
        }
    }
    static int KeysHanging(Survivor& survivor) {
        // The survivor's model must have a child named KeyPoint, since the result is used without
        // a check. A key hanging there is one child.
        return survivor.GetTransform().Find("KeyPoint")->ChildCount();
    }
    bool BoardShown() const { return board->GetGameObject().ActiveSelf(); }

    // The fixed seed makes the random choices of a level repeat from run to run. Declared first,
    // the runtime is built before the other members and destroyed after them.
    Engine::Runtime runtime{{.seed = 5}};
    std::unique_ptr<Engine::PreferencesStore> store = Engine::PreferencesStore::OpenInMemory();
    GameData::SurvivorConfig botSurvivor{{.speed = 4, .stamina = 10}};
    GameData::HunterConfig playerHunter{{.speedPercent = 15, .timeAddPerKill = TimeAddPerKill}};
    GameData::GameConfig config;
    // Six names cover the largest level here, which has five bots, and none equals the player's
    // name.
    GameData::NamesList names{{"Ash", "Bea", "Cal", "Dot", "Eve", "Fay"}};
    UserInterface::UISystem* ui = nullptr;
    UserInterface::Gameplay::GameplayPage* page = nullptr;
    UserInterface::Gameplay::GameCountdown* countdown = nullptr;
    Engine::UI::Text* countdownText = nullptr;
    Engine::UI::Image* banner = nullptr;
    GameObject* timer = nullptr;
    UserInterface::LeaderBoard* board = nullptr;
    LevelOrganization::GameConfigurator* configurator = nullptr;
    int wins = 0;
    // One entry for each loss reported, true when it came from the time running out.
    std::vector<bool> losses;
};

TEST(SeekGameMode, EverySpawnPointGetsANamedBotAndEveryoneIsHeldUntilTheStart) {
    SeekLevel level(4, 3);
    // The mode is set but not started, so the test sees the level as it stands before any start.
    level.configurator->SetCurrentGameMode(std::make_unique<SeekGameMode>(*level.configurator));
    auto& seek = *dynamic_cast<SeekGameMode*>(level.configurator->CurrentGameMode());
    ASSERT_EQ(seek.Bots().size(), 4u);
    ASSERT_EQ(seek.Survivors().size(), 4u);
    EXPECT_EQ(SeekLevel::HunterOf(seek).CharacterName(), "Mira") << "the player's own name";
    std::set<std::string> names;
    std::set<float> places;
    for (Survivor* survivor : seek.Survivors()) {
        names.insert(survivor->CharacterName());
        places.insert(survivor->GetTransform().Position().x);
    }
    // A set drops repeats, so a size of four means no two bots share a name.
    EXPECT_EQ(names.size(), 4u);
    EXPECT_FALSE(names.count("Mira"));
    EXPECT_EQ(places.size(), 4u) << "each bot on its own spawn point";
    EXPECT_FALSE(seek.PlayerHunter()->IsActive);
    EXPECT_FALSE(seek.PlayerHunter()->CanRotate);
    for (SurvivorAI* bot : seek.Bots()) EXPECT_FALSE(bot->IsActive);
    // Frames pass here without a start, which must leave both timers at zero.
    level.runtime.RunFor(1);
    EXPECT_FLOAT_EQ(seek.GameTimer().ElapsedTime(), 0) << "fed but not started";
    EXPECT_FLOAT_EQ(seek.HideTimer().ElapsedTime(), 0);
}

TEST(SeekGameMode, TheCountdownStartsFromTheTruncatedHidingTimeAndTheHuntFollowsIt) {
    SeekLevel level(3, 2);
    SeekGameMode& seek = level.Start();
    EXPECT_TRUE(level.countdown->IsPlaying());
    EXPECT_EQ(level.countdownText->GetText(), "9") << "9.9 seconds count from 9";
    EXPECT_EQ(level.countdown->FinalPhrase(), "Catch Them!");
    EXPECT_FALSE(level.timer->ActiveSelf());
    EXPECT_TRUE(seek.PlayerHunter()->CanRotate) << "held, the player may look around";
    EXPECT_FALSE(seek.PlayerHunter()->IsActive);
    for (SurvivorAI* bot : seek.Bots()) EXPECT_TRUE(bot->IsActive) << "the bots go to hide";

    // At 9.8 s the nine counted seconds are over and the final phrase stands, yet the hunter is
    // held until 9.9 s.
    level.runtime.RunFor(TimeToHide - 0.1f);
    EXPECT_FALSE(seek.PlayerHunter()->IsActive);
    EXPECT_EQ(level.countdownText->GetText(), "Catch Them!");
    EXPECT_EQ(level.countdownText->GetColor(), Engine::Color::Red());
    level.runtime.RunFor(0.2f);
    EXPECT_TRUE(seek.PlayerHunter()->IsActive) << "released at the end of the hiding phase";
    EXPECT_TRUE(seek.GameStarted());
    EXPECT_TRUE(level.timer->ActiveSelf());
    // At about 10.0 s, some 30.0 s remain against the 30.1 computed here; the tolerance covers the
    // frames run past the end of hiding.
    EXPECT_NEAR(seek.GameTimer().RemainingTime(), TotalPlayTime - TimeToHide, 0.2f)
        << "the play time includes the hiding phase";
}

TEST(SeekGameMode, KillsAddTimeAndTheBannerShowsOnceOnTheKillThatReachesTheGoal) {
    SeekLevel level(4, 2);
    SeekGameMode& seek = level.StartHunt();
    // Taken before the first kill, so the growth of five seconds a kill can be measured from it.
    const float length = seek.GameTimer().MaxTime();
    SeekLevel::Kill(seek, 1);
    EXPECT_FLOAT_EQ(seek.GameTimer().MaxTime(), length + TimeAddPerKill);
    EXPECT_FALSE(level.banner->GetGameObject().ActiveSelf());
    // The second kill meets the goal of two exactly, and only that one brings up the banner.
    SeekLevel::Kill(seek, 1);
    EXPECT_TRUE(level.banner->GetGameObject().ActiveSelf()) << "the goal is reached";
    level.runtime.RunFor(3.5f);
    EXPECT_FALSE(level.banner->GetGameObject().ActiveSelf()) << "faded away";
    SeekLevel::Kill(seek, 1);
    EXPECT_FALSE(level.banner->GetGameObject().ActiveSelf()) << "a kill past the goal shows none";
    EXPECT_EQ(seek.Kills(), 3);
    // The kill past the goal adds its time too: three kills make 15 s.
    EXPECT_FLOAT_EQ(seek.GameTimer().MaxTime(), length + 3 * TimeAddPerKill);
    EXPECT_EQ(level.wins, 0) << "one survivor is still alive";
}

TEST(SeekGameMode, TheLastKillWinsAtOnceEvenShortOfTheGoalAndTheResultsComeThreeSecondsLater) {
    // Five kills are asked for with only three bots, so the goal cannot be met and the win has to
    // come from nobody being left.
    SeekLevel level(3, 5);
    SeekGameMode& seek = level.StartHunt();
    SeekLevel::Kill(seek, 3);
    EXPECT_EQ(level.wins, 1);
    EXPECT_TRUE(level.losses.empty());
    EXPECT_TRUE(seek.IsPaused());
    EXPECT_FALSE(seek.PlayerHunter()->IsActive);
    EXPECT_FALSE(seek.PlayerHunter()->CanRotate) << "the victory view takes the camera";
    EXPECT_EQ(level.configurator->CurrentFinishType(), FinishType::Win);
    EXPECT_FALSE(level.BoardShown());
    // The board is looked at 2.9 s and 3.1 s after the win, on either side of the delay.
    level.runtime.RunFor(SeekGameMode::ResultsDelay - 0.1f);
    EXPECT_FALSE(level.BoardShown());
    level.runtime.RunFor(0.2f);
    EXPECT_TRUE(level.BoardShown()) << "the results after three seconds";
    level.runtime.RunFor(TotalPlayTime);
    EXPECT_EQ(level.wins, 1) << "the held timer brings no second outcome";
    EXPECT_TRUE(level.losses.empty());
}

TEST(SeekGameMode, TheKeyGoesToTheLastSurvivorAliveAsTheSecondToLastDies) {
    SeekLevel level(3, 3);
    SeekGameMode& seek = level.StartHunt();
    // Two survivors are left after this kill, too many for the key to be given out.
    SeekLevel::Kill(seek, 1);
    for (Survivor* survivor : seek.Survivors()) EXPECT_FALSE(survivor->HasKey());
    SeekLevel::Kill(seek, 1);
    for (Survivor* survivor : seek.Survivors()) {
        // Ties the key to being alive: the one survivor left must have it, and neither of the dead
        // may.
        EXPECT_EQ(survivor->HasKey(), !survivor->IsDead) << survivor->CharacterName();
        EXPECT_EQ(SeekLevel::KeysHanging(*survivor), survivor->IsDead ? 0 : 1)
            << "the key hangs at its key point";
    }
}

// With a single bot the number alive goes straight from one to zero, so there is no moment with
// one left after a kill in which a key would be handed over.
TEST(SeekGameMode, ASingleBotKilledWinsWithoutAKey) {
    SeekLevel level(1, 1);
    SeekGameMode& seek = level.StartHunt();
    // The reference is kept because the survivor is still examined after its death.
    Survivor& only = *seek.Survivors().front();
    SeekLevel::Kill(seek, 1);
    EXPECT_EQ(level.wins, 1);
    EXPECT_FALSE(only.HasKey());
    EXPECT_EQ(SeekLevel::KeysHanging(only), 0);
}

TEST(SeekGameMode, TheTongueReachesTheBotsAndTheWinPutsItAway) {
    SeekLevel level(2, 2);
    SeekGameMode& seek = level.StartHunt();
    Characters::Hunter::Hunter& hunter = SeekLevel::HunterOf(seek);
    Characters::Hunter::Tongue& tongue = *hunter.Tongue();
    // The power-up comes first, as the tongue has to be out before it can pick a target.
    hunter.ActivateTonguePowerUp(true);  // the tongue power-up
    for (Survivor* prey : seek.Survivors()) {
        // In front of the tongue; the bots behind the hunter are out of its cone.
        prey->GetTransform().SetPosition(tongue.GetTransform().Position() +
                                         2.0f * tongue.GetTransform().Forward());
        // The tongue chooses its target during a frame, so one must pass after the survivor is
        // moved.
        level.runtime.Step();
        // The hit below lands on the chosen target, so the test stops here if that is not this
        // survivor.
        ASSERT_EQ(tongue.SurvivorToAttack(), prey) << "the tongue knows the bots";
        tongue.OnAttackTongue();  // the attack animation's hit
        EXPECT_TRUE(prey->IsDead);
    }
    EXPECT_EQ(seek.Kills(), 2);
    EXPECT_EQ(level.wins, 1);
    EXPECT_FALSE(tongue.GetGameObject().ActiveSelf()) << "the win puts the tongue away";
}

TEST(SeekGameMode, TasksAreActiveWithoutOutlinesAndFinishingThemHandsOutNoKey) {
    SeekLevel level(2, 2, 3);
    SeekGameMode& seek = level.StartHunt();
    int active = 0;
    for (LevelTasks::GameplayTask* task : level.configurator->Tasks()) {
        EXPECT_FALSE(task->OutlineShown());
        if (!task->Active) continue;
        ++active;
        // Far more than the duration of 1, so this one call completes the task.
        task->AddCompletionTime(1000);
    }
    // Three task points exist, but the config's limit leaves two of them active.
    EXPECT_EQ(active, 2);
    // Both active tasks are complete by now, and in this mode that must not release the key.
    EXPECT_FALSE(level.configurator->KeyHandedOut());
    for (Survivor* survivor : seek.Survivors()) EXPECT_FALSE(survivor->HasKey());
}

// One way for the time to run out: the level's size, its goal, the kills made, and whether that
// counts as a win.
struct TimeOverCase {
    const char* name;
    int bots, killsToWin, kills;
    bool won;
};

class SeekTimeOverTest : public testing::TestWithParam<TimeOverCase> {};

TEST_P(SeekTimeOverTest, TheGoalDecidesAndTheSkipPaysTheKills) {
    const TimeOverCase& c = GetParam();
    SeekLevel level(c.bots, c.killsToWin);
    SeekGameMode& seek = level.StartHunt();
    // Each case leaves at least one survivor alive, as a last kill would end the game before the
    // time does.
    SeekLevel::Kill(seek, c.kills);
    // Read after the kills, because each of them lengthens the game: four kills turn about 30 s
    // left into about 50.
    const float left = seek.GameTimer().RemainingTime();
    // Stops a tenth of a second short to show that nothing is decided early; the next run of 0.2 s
    // crosses the end.
    level.runtime.RunFor(left - 0.1f);
    EXPECT_EQ(level.wins + int(level.losses.size()), 0);
    level.runtime.RunFor(0.2f);
    EXPECT_EQ(level.wins, c.won ? 1 : 0);
    // A win leaves the list empty, while a loss here is a single entry marked as caused by time.
    EXPECT_EQ(level.losses, c.won ? std::vector<bool>{} : std::vector<bool>{true});
    EXPECT_TRUE(seek.IsPaused());
    EXPECT_TRUE(level.BoardShown()) << "the results at once";
    EXPECT_EQ(level.configurator->CurrentFinishType(),
              c.won ? FinishType::Win : FinishType::TimeIsOver);

    // Closing the leaderboard settles the reward and closing the finish page pays it out, so the
    // two calls are made in this order.
    level.configurator->OnLeaderBoardClosed();
    // Four kills at ten coins make 40, for the case that falls short of its goal as well as for
    // the one that meets it.
    EXPECT_EQ(level.configurator->CurrentReward, c.kills * CoinsPerTask);
    level.configurator->OnFinishPageClosed();
    EXPECT_EQ(GameData::GameDataStorage::Coins(), c.kills * CoinsPerTask) << "win or lose";
    // Unlike the coins, the count of passed levels goes up only on a win.
    EXPECT_EQ(GameData::GameDataStorage::LevelsPassedCount(), c.won ? 1 : 0);
}

// The first two cases differ only in the goal, four against five, so the same four kills give a
// win in one and a loss in the other.
INSTANTIATE_TEST_SUITE_P(SeekGameMode, SeekTimeOverTest,
                         testing::Values(TimeOverCase{"FourKillsOfFourWinForty", 5, 4, 4, true},
                                         TimeOverCase{"FourKillsOfFiveLoseForty", 5, 5, 4, false},
                                         TimeOverCase{"NoKillLoses", 2, 1, 0, false}),
                         [](const testing::TestParamInfo<TimeOverCase>& info) {
                             // The case name becomes part of the test's name, so it must be unique
                             // and made of letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST(SeekGameMode, ExtraTimeReleasesTheHunterAtOnceWithoutASecondCountdown) {
    SeekLevel level(3, 3);
    SeekGameMode& seek = level.StartHunt();
    // About 30 s are left and nobody is killed, so running 40 s is certain to end the game by
    // time.
    level.runtime.RunFor(TotalPlayTime);
    ASSERT_EQ(level.losses, std::vector<bool>{true});
    EXPECT_FALSE(level.countdown->IsPlaying());

    ASSERT_TRUE(level.BoardShown());
    level.configurator->AddBonusTimeAndContinueGame();
    EXPECT_FALSE(level.BoardShown()) << "the results make way for the hunt";
    EXPECT_TRUE(seek.IsBonusTimeAdded());
    EXPECT_FALSE(seek.IsPaused());
    EXPECT_FALSE(level.countdown->IsPlaying()) << "no second countdown";
    // The bonus replaces the old length: the timer now lasts 20 s in total, not 40 plus 20.
    EXPECT_FLOAT_EQ(seek.GameTimer().MaxTime(), TimeBonus);
    // The hunter is checked after a single frame, far less than the 9.9 s it would wait if hiding
    // began again.
    level.runtime.Step();
    EXPECT_TRUE(seek.PlayerHunter()->IsActive) << "the hiding phase is over";
    EXPECT_TRUE(level.timer->ActiveSelf());
    // Uses up the whole bonus with a small margin, bringing the second time-out.
    level.runtime.RunFor(TimeBonus + 0.2f);
    // Both losses are reported as caused by time. Only the finish type tells them apart:
    // TimeIsOver when no bonus has been used, Lose once it has.
    EXPECT_EQ(level.losses, (std::vector<bool>{true, true}));
    EXPECT_EQ(level.configurator->CurrentFinishType(), FinishType::Lose)
        << "a second time-out is a plain loss";
}

}  // namespace
}  // namespace Shadehold::GameModeLogic
