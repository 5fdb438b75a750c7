#pragma once
// A run of the game on the shipped assets, headless and seeded: a saved game (in memory unless
// a store is given), the
// game started (assets, scenes, the lobby asked for) and two frames run, so the lobby is up and
// listening.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "content/game/game.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/input/scripted_input.h"
#include "engine/storage/preferences.h"
#include "engine/storage/preferences_store.h"
#include "engine/ui/button.h"
#include "engine/ui/scripted_gestures.h"
#include "game/interface/finish/finish_page.h"
#include "game/interface/gameplay/gameplay_page.h"
#include "game/interface/leader_board.h"
#include "game/interface/ui_system.h"

namespace GameTest {

inline const std::filesystem::path Assets = SHADEHOLD_ASSETS_DIR;

class Run {
public:
    explicit Run(uint64_t seed, std::unique_ptr<Engine::PreferencesStore> savedGame =
                                    Engine::PreferencesStore::OpenInMemory())
        : store(std::move(savedGame)), runtime({.seed = seed}) {
        Engine::Preferences::Register(store.get());
        game = Shadehold::Content::Game::Start(runtime, Assets);
        EXPECT_TRUE(game.Ok()) << (game.errors.empty() ? "" : game.errors.front());
        runtime.Step();  // the lobby loads at the end of the frame
        runtime.Step();  // its objects start: the launcher listens to the pages
    }
    ~Run() {
        runtime.Scenes().DestroyEverything();
        Engine::Preferences::Register(nullptr);
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    // The game's assets outlive every object of the runtime.
    std::unique_ptr<Engine::PreferencesStore> store;
    Shadehold::GameData::AssetLoad<Shadehold::Content::Game> game;
    Engine::Runtime runtime;
};

// Steps until `done` holds, at most `maxFrames`; false when it never did.
inline bool StepUntil(Engine::ScriptedInput& hand, int maxFrames,
                      const std::function<bool()>& done) {
    for (int frame = 0; frame < maxFrames && !done(); ++frame) hand.Step();
    return done();
}

// A level's end left the way a finger leaves it: once the leaderboard has come up and grown,
// its close button is tapped, and the finish page shows. False when a step never came.
inline bool CloseLeaderBoard(Engine::ScriptedInput& hand, Engine::ScriptedPointer& finger,
                             Shadehold::UserInterface::UISystem& ui) {
    Shadehold::UserInterface::LeaderBoard* board = ui.GameplayPage()->LeaderBoard();
    if (!board || !StepUntil(hand, 600, [&] { return board->GetGameObject().ActiveInHierarchy(); }))
        return false;
    hand.RunFrames(30);  // the pop-up grows before its button is at its place
    auto* close = board->GetGameObject().GetComponentInChildren<Engine::UI::Button>();
    if (!close || !finger.Idle() || !Engine::UI::TapButton(finger, *close)) return false;
    Shadehold::UserInterface::Finish::FinishPage* finish = ui.FinishPage();
    return StepUntil(hand, 120, [&] { return finish->GetGameObject().ActiveInHierarchy(); });
}

// The finish page's skip button tapped, and the frame after the level closes run.
inline bool SkipFinishPage(Engine::ScriptedInput& hand, Engine::ScriptedPointer& finger,
                           Shadehold::UserInterface::UISystem& ui) {
    if (!finger.Idle() || !Engine::UI::TapButton(finger, *ui.FinishPage()->SkipButton())) {
        return false;
    }
    hand.RunUntilIdle(5);
    hand.Step();
    return true;
}

}  // namespace GameTest
