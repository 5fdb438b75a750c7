/*
 * Shows the tutorial overlay over a starting level and hands control back through one stored
 * callback. Show either runs that callback at once or leaves it for OnUpdate, which waits for a
 * press, runs it and schedules FadeOut. The fade's completion deactivates the object, and that
 * disabling clears `_skipped` for the next showing.
 */
#include "game/interface/gameplay/tutorial_screen.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/sequence/delayed_call.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/game_data/game_data_storage.h"
#include "game/level_flow/game_configurator.h"
#include "game/level_flow/game_mode.h"
#include "game/level_flow/levels_manager.h"

namespace Shadehold::UserInterface::Gameplay {

namespace Tweening = Engine::Tweening;

TutorialScreen::TutorialScreen(TutorialScreenDef def)
    : _canvasGroup(def.canvasGroup),
      _fadeDuration(def.fadeDuration),
      _showTime(def.showTime),
      _levelMin(def.levelMin),
      _levelMax(def.levelMax),
      _hint(def.hint),
      _hideHint(std::move(def.hideHint)),
      _seekHint(std::move(def.seekHint)) {}

// Each missing link (manager, level, mode) falls through to the hide hint. The reference points at
// a member, so it lives no longer than this component.
const std::string& TutorialScreen::HintForCurrentMode() const {
    auto* launcher = LevelOrganization::LevelsManager::Instance();
    LevelOrganization::GameConfigurator* level = launcher ? launcher->CurrentLevel() : nullptr;
    GameModeLogic::GameMode* mode = level ? level->CurrentGameMode() : nullptr;
    return mode && mode->PlayerHunter() ? _seekHint : _hideHint;
}

void TutorialScreen::Show(std::function<void()> onClosed) {
    _onClosed = std::move(onClosed);
    const int level = GameData::GameDataStorage::Level();
    // With both bounds at 0 only level 0 shows the overlay; level 1 goes straight to the callback.
    if (level < _levelMin || level > _levelMax) {
        // Deactivated before the callback, so a Show made from inside it is not undone afterwards.
        GetGameObject().SetActive(false);
        // A copy: the callback may show the tutorial again.
        if (std::function<void()> closed = _onClosed) closed();
        return;
    }
    if (Engine::UI::Text* hint = _hint.Get()) hint->SetText(HintForCurrentMode());
    GetGameObject().SetActive(true);
    _shownFrame = Engine::Time::FrameCount();
    if (Engine::UI::CanvasGroup* group = _canvasGroup.Get()) {
        // A fade-out still running would deactivate the overlay on completion.
        Tweening::Kill(*group, false);
        group->SetAlpha(0);
        Tweening::Fade(*group, 1, _fadeDuration);
    }
}

void TutorialScreen::OnUpdate() {
    if (_skipped || Engine::Time::FrameCount() == _shownFrame) return;
    if (!Engine::Input::Get().PrimaryPointerPressed()) return;
    // Set before the callback runs; later presses can neither run it again nor schedule a second
    // fade.
    _skipped = true;
    Engine::InvokeRealtime(
        *this, [this] { FadeOut(); }, _showTime);
    if (std::function<void()> closed = _onClosed) closed();
}

void TutorialScreen::FadeOut() {
    Engine::UI::CanvasGroup* group = _canvasGroup.Get();
    if (!group) {
        GetGameObject().SetActive(false);
        return;
    }
    // The fade-in may still be running if the show time is shorter than the fade.
    Tweening::Kill(*group, false);
    // The component may be destroyed before the fade ends, so the handler checks a handle instead
    // of using `this`.
    Engine::Ref<TutorialScreen> self(this);
    Tweening::Fade(*group, 0, _fadeDuration).OnComplete([self] {
        if (self) self->GetGameObject().SetActive(false);
    });
}

}  // namespace Shadehold::UserInterface::Gameplay
