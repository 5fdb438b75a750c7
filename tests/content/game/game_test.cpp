// A run of the game: the assets load all or nothing, and a hide round on level_01 is played
// from the lobby to its end and back, headless and seeded, through the on-screen controls only
// (a scripted finger on the joystick, the swipe area, the overlays and the results' buttons).

#include "content/game/game.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/button.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scripted_gestures.h"
#include "engine/ui/text.h"
#include "game/characters/hunter/hunter_ai.h"
#include "game/characters/survivor/player_survivor.h"
#include "game/characters/survivor/survivor.h"
#include "game/game_data/game_config.h"
#include "game/interface/finish/finish_page.h"
#include "game/interface/gameplay/gameplay_page.h"
#include "game/interface/gameplay/power/power_ups_screen.h"
#include "game/interface/gameplay/survivors_status_panel.h"
#include "game/interface/gameplay/tutorial_screen.h"
#include "game/interface/lobby/lobby_page.h"
#include "game/interface/swipe_controller.h"
#include "game/interface/ui_system.h"
#include "game/level_flow/game_configurator.h"
#include "game/level_flow/hide_game_mode.h"
#include "game/level_flow/levels_manager.h"
#include "tests/content/game/game_test_util.h"
#include "tests/engine/storage/temp_folder.h"

using namespace Shadehold;
using Engine::Vector3;
using Engine::UI::RectTransform;

