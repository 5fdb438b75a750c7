// The scripted play of the demo: every action goes through the finger, the input queue and the
// event system, as a player's touch would.

#include <fmt/format.h>

#include <functional>

#include "content/template_demo/template_demo.h"
#include "content/template_demo/template_demo_assets.h"
#include "content/template_demo/template_demo_director.h"
#include "content/template_demo/template_demo_scene.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/button.h"
#include "engine/ui/joystick.h"
#include "engine/ui/scripted_gestures.h"
#include "engine/ui/text.h"
#include "game/framework_template/end_game_page_ui.h"
#include "game/framework_template/level_manager.h"
#include "game/framework_template/loader_page_ui.h"
#include "game/framework_template/main_page_ui.h"
#include "game/framework_template/page_ui_controller.h"
#include "game/framework_template/progress_bar.h"
#include "game/framework_template/settings_page_ui.h"
#include "game/framework_template/ui_fake_main_screen.h"
#include "game/services/switch_button.h"

namespace Shadehold::Content::TemplateDemo {
namespace {

// Wraps the scripted finger and the frame stepping. The actions return false when their target is
// missing or out of reach, after noting it, so the script can chain them with its waits.
class Player {
public:
    Player(Engine::Runtime& runtime, const TemplateDemoScene& scene, const NoteFunction& note)
        : _runtime(runtime), _hand(runtime), _finger(_hand.Finger(0)), _scene(scene), _note(note) {}

