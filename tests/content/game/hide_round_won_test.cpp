// A hide round on level_01 won the way a player wins it, headless and seeded, through the
// on-screen controls only: the finger walks to every active task on the joystick, turns to
// it with swipes and looks at it until it is done, walks into the exit with the key, closes
// the leaderboard and skips the finish page. The saved game then holds the coins, the pass
// and the key, and a fresh store on the same file reads them back.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/input/scripted_input.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/physics/collider.h"
#include "engine/storage/preferences.h"
#include "engine/storage/preferences_store.h"
#include "engine/ui/button.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scripted_gestures.h"
#include "engine/ui/text.h"
#include "game/characters/survivor/player_survivor.h"
#include "game/characters/survivor/survivor.h"
#include "game/game_data/game_config.h"
#include "game/game_data/game_data_storage.h"
#include "game/interface/finish/finish_page.h"
#include "game/interface/gameplay/gameplay_page.h"
#include "game/interface/gameplay/power/power_ups_screen.h"
#include "game/interface/gameplay/tasks/task_row.h"
#include "game/interface/gameplay/tasks/tasks_list.h"
#include "game/interface/gameplay/tasks/tasks_pointers_screen.h"
#include "game/interface/gameplay/tutorial_screen.h"
#include "game/interface/leader_board.h"
#include "game/interface/lobby/lobby_page.h"
#include "game/interface/swipe_controller.h"
#include "game/interface/ui_system.h"
#include "game/level_flow/game_configurator.h"
#include "game/level_flow/gameplay_task.h"
#include "game/level_flow/hide_game_mode.h"
#include "game/level_flow/level_exit.h"
#include "game/level_flow/levels_manager.h"
#include "tests/content/game/game_test_util.h"
#include "tests/engine/storage/temp_folder.h"

using namespace Shadehold;
using Engine::Vector2;
using Engine::Vector3;
using Engine::UI::RectTransform;

namespace {

constexpr const char* LevelId = "level_01";

using GameTest::Flat;

// Degrees from `from` to `to` about the up axis, in (-180, 180].
float SignedYaw(Vector2 from, Vector2 to) {
    float degrees = glm::degrees(std::atan2(to.x, to.y) - std::atan2(from.x, from.y));
    while (degrees > 180) degrees -= 360;
    while (degrees <= -180) degrees += 360;
    return degrees;
}

// Under CTest the saved game is kept in the build folder, where a second process reads it back
// (SavedRound.AFreshProcessReadsTheRewardsBack); run alone, it goes to a temporary folder.
std::filesystem::path KeptSaveFile() {
    const char* kept = std::getenv("SHADEHOLD_ROUND_SAVE");
    return kept ? std::filesystem::path(kept) : std::filesystem::path();
}

class HideRoundWonTest : public testing::Test {
protected:
    HideRoundWonTest() {
        if (!KeptSaveFile().empty()) {
            std::filesystem::create_directories(KeptSaveFile().parent_path());
            for (const char* suffix : {"", "-wal", "-shm"}) {
                std::filesystem::remove(KeptSaveFile().string() + suffix);
            }
        }
    }
    bool StepUntil(int maxFrames, const std::function<bool()>& done) {
        return GameTest::StepUntil(*_hand, maxFrames, done);
    }

    Characters::Survivor::Survivor& Body() { return *_player->Survivor(); }

    // Walks along the mesh's path on the joystick, towards each next corner relative to the
    // facing, until the player stands within `radius` of `target` (or the round pauses).
    bool WalkTo(Vector3 target, float radius, int maxFrames) {
        GameTest::MeshGuide guide(_run->runtime.GetService<Engine::NavMesh>(), _cellSize,
                                  Body().GetTransform().Position());
        bool arrived = false;
        for (int frame = 0; frame < maxFrames && !_mode->IsPaused(); ++frame) {
            const Vector3 at = Body().GetTransform().Position();
            if (glm::length(Flat(target - at)) < radius) {
                arrived = true;
                break;
            }
            const std::optional<Vector3> corner = guide.Next(at, target);
            if (!corner) {
                ADD_FAILURE() << "no path from " << at.x << ", " << at.z;
                return false;
            }
            if (!GameTest::PushJoystickTowards(*_finger, *_page->MoveJoystick(),
                                               Body().GetTransform(), *corner)) {
                return false;
            }
            _hand->Step();
        }
        _finger->Release();
        _hand->RunUntilIdle(5);
        const Vector3 end = Body().GetTransform().Position();
        EXPECT_TRUE(arrived || _mode->IsPaused()) << "stopped at " << end.x << ", " << end.z
                                                  << " short of " << target.x << ", " << target.z;
        return arrived || _mode->IsPaused();
    }