namespace {

TEST(GameAssetsTest, ABrokenFileStopsTheStartWithEveryErrorKept) {
    const TempFolder temporary;
    const std::filesystem::path folder = temporary.Path() / "assets";
    std::filesystem::copy(GameTest::Assets, folder, std::filesystem::copy_options::recursive);
    std::ofstream(folder / "tuning.json") << "{\"hideGameModeConfig\": ";
    std::ofstream(folder / "characters.json") << "[]";

    Engine::Runtime runtime;
    GameData::AssetLoad<Content::Game> game = Content::Game::Start(runtime, folder);
    EXPECT_FALSE(game.Ok());
    auto mentions = [&](const std::string& file) {
        for (const std::string& error : game.errors) {
            if (error.find(file) != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(mentions("tuning.json"));
    EXPECT_TRUE(mentions("characters.json")) << "a later file is still checked";
    EXPECT_FALSE(runtime.Scenes().HasScene(Content::LobbySceneName)) << "nothing half-started";
    EXPECT_FALSE(runtime.Scenes().HasScene("level_01"));
}

// What the replay compares: the player's and the hunter's places twice a second, and the end.
struct RoundTrace {
    std::vector<Vector3> places;
    int64_t endFrame = 0;
    std::vector<bool> losses;  // the mode's losses, true: by time
};

constexpr int TraceEvery = 30;

class HideRoundFromLobbyTest : public testing::Test {
protected:
    // Steps until `done` holds, at most `maxFrames`; false when it never did.
    bool StepUntil(Engine::ScriptedInput& hand, int maxFrames, const std::function<bool()>& done) {
        return GameTest::StepUntil(hand, maxFrames, done);
    }

    void PlayRound(uint64_t seed, RoundTrace& trace) {
        GameTest::Run run(seed);
        Engine::ScriptedInput hand(run.runtime);
        Engine::ScriptedPointer& finger = hand.Finger(0);
        UserInterface::UISystem* ui = UserInterface::UISystem::Instance();
        auto* manager = LevelOrganization::LevelsManager::Instance();
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(manager, nullptr);
        Engine::AudioListener* lobbyListener = Engine::AudioListener::Active();
        ASSERT_NE(lobbyListener, nullptr);

        // A fresh save: the carousel holds the first level; the finger taps Hide.
        ASSERT_EQ(ui->LobbyPage()->SelectedLevel(),
                  run.game.asset->Assets().catalogue->FindLevel("level_01"));
        ASSERT_TRUE(GameTest::StartFromLobby(hand, finger, *ui, false));
        LevelOrganization::GameConfigurator* level = manager->CurrentLevel();
        ASSERT_NE(level, nullptr);
        auto* mode = dynamic_cast<GameModeLogic::HideGameMode*>(level->CurrentGameMode());
        ASSERT_NE(mode, nullptr);
        mode->OnLose().Add([&trace](bool byTime) { trace.losses.push_back(byTime); });
        UserInterface::Gameplay::GameplayPage* page = ui->GameplayPage();
        ASSERT_TRUE(page->GetGameObject().ActiveInHierarchy());
        EXPECT_FALSE(ui->LobbyPage()->GetGameObject().ActiveSelf());
        EXPECT_FALSE(lobbyListener->GetGameObject().ActiveSelf());

        // The offer closes itself when no rewarded advertisement is ready; else its skip
        // button is tapped once it shows.
        UserInterface::Gameplay::Power::PowerUpsScreen* offer = page->PowerUpsScreen();
        EXPECT_TRUE(offer->GetGameObject().ActiveSelf()) << "the offer comes first";
        EXPECT_FALSE(offer->Frames().empty());
        ASSERT_TRUE(StepUntil(hand, 600, [&] {
            Engine::UI::Button* skip = offer->SkipButton();
            if (finger.Idle() && skip->GetGameObject().ActiveInHierarchy()) {
                EXPECT_TRUE(Engine::UI::TapButton(finger, *skip));
            }
            return !offer->GetGameObject().ActiveSelf();
        }));
        Characters::Survivor::PlayerSurvivor* player = mode->PlayerSurvivor();
        ASSERT_NE(player, nullptr);
        EXPECT_FALSE(player->IsActive) << "held until the tutorial is closed";

        // A fresh saved game sees the tutorial; a tap anywhere on it starts the round.
        UserInterface::Gameplay::TutorialScreen* tutorial = page->TutorialScreen();
        ASSERT_TRUE(tutorial->GetGameObject().ActiveSelf());
        hand.RunFrames(3);
        EXPECT_FALSE(player->IsActive) << "the tutorial waits for the tap";
        ASSERT_TRUE(GameTest::TapTutorial(hand, finger, *tutorial));
        EXPECT_TRUE(player->IsActive) << "the round has started";
        ASSERT_TRUE(StepUntil(hand, 600, [&] { return !tutorial->GetGameObject().ActiveSelf(); }))
            << "the tutorial fades away";

        int frames = 0;
        auto step = [&] {
            hand.Step();
            if (++frames % TraceEvery == 0) {
                trace.places.push_back(player->GetTransform().Position());
                trace.places.push_back(mode->HunterAI()->GetTransform().Position());
            }
        };

        // The hiding phase: the hunter is held and the play time is not shown.
        EXPECT_FALSE(mode->HunterAI()->IsActive);
        EXPECT_FALSE(page->TimerGO()->ActiveSelf()) << "no timer while the survivors hide";

        ASSERT_NE(page->SurvivorsStatusPanel(), nullptr);
        EXPECT_EQ(page->SurvivorsStatusPanel()->Frames().size(), mode->Survivors().size())
            << "one status frame per survivor";

        // Forward on the joystick for a second: the survivor walks.
        Characters::Survivor::Survivor* body = player->Survivor();
        const Vector3 start = body->GetTransform().Position();
        ASSERT_TRUE(Engine::UI::PushJoystick(finger, *page->MoveJoystick(), {0, 1}, 1));
        for (int i = 0; i < 60; ++i) step();
        finger.Release();
        while (!finger.Idle()) step();
        const Vector3 moved = body->GetTransform().Position() - start;
        EXPECT_GT(glm::length(Engine::Vector2(moved.x, moved.z)), 1.0f);

        // A swipe across the screen: the survivor turns.
        const Vector3 facing = body->GetTransform().Forward();
        ASSERT_TRUE(Engine::UI::Swipe(finger, *RectTransform::Of(*page->SwipeController()),
                                      {.by = {0.3f, 0}, .frames = 20}));
        while (!finger.Idle()) step();
        EXPECT_LT(glm::dot(facing, body->GetTransform().Forward()), 0.99f) << "turned by the swipe";

        // Then the finger rests and the round runs to its end: caught, or out of time.
        const GameData::HideGameModeConfig config = level->GameConfig()->HideGameModeConfig();
        const int longest = int((config.TotalPlayTime + 60) / Engine::Time::DeltaTime());
        bool timerShownInTheHunt = false;
        for (int i = 0; i < longest && trace.losses.empty(); ++i) {
            step();
            if (mode->GameStarted() && !timerShownInTheHunt) {
                timerShownInTheHunt = page->TimerGO()->ActiveSelf();
                EXPECT_TRUE(timerShownInTheHunt) << "the hunt shows the timer";
                EXPECT_TRUE(mode->HunterAI()->IsActive);
            }
        }
        ASSERT_EQ(trace.losses.size(), 1u) << "the round ended in a loss";
        EXPECT_EQ(trace.losses.front(), !body->IsDead)
            << "a dead player loses at once, a living one by time";
        EXPECT_TRUE(mode->IsPaused());
        trace.endFrame = frames;

        // The results are left through the leaderboard's close and the finish page's skip.
        Engine::Ref<Engine::GameObject> root(&level->GetGameObject());
        ASSERT_TRUE(GameTest::CloseLeaderBoard(hand, finger, *ui));
        EXPECT_EQ(ui->FinishPage()->TitleText()->GetText(),
                  trace.losses.front() ? UserInterface::Finish::FinishPage::TimeIsOverTitle
                                       : UserInterface::Finish::FinishPage::LoseTitle);
        ASSERT_TRUE(GameTest::SkipFinishPage(hand, finger, *ui));
        EXPECT_FALSE(root) << "the level's root is gone";
        EXPECT_EQ(manager->CurrentLevel(), nullptr);
        EXPECT_EQ(Engine::AudioListener::Active(), lobbyListener) << "the lobby's listener is back";
        EXPECT_TRUE(ui->LobbyPage()->GetGameObject().ActiveSelf());
        EXPECT_EQ(LevelOrganization::LevelsManager::Instance(), manager);
    }
};

TEST_F(HideRoundFromLobbyTest, AScriptedFingerPlaysAHideRoundToItsEndAndTheSameSeedReplaysIt) {
    RoundTrace first;
    PlayRound(11, first);
    if (HasFatalFailure()) return;
    ASSERT_FALSE(first.places.empty());
    RoundTrace second;
    PlayRound(11, second);
    EXPECT_EQ(second.endFrame, first.endFrame);
    EXPECT_EQ(second.losses, first.losses);
    EXPECT_EQ(second.places, first.places) << "the same seed plays the same round";
}

}  // namespace