    // Steps until `done` holds, at most `seconds` of game time.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        // The cast rounds down and the extra frame makes up for it: 1 second at 0.3 s a frame
        // gives 3 + 1 = 4 frames.
        const int frames = int(seconds / _runtime.Settings().frameTime) + 1;
        for (int frame = 0; frame < frames; ++frame) {
            // Tested before stepping, so a condition that already holds costs no frame.
            if (done()) return true;
            _hand.Step();
        }
        // The last step may have brought it about.
        return done();
    }
    void RunFor(float seconds) {
        // A condition that never holds uses up all the frames.
        RunUntil([] { return false; }, seconds);
    }
    template <class TPage>
    bool On() const {
        // False as well when the controller is gone or no page is active, since casting a null
        // pointer gives null.
        const auto* pages = _scene.pages.Get();
        return pages && dynamic_cast<const TPage*>(pages->CurrentActivePage()) != nullptr;
    }
    // One frame more once there, so the scene's own notes of the page come first.
    template <class TPage>
    bool WaitFor(float seconds) {
        if (!RunUntil([this] { return On<TPage>(); }, seconds)) return false;
        _hand.Step();
        return true;
    }
    bool Tap(const Engine::Ref<Engine::UI::Button>& button, const char* what) {
        // The reference is tested first because the tap needs a live button.
        if (!button || !Engine::UI::TapButton(_finger, *button)) return Fail(what);
        _note(fmt::format("finger: tap {}", what));
        // Steps the game so that callers can read the effect of the tap right after this returns.
        _hand.RunUntilIdle(4);
        return true;
    }
    // For widgets that are not a Button. The press leaves the finger down, so it is lifted here
    // before the note.
    bool Press(const Engine::UI::RectTransform* rect, const char* what) {
        if (!rect || !Engine::UI::PressWidget(_finger, *rect)) return Fail(what);
        _finger.Release();
        _note(fmt::format("finger: press {}", what));
        _hand.RunUntilIdle(4);
        return true;
    }
    // The joystick belongs to the level instance, so it is looked up in the live level at the time
    // of use. On success the finger stays down, and the caller has to call Release.
    bool HoldJoystickForward() {
        const Engine::GameObject* level = _scene.levels ? _scene.levels->LiveLevel() : nullptr;
        const auto* joystick =
            level ? level->GetComponentInChildren<Engine::UI::Joystick>() : nullptr;
        if (!joystick || !Engine::UI::PushJoystick(_finger, *joystick, {0, 1}, 1))
            return Fail("the joystick");
        _note("finger: hold the joystick forward");
        return true;
    }
    void Release() { _finger.Release(); }
    // Always returns false, which lets callers note the failure and return in one statement.
    bool Fail(const char* what) {
        _note(fmt::format("finger: cannot reach {}", what));
        return false;
    }

private:
    Engine::Runtime& _runtime;
    Engine::ScriptedInput _hand;
    // Refers to a finger owned by _hand, so _hand must be declared, and so constructed, before it.
    Engine::ScriptedPointer& _finger;
    const TemplateDemoScene& _scene;
    const NoteFunction& _note;
};

// Empty when the scene has no level text.
std::string Label(const TemplateDemoScene& scene) {
    return scene.levelText ? scene.levelText->GetText() : std::string();
}

// Each step needs the one before; the first that does not come about ends the play.
void Play(Player& player, TemplateDemoAssets& assets, const TemplateDemoScene& scene,
          TemplateDemoReport& report) {
    using namespace Brightkit;
    report.loaderShown = player.RunUntil([&] { return player.On<LoaderPageUI>(); }, 0.5f);
    // Skipped when the loader never showed, so reachedMain also implies loaderShown.
    report.reachedMain = report.loaderShown && player.WaitFor<MainPageUI>(5);
    if (!report.reachedMain) return;
    report.firstLevelLabel = Label(scene);

    if (!player.Tap(scene.settingsButton, "settings") || !player.WaitFor<SettingsPageUI>(1)) return;
    player.RunFor(0.2f);  // the switches restore their saved state after 100 ms
    const auto* sound = scene.soundSwitch.Get();
    if (!sound || !player.Press(Engine::UI::RectTransform::Of(*sound), "the sound switch")) return;
    // Read from the audio data rather than from the switch, so it shows that the press got through
    // to the setting.
    report.soundSwitchedOff = !assets.audio.IsSoundsOn();
    if (!player.Tap(scene.backButton, "back")) return;
    report.backOnMain = player.WaitFor<MainPageUI>(1);
    if (!report.backOnMain) return;

    const auto* overlay = scene.overlay.Get();
    if (!overlay ||
        !player.Press(Engine::UI::RectTransform::Of(*overlay), "the tap-to-play overlay"))
        return;
    // The overlay hiding itself is the sign that the press started the game.
    report.started = !overlay->IsShown();
    if (!report.started || !player.HoldJoystickForward()) return;
    // The joystick is still held during this wait, which drives the ball to the line.
    report.finished = player.WaitFor<EndGamePageUI>(15);
    player.Release();
    // Read before the finished check, so a play that stopped short still reports how far the ball
    // got, and before the next level replaces this one.
    if (const Engine::GameObject* level = scene.levels ? scene.levels->LiveLevel() : nullptr) {
        if (const Engine::Transform* ball = level->GetTransform().Find("Ball"))
            report.ballZAtFinish = ball->Position().z;
        if (const auto* bar = level->GetComponentInChildren<ProgressBar>(true))
            report.progressAtFinish = bar->CurrentValue();
    }
    if (!report.finished) return;

    player.RunFor(1.0f);  // let the minigame run
    if (!player.Tap(scene.claimButton, "claim")) return;
    if (const auto* director = scene.director.Get())
        report.claimedMultiplier = director->ClaimedMultiplier();
    const auto* next = scene.loadLevelButton.Get();
    // The button is not there at once after the claim; a tap while it is inactive would miss.
    if (!next || !player.RunUntil([next] { return next->GetGameObject().ActiveInHierarchy(); }, 3))
        return;
    if (!player.Tap(scene.loadLevelButton, "next level")) return;
    // The main page alone is not enough: the label must also differ from the first one, which
    // proves that the level changed.
    report.nextLevelLoaded = player.RunUntil(
        [&] { return player.On<MainPageUI>() && Label(scene) != report.firstLevelLabel; }, 2);
    report.nextLevelLabel = Label(scene);
}

}  // namespace

TemplateDemoReport PlayTemplateDemo(Engine::Runtime& runtime, TemplateDemoAssets& assets,
                                    const TemplateDemoScene& scene, const NoteFunction& note) {
    Engine::ListenerToken token = 0;
    // Attached before the first frame is stepped, so the scene's earliest notes are heard too.
    if (auto* director = scene.director.Get())
        token = director->OnNote.Add([&note](const std::string& line) { note(line); });
    Player player(runtime, scene, note);
    TemplateDemoReport report;
    Play(player, assets, scene, report);
    report.seconds = float(runtime.GetClocks().time);
    // The listener holds a reference to the caller's note function and the director outlives this
    // call, so leaving it attached would let a later note use a dead reference.
    if (auto* director = scene.director.Get()) director->OnNote.Remove(token);
    return report;
}

}  // namespace Shadehold::Content::TemplateDemo
