/*
 * Plays the game through a scripted input, one Think call at a time. Each call refreshes the
 * senses first, since the level state, the overlay check and the pilots all build on them.
 * Overlays come next and take the whole frame while one is up; otherwise the pilot for the current
 * role, survivor or hunter, gets its frame. Controls, route and both pilots live together in one
 * level object, while the senses, skill and dice outlast it.
 */
#include "content/autopilot/autopilot.h"

#include "content/autopilot/hide_pilot.h"
#include "content/autopilot/perception.h"
#include "content/autopilot/pilot_controls.h"
#include "content/autopilot/pilot_route.h"
#include "content/autopilot/pilot_world.h"
#include "content/autopilot/seek_pilot.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/interface/finish/finish_page.h"
#include "game/interface/gameplay/gameplay_page.h"
#include "game/interface/gameplay/power/power_ups_screen.h"
#include "game/interface/gameplay/tutorial_screen.h"
#include "game/interface/leader_board.h"
#include "game/interface/ui_system.h"

namespace Shadehold::Autopilot {
namespace {

// A pop-up grows (or a page fades in) before its buttons sit where they will stay; a person
// waits for that too.
constexpr int SettleFrames = 30;
// After tapping an overlay's button a person waits to see it work; a second tap during a
// closing animation would start it over.
constexpr int AfterTapFrames = 60;

}  // namespace

struct Autopilot::Level {
    Level(Engine::ScriptedInput& hand, const Perception& senses) : controls(hand), route(senses) {}

    PilotControls controls;
    PilotRoute route;
    HidePilot hide;
    SeekPilot seek;
};

// The senses are built from _skill, so _skill must be declared before _senses in the class.
// Distance judgement falls as skill rises: skill 0 gives 0.40, 0.5 gives 0.275 and 1 gives 0.15.
Autopilot::Autopilot(Engine::ScriptedInput& hand, AutopilotDef def)
    : _hand(hand),
      _skill(PilotSkill::At(def.skill)),
      _dice(def.seed),
      _senses(std::make_unique<Perception>(
          PerceptionDef{.localisationErrorDegrees = _skill.hearingErrorDegrees,
                        .distanceJudgement = 0.15f + 0.25f * (1 - _skill.skill),
                        .knowsLayout = _skill.knowsLayout,
                        .memorySeconds = _skill.memorySeconds,
                        .air = def.air})) {}

// Defined here because destroying the level needs the full Level type, which only this file has.
Autopilot::~Autopilot() = default;

PilotObservations Autopilot::Observations() const {
    return _senses->Observations();
}

void Autopilot::Think() {
    if (!_senses->Look(_dice)) {
        _level.reset();
        return;
    }
    // Replacing the whole object keeps held controls, routes and pilot plans of one level from
    // leaking into the next.
    if (!_level || _senses->NewLevel()) {
        _level = std::make_unique<Level>(_hand, *_senses);
        _leftFinishPage = false;
    }
    if (HandleOverlays()) return;
    UserInterface::UISystem* ui = UserInterface::UISystem::Instance();
    UserInterface::Gameplay::GameplayPage* page = ui ? ui->GameplayPage() : nullptr;
    if (!page) return;
    PilotWorld world{*_senses,       *page, _level->controls, _level->route, _skill, _dice,
                     float(Engine::Time::DeltaTime())};
    if (_senses->PlayingAs() == Role::Survivor) {
        _level->hide.Frame(world);
    } else if (_senses->PlayingAs() == Role::Hunter) {
        _level->seek.Frame(world);
    }
}

// Returns true when the frame is used up, so no pilot may act; a missing gameplay page counts too.
// The first overlay found showing wins.
bool Autopilot::HandleOverlays() {
    UserInterface::UISystem* ui = UserInterface::UISystem::Instance();
    UserInterface::Gameplay::GameplayPage* page = ui ? ui->GameplayPage() : nullptr;
    if (!page) return true;
    PilotControls& controls = _level->controls;
    // One countdown serves all overlays, so a tap on one also delays the next. After a tap it
    // stands at 60, and the sixtieth call from then may tap again.
    if (_afterTap > 0) --_afterTap;
    auto tap = [&](const Engine::UI::Button& button) {
        if (_afterTap > 0 || !controls.Tap(button)) return false;
        _afterTap = AfterTapFrames;
        return true;
    };

    if (UserInterface::Finish::FinishPage* finish = ui->FinishPage();
        finish && finish->GetGameObject().ActiveInHierarchy()) {
        controls.ReleaseAll();
        // The count comes first in the condition so that it rises on every shown frame; the first
        // tap can fall on the 31st.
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
        auto* close = board->GetGameObject().GetComponentInChildren<Engine::UI::Button>();
        if (++_boardShownFrames > SettleFrames && close) tap(*close);
        return true;
    }
    _boardShownFrames = 0;

    if (auto* offer = page->PowerUpsScreen(); offer && offer->GetGameObject().ActiveSelf()) {
        controls.ReleaseAll();
        Engine::UI::Button* skip = offer->SkipButton();
        if (skip && skip->GetGameObject().ActiveInHierarchy()) tap(*skip);
        return true;
    }

    // A skipped tutorial no longer blocks play, even while its object is still active.
    if (auto* tutorial = page->TutorialScreen();
        tutorial && tutorial->GetGameObject().ActiveSelf() && !tutorial->Skipped()) {
        controls.ReleaseAll();
        if (const auto* rect = Engine::UI::RectTransform::Of(*tutorial)) {
            // The press goes to the tutorial's own rectangle, not a button, so the wait is checked
            // and restarted here instead of through tap.
            if (_afterTap == 0 && controls.PressAndRelease(*rect)) _afterTap = AfterTapFrames;
        }
        return true;
    }
    return false;
}

}  // namespace Shadehold::Autopilot
