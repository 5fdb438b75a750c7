#pragma once
// A run of the game on the shipped assets, headless and seeded: a saved game (in memory unless
// a store is given), the
// game started (assets, scenes, the lobby asked for) and two frames run, so the lobby is up and
// listening.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "content/game/game.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/input/scripted_input.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/storage/preferences.h"
#include "engine/storage/preferences_store.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scripted_gestures.h"
#include "game/interface/finish/finish_page.h"
#include "game/interface/gameplay/gameplay_page.h"
#include "game/interface/gameplay/power/power_ups_screen.h"
#include "game/interface/gameplay/tutorial_screen.h"
#include "game/interface/leader_board.h"
#include "game/interface/lobby/lobby_page.h"
#include "game/interface/ui_system.h"
#include "game/level_flow/levels_manager.h"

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

// Taps the lobby's Hide or Seek button for the level the carousel holds and runs until that
// level has loaded; false when the button could not be tapped.
inline bool StartFromLobby(Engine::ScriptedInput& hand, Engine::ScriptedPointer& finger,
                           Shadehold::UserInterface::UISystem& ui, bool seek) {
    auto* lobby = ui.LobbyPage();
    Engine::UI::Button* button = seek ? lobby->SeekButton() : lobby->HideButton();
    if (!button || !finger.Idle() || !Engine::UI::TapButton(finger, *button)) return false;
    hand.RunUntilIdle(5);  // the release clicks; the level loads at the end of that frame
    auto* launcher = Shadehold::LevelOrganization::LevelsManager::Instance();
    for (int frame = 0; frame < 5 && launcher && !launcher->CurrentLevel(); ++frame) hand.Step();
    return launcher && launcher->CurrentLevel();
}

// Past the power-up offer (it closes itself, or its skip is tapped once shown) and the
// tutorial (tapped away when it shows): the round has started when this returns true.
// A tap anywhere on the tutorial closes it; the frames after let the round start.
inline bool TapTutorial(Engine::ScriptedInput& hand, Engine::ScriptedPointer& finger,
                        Shadehold::UserInterface::Gameplay::TutorialScreen& tutorial) {
    if (!Engine::UI::PressWidget(finger, *Engine::UI::RectTransform::Of(tutorial))) return false;
    finger.Release();
    hand.RunUntilIdle(5);
    return true;
}

inline bool PassOfferAndTutorial(Engine::ScriptedInput& hand, Engine::ScriptedPointer& finger,
                                 Shadehold::UserInterface::Gameplay::GameplayPage& page) {
    auto* offer = page.PowerUpsScreen();
    const bool offerClosed = StepUntil(hand, 600, [&] {
        Engine::UI::Button* skip = offer->SkipButton();
        if (finger.Idle() && skip->GetGameObject().ActiveInHierarchy())
            Engine::UI::TapButton(finger, *skip);
        return !offer->GetGameObject().ActiveSelf();
    });
    if (!offerClosed) return false;
    hand.RunUntilIdle(5);
    auto* tutorial = page.TutorialScreen();
    if (tutorial && tutorial->GetGameObject().ActiveSelf()) {
        hand.RunFrames(3);
        if (!TapTutorial(hand, finger, *tutorial)) return false;
    }
    return StepUntil(hand, 600,
                     [&] { return !tutorial || !tutorial->GetGameObject().ActiveSelf(); });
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

inline Engine::Vector2 Flat(Engine::Vector3 v) {
    return {v.x, v.z};
}

// Steers a body over the navigation mesh towards a target, one frame at a time. The path is
// planned again every `replanFrames` frames: a push or a bump moves the body off it, and a
// target may move. The mesh keeps a smaller margin from the walls than a body's capsule, so a
// path round a wall's end may catch the body on it; stuck, the body steps back to the middle
// of its grid cell for a while, then follows a new path.
class MeshGuide {
public:
    MeshGuide(const Engine::NavMesh& mesh, float cellSize, Engine::Vector3 start,
              int replanFrames = 20)
        : _mesh(mesh), _cellSize(cellSize), _replanFrames(replanFrames), _lastCheck(start) {}

    // The point to head for in this frame; none when the mesh has no path.
    std::optional<Engine::Vector3> Next(Engine::Vector3 at, Engine::Vector3 target) {
        const int frame = _frame++;
        if (frame % 30 == 29) {
            if (glm::length(Flat(at - _lastCheck)) < 0.1f) {
                _unstickFrames = 30;
                _unstickTo = {(std::floor(at.x / _cellSize) + 0.5f) * _cellSize, at.y,
                              (std::floor(at.z / _cellSize) + 0.5f) * _cellSize};
            }
            _lastCheck = at;
        }
        if (frame % _replanFrames == 0 && !_mesh.CalculatePath(at, target, _path)) {
            return std::nullopt;
        }
        Engine::Vector3 corner = target;
        for (const Engine::Vector3& point : _path.corners) {
            if (glm::length(Flat(point - at)) > 0.3f) {
                corner = point;
                break;
            }
        }
        if (_unstickFrames > 0) {
            --_unstickFrames;
            corner = _unstickTo;
        }
        return corner;
    }

private:
    const Engine::NavMesh& _mesh;
    float _cellSize;
    int _replanFrames;
    Engine::NavMeshPath _path;
    int _frame = 0;
    Engine::Vector3 _lastCheck;
    int _unstickFrames = 0;
    Engine::Vector3 _unstickTo{0};
};

// The joystick held towards `point`: its up is the body's forward.
inline bool PushJoystickTowards(Engine::ScriptedPointer& finger,
                                const Engine::UI::Joystick& joystick, const Engine::Transform& body,
                                Engine::Vector3 point) {
    const Engine::Vector3 at = body.Position();
    const Engine::Vector3 local =
        glm::inverse(body.Rotation()) * Engine::Vector3(point.x - at.x, 0, point.z - at.z);
    return Engine::UI::PushJoystick(finger, joystick, {local.x, local.z}, 1);
}

}  // namespace GameTest