    // Swipes across the screen until `point` lies straight ahead; the first swipe measures
    // how far a swipe turns.
    bool TurnTo(Vector3 point) {
        const RectTransform& area = *RectTransform::Of(*_page->SwipeController());
        float degreesPerWidth = 0;
        for (int attempt = 0; attempt < 20; ++attempt) {
            const Vector3 at = Body().GetTransform().Position();
            const float error = SignedYaw(Flat(Body().GetTransform().Forward()), Flat(point - at));
            if (std::abs(error) < 3) return true;
            const float by =
                degreesPerWidth == 0 ? 0.05f : std::clamp(error / degreesPerWidth, -0.4f, 0.4f);
            const Vector2 before = Flat(Body().GetTransform().Forward());
            if (!Engine::UI::Swipe(*_finger, area, {.by = {by, 0}, .frames = 4})) return false;
            _hand->RunUntilIdle(10);
            const float turned = SignedYaw(before, Flat(Body().GetTransform().Forward()));
            if (std::abs(turned) > 0.1f) degreesPerWidth = turned / by;
        }
        return false;
    }

    const TempFolder _folder;
    const std::filesystem::path _file =
        KeptSaveFile().empty() ? _folder.Path() / "saved_game.db" : KeptSaveFile();
    float _cellSize = 0;  // of the level's grid, metres
    std::unique_ptr<GameTest::Run> _run;
    std::unique_ptr<Engine::ScriptedInput> _hand;
    Engine::ScriptedPointer* _finger = nullptr;
    UserInterface::Gameplay::GameplayPage* _page = nullptr;
    GameModeLogic::HideGameMode* _mode = nullptr;
    Characters::Survivor::PlayerSurvivor* _player = nullptr;
};

TEST_F(HideRoundWonTest, AScriptedFingerWinsTheRoundAndTheSavedGameKeepsItsRewards) {
    _run = std::make_unique<GameTest::Run>(21, Engine::PreferencesStore::Open(_file));
    ASSERT_NE(_run->store, nullptr);
    _hand = std::make_unique<Engine::ScriptedInput>(_run->runtime);
    _finger = &_hand->Finger(0);
    UserInterface::UISystem* ui = UserInterface::UISystem::Instance();
    auto* manager = LevelOrganization::LevelsManager::Instance();
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(manager, nullptr);
    _page = ui->GameplayPage();
    for (const Content::LevelPlan& plan : _run->game.asset->Assets().levels) {
        if (plan.id == LevelId) _cellSize = plan.cellSize;
    }
    ASSERT_GT(_cellSize, 0);

    // The lobby page's buttons are not built yet: its start request is raised here.
    ui->LobbyPage()->OnHideLevelStart.Invoke(
        _run->game.asset->Assets().catalogue->FindLevel(LevelId));
    _hand->Step();
    LevelOrganization::GameConfigurator* level = manager->CurrentLevel();
    ASSERT_NE(level, nullptr);
    _mode = dynamic_cast<GameModeLogic::HideGameMode*>(level->CurrentGameMode());
    ASSERT_NE(_mode, nullptr);
    int wins = 0;
    int losses = 0;
    _mode->OnWin().Add([&] { ++wins; });
    _mode->OnLose().Add([&](bool) { ++losses; });

    UserInterface::Gameplay::Power::PowerUpsScreen* offer = _page->PowerUpsScreen();
    ASSERT_TRUE(StepUntil(600, [&] {
        Engine::UI::Button* skip = offer->SkipButton();
        if (_finger->Idle() && skip->GetGameObject().ActiveInHierarchy()) {
            EXPECT_TRUE(Engine::UI::TapButton(*_finger, *skip));
        }
        return !offer->GetGameObject().ActiveSelf();
    }));
    UserInterface::Gameplay::TutorialScreen* tutorial = _page->TutorialScreen();
    ASSERT_TRUE(tutorial->GetGameObject().ActiveSelf());
    ASSERT_TRUE(GameTest::TapTutorial(*_hand, *_finger, *tutorial));
    _player = _mode->PlayerSurvivor();
    ASSERT_NE(_player, nullptr);
    ASSERT_TRUE(_player->IsActive);
    ASSERT_TRUE(StepUntil(600, [&] { return !tutorial->GetGameObject().ActiveSelf(); }));
    // The hunter is made harmless to the player: this round is about the way to the exit,
    // not about hiding (the round lost to the hunter is played in game_test.cpp).
    Body().InvisibilityModeEnabled = true;

    // The task list holds a row per active task, the pointers screen a label per task.
    const std::vector<Engine::Ref<UserInterface::Gameplay::Tasks::TaskRow>>& rows =
        _page->TasksList()->Rows();
    EXPECT_EQ(_page->TasksPointersScreen()->Pointers().size(), level->Tasks().size());
    const int perSecond = int(std::lround(1 / Engine::Time::DeltaTime()));
    size_t active = 0;
    for (LevelTasks::GameplayTask* task : level->Tasks()) {
        if (!task->Active) continue;
        ASSERT_LT(active, rows.size());
        UserInterface::Gameplay::Tasks::TaskRow* row = rows[active++].Get();
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->Task(), task);
        EXPECT_FALSE(row->CompleteImage()->GetGameObject().ActiveSelf());
        const Vector3 place = task->GetTransform().Position();
        ASSERT_TRUE(WalkTo(place, 1.1f, 40 * perSecond)) << task->Name();
        ASSERT_TRUE(TurnTo(place)) << task->Name();
        EXPECT_TRUE(StepUntil(int((task->CompleteDuration() + 1) * float(perSecond)),
                              [&] { return task->Completed; }))
            << task->Name() << ": looked at until done";
        EXPECT_TRUE(row->CompleteImage()->GetGameObject().ActiveSelf()) << "ticked";
    }
    ASSERT_GT(active, 0u);
    EXPECT_EQ(rows.size(), active);
    ASSERT_TRUE(Body().HasKey()) << "the key is handed out by the last task at the latest";
    EXPECT_NE(_page->TasksPointersScreen()->ExitPointer(), nullptr) << "the exit is marked";
    EXPECT_EQ(losses, 0);

