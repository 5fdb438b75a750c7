/*
 * Plays the game through scripted input. Each Think() follows the current level, lets
 * HandleOverlays deal with whatever covers play, and only then hands a PilotWorld to the hiding or
 * the seeking pilot. What belongs to one level lives in Level and is replaced with it, while the
 * skill, the dice and the overlay counters stay with the Autopilot.
 */
#include "content/autopilot/autopilot.h"

#include "content/autopilot/hide_pilot.h"
#include "content/autopilot/pilot_controls.h"
#include "content/autopilot/pilot_senses.h"
#include "content/autopilot/pilot_world.h"
#include "content/autopilot/seek_pilot.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/scripted_input.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/interface/finish/finish_page.h"
#include "game/interface/gameplay/gameplay_page.h"
#include "game/interface/gameplay/power/power_ups_screen.h"
#include "game/interface/gameplay/tutorial_screen.h"
#include "game/interface/leader_board.h"
#include "game/interface/ui_system.h"
#include "game/level_flow/game_configurator.h"
#include "game/level_flow/game_mode.h"
#include "game/level_flow/levels_manager.h"

namespace Shadehold::Autopilot {
namespace {

// A pop-up grows (or a page fades in) before its buttons sit where they will stay; a person
// waits for that too.
constexpr int SettleFrames = 30;
// After tapping an overlay's button a person waits to see it work; a second tap during a
// closing animation would start it over.
constexpr int AfterTapFrames = 60;

}  // namespace

// The controls, route and pilots of one level. They are rebuilt together, so nothing a pilot
// remembers reaches the next level.
struct Autopilot::Level {
    Level(Engine::ScriptedInput& hand, LevelOrganization::GameConfigurator& configurator)
        : configurator(&configurator),
          controls(hand),
          route(Engine::Runtime::Current().GetService<Engine::NavMesh>()) {}

    Engine::Ref<LevelOrganization::GameConfigurator> configurator;
    PilotControls controls;
    PilotRoute route;
    HidePilot hide;
    SeekPilot seek;
    // Counts only frames that reach a PilotWorld; overlays and a missing page or mode do not
    // advance it.
    int64_t frame = 0;
};

Autopilot::Autopilot(Engine::ScriptedInput& hand, AutopilotDef def)
    : _hand(hand), _skill(PilotSkill::At(def.skill)), _dice(def.seed) {}

// Defined here because Level is complete only in this file, and destroying _level needs the full
// type.
Autopilot::~Autopilot() = default;

void Autopilot::Think() {
    auto* manager = LevelOrganization::LevelsManager::Instance();
    LevelOrganization::GameConfigurator* configurator = manager ? manager->CurrentLevel() : nullptr;
    if (!_level || _level->configurator.Get() != configurator) {
        _level = configurator ? std::make_unique<Level>(_hand, *configurator) : nullptr;
        // Cleared only when a new level exists, so the flag survives the gap between two levels.
        if (_level) _leftFinishPage = false;
    }
    // The null test has to come first, as HandleOverlays uses the level's controls.
    if (!_level || HandleOverlays()) return;
    UserInterface::UISystem* ui = UserInterface::UISystem::Instance();
    UserInterface::Gameplay::GameplayPage* page = ui ? ui->GameplayPage() : nullptr;
    GameModeLogic::GameMode* mode = configurator->CurrentGameMode();
    if (!page || !mode) return;
    PilotWorld world{*configurator, *page, _level->controls, _level->route,
                     _skill,        _dice, _level->frame++};
    if (mode->PlayerSurvivor()) {
        _level->hide.Frame(world);
    } else if (mode->PlayerHunter()) {
        _level->seek.Frame(world);
    }
}

// Returns true when play must wait this frame, which includes having no gameplay page. Overlays
// are checked in a fixed order and only the first open one is handled.
bool Autopilot::HandleOverlays() {
    UserInterface::UISystem* ui = UserInterface::UISystem::Instance();
    UserInterface::Gameplay::GameplayPage* page = ui ? ui->GameplayPage() : nullptr;
    if (!page) return true;
    PilotControls& controls = _level->controls;
    // One countdown serves the four overlays, so a tap on one also delays a tap on the next.
    if (_afterTap > 0) --_afterTap;
    // The wait starts only if the controls accept the tap; otherwise it is tried again on a later
    // frame.
    auto tap = [&](const Engine::UI::Button& button) {
        if (_afterTap > 0 || !controls.Tap(button)) return false;
        _afterTap = AfterTapFrames;
        return true;
    };

    if (UserInterface::Finish::FinishPage* finish = ui->FinishPage();
        finish && finish->GetGameObject().ActiveInHierarchy()) {
        // Lets go of what the pilot was holding, as its own code does not run while an overlay is
        // up.
        controls.ReleaseAll();
        // The counter rises on each frame the page is shown, so the first tap can come on the
        // 31st.
        if (++_finishShownFrames > SettleFrames && finish->SkipButton() &&
            tap(*finish->SkipButton())) {
            _leftFinishPage = true;
        }
        return true;
    }
    _finishShownFrames = 0;

    if (UserInterface::LeaderBoard* board = page->LeaderBoard();
        board && board->GetGameObject().ActiveInHierarchy()) {
        controls.ReleaseAll();
        // Whichever button the search below the board returns is taken as the one that closes it.
        auto* close = board->GetGameObject().GetComponentInChildren<Engine::UI::Button>();
        if (++_boardShownFrames > SettleFrames && close) tap(*close);
        return true;
    }
    _boardShownFrames = 0;

    if (auto* offer = page->PowerUpsScreen(); offer && offer->GetGameObject().ActiveSelf()) {
        controls.ReleaseAll();
        Engine::UI::Button* skip = offer->SkipButton();
        // No frame count here: the button's own appearance is the signal to tap. Until then play
        // still waits.
        if (skip && skip->GetGameObject().ActiveInHierarchy()) tap(*skip);
        return true;
    }

    // A skipped tutorial no longer blocks play, even while its object is still active.
    if (auto* tutorial = page->TutorialScreen();
        tutorial && tutorial->GetGameObject().ActiveSelf() && !tutorial->Skipped()) {
        controls.ReleaseAll();
        if (const auto* rect = Engine::UI::RectTransform::Of(*tutorial)) {
            // The press goes to the screen's whole rectangle instead of a button, so it cannot use
            // tap and keeps the same wait by hand.
            if (_afterTap == 0 && controls.PressAndRelease(*rect)) _afterTap = AfterTapFrames;
        }
        return true;
    }
    return false;
}

}  // namespace Shadehold::Autopilot