    // Into the exit: the escape holds the round, the elevator runs, and its end wins.
    ASSERT_NE(level->LevelExit(), nullptr);
    ASSERT_TRUE(WalkTo(level->LevelExit()->GetTransform().Position(), 0.2f, 40 * perSecond));
    ASSERT_TRUE(_mode->IsPaused()) << "the exit took the player";
    ASSERT_TRUE(StepUntil(20 * perSecond, [&] { return wins == 1; }));
    EXPECT_EQ(level->CurrentFinishType(), LevelOrganization::FinishType::Win);

    // The leaderboard, then the finish page, each left through its own button.
    ASSERT_TRUE(GameTest::CloseLeaderBoard(*_hand, *_finger, *ui));
    EXPECT_EQ(_page->LeaderBoard()->Items().size(), _mode->Survivors().size())
        << "one row per survivor";
    UserInterface::Finish::FinishPage* finish = ui->FinishPage();
    EXPECT_EQ(finish->TitleText()->GetText(), UserInterface::Finish::FinishPage::WinTitle);
    _hand->RunFrames(perSecond);  // the results tick and the multiplier sweeps meanwhile

    const int coinsBefore = GameData::GameDataStorage::Coins();
    const int paid = int(active) * level->GameConfig()->CoinsPerTask();
    Engine::Ref<Engine::GameObject> root(&level->GetGameObject());
    ASSERT_TRUE(GameTest::SkipFinishPage(*_hand, *_finger, *ui));

    EXPECT_EQ(GameData::GameDataStorage::Coins() - coinsBefore, paid);
    EXPECT_TRUE(ui->LobbyPage()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(finish->GetGameObject().ActiveSelf());
    EXPECT_FALSE(root) << "the level's root is gone";
    EXPECT_EQ(manager->CurrentLevel(), nullptr);
    EXPECT_TRUE(GameData::GameDataStorage::GetLevelData(LevelId).IsSurvivorPassed);
    EXPECT_EQ(GameData::GameDataStorage::Keys(), 1);
    const int coins = GameData::GameDataStorage::Coins();
    ASSERT_TRUE(Engine::Preferences::Save());
    _hand.reset();
    _run.reset();

    // What a fresh process does: a new store on the same file.
    std::unique_ptr<Engine::PreferencesStore> reopened = Engine::PreferencesStore::Open(_file);
    ASSERT_NE(reopened, nullptr);
    Engine::Preferences::Register(reopened.get());
    EXPECT_EQ(GameData::GameDataStorage::Coins(), coins);
    EXPECT_GE(coins, paid) << "the payment is in the saved balance";
    EXPECT_TRUE(GameData::GameDataStorage::GetLevelData(LevelId).IsSurvivorPassed);
    EXPECT_FALSE(GameData::GameDataStorage::GetLevelData(LevelId).IsHunterPassed);
    EXPECT_EQ(GameData::GameDataStorage::Keys(), 1);
    Engine::Preferences::Register(nullptr);
}

// Run by CTest as its own process after the round above has saved its game.
TEST(SavedRound, AFreshProcessReadsTheRewardsBack) {
    const std::filesystem::path file = KeptSaveFile();
    if (file.empty()) GTEST_SKIP() << "needs the saved game of the round (run by CTest)";
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    std::unique_ptr<Engine::PreferencesStore> store = Engine::PreferencesStore::Open(file);
    ASSERT_TRUE(store->IsPersistent());
    Engine::Preferences::Register(store.get());
    EXPECT_TRUE(GameData::GameDataStorage::GetLevelData(LevelId).IsSurvivorPassed);
    EXPECT_FALSE(GameData::GameDataStorage::GetLevelData(LevelId).IsHunterPassed);
    EXPECT_EQ(GameData::GameDataStorage::Keys(), 1);
    EXPECT_GT(GameData::GameDataStorage::Coins(), 0);
    Engine::Preferences::Register(nullptr);
}

}  // namespace
