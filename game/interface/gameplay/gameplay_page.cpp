/*
 * Turns level events into what the page's widgets show. Each timer write is compared with the
 * previous one to detect time won, a survivor's death rewrites the alive count, and the exit being
 * marked fades in the key banner. The fades share one pattern: kill the tween already running on
 * the target, activate the object, animate it, and deactivate it on completion. Disabling the page
 * drops those fades and the remembered time.
 */
#include "game/interface/gameplay/gameplay_page.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "game/characters/survivor/survivor.h"
#include "game/interface/gameplay/survivors_status_panel.h"
#include "game/interface/gameplay/tasks/tasks_pointers_screen.h"
#include "game/interface/text_formats.h"

namespace Shadehold::UserInterface::Gameplay {

namespace Tweening = Engine::Tweening;
using Characters::Survivor::Survivor;

namespace {
void SetObjectActive(Engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

// Hides a banner and drops its fades without running their remaining steps.
void StopBanner(Engine::UI::Graphic* text) {
    if (!text) return;
    Tweening::Kill(*text, false);
    // The killed fade no longer reaches the completion that would deactivate the object, so it is
    // done here.
    text->GetGameObject().SetActive(false);
}
}  // namespace

GameplayPage::GameplayPage(GameplayPageDef def)
    : _moveJoystick(def.moveJoystick),
      _swipeController(def.swipeController),
      _baseUI(def.baseUI),
      _timerGO(def.timerGO),
      _timerText(def.timerText),
      _survivorsCountText(def.survivorsCountText),
      _levelPassedText(def.levelPassedText),
      _startText(def.startText),
      _countdown(def.countdown),
      _leaderBoard(def.leaderBoard),
      _survivorsStatusPanel(def.survivorsStatusPanel),
      _bloodScreen(def.bloodScreen),
      _alarmScreen(def.alarmScreen),
      _tasksPointersScreen(def.tasksPointersScreen),
      _tasksList(def.tasksList),
      _powerUpsScreen(def.powerUpsScreen),
      _powerUpPanel(def.powerUpPanel),
      _tutorialScreen(def.tutorialScreen),
      _taskProgressBar(def.taskProgressBar),
      _bonusTimeText(def.bonusTimeText),
      _keyBanner(def.keyBanner) {}

void GameplayPage::OnCreate() {
    if (Tasks::TasksPointersScreen* screen = _tasksPointersScreen.Get())
        screen->OnExitMarked.Add(this, &GameplayPage::OnExitMarked);
}

// Mirrors OnCreate: the page listens for its whole life, not just while it is enabled.
void GameplayPage::OnDestroy() {
    if (Tasks::TasksPointersScreen* screen = _tasksPointersScreen.Get())
        screen->OnExitMarked.Remove(this, &GameplayPage::OnExitMarked);
}

void GameplayPage::OnExitMarked() {
    AnimateFadeText(_keyBanner.Get());
}

// A write at least 1 s above the previous one counts as time won: 40 then 55 shows a bonus of 15,
// while 40 then 39.9, or 40 then 40.5, shows none.
void GameplayPage::SetTimerTime(float timeInSeconds) {
    if (Engine::UI::Text* text = _timerText.Get())
        text->SetText(FormatMinutesSeconds(timeInSeconds));
    Engine::GameObject* timer = _timerGO.Get();
    if (!timer || !timer->ActiveInHierarchy()) {
        // A hidden timer keeps no previous time, so the first write after it appears is only
        // recorded and a level's starting time is not taken for a gain.
        _lastTimerTime.reset();
        return;
    }
    if (_lastTimerTime && timeInSeconds - *_lastTimerTime >= ShownBonusFrom) {
        ShowBonusTime(timeInSeconds - *_lastTimerTime);
    }
    // Updated after small gains too, so they do not add up: 40, 40.6, 41.2 shows no bonus although
    // 1.2 s were gained.
    _lastTimerTime = timeInSeconds;
}

void GameplayPage::ShowBonusTime(float seconds) {
    Engine::UI::Text* text = _bonusTimeText.Get();
    Engine::UI::RectTransform* rect = text ? Engine::UI::RectTransform::Of(*text) : nullptr;
    if (!rect) return;
    // Taken on first use, before any rise has moved the text. Read again during a later bonus, it
    // could be a point partway up, and the text would start higher each time.
    if (!_bonusTimeHome) _bonusTimeHome = rect->AnchoredPosition();
    // The fade runs on the text and the rise on its rect, so both are killed before a second bonus
    // restarts them from home.
    Tweening::Kill(*text, false);
    Tweening::Kill(*rect, false);
    text->SetText(FormatBonusSeconds(seconds));
    text->GetGameObject().SetActive(true);
    text->SetAlpha(1);
    rect->SetAnchoredPosition(*_bonusTimeHome);
    Tweening::AnchorPosY(*rect, _bonusTimeHome->y + BonusRise, BonusRiseTime);
    Engine::Ref<Engine::UI::Text> shown(text);
    Tweening::Fade(*text, 0, BonusRiseTime).SetEase(Engine::Tweening::Ease::InQuad).OnComplete([shown] {
        if (shown) shown->GetGameObject().SetActive(false);
    });
}

void GameplayPage::ShowTimer(bool show) {
    SetObjectActive(_timerGO.Get(), show);
}

void GameplayPage::HideBaseUI(bool hide) {
    SetObjectActive(_baseUI.Get(), !hide);
}

void GameplayPage::CheckSurvivorsStatus(std::span<Survivor* const> survivors) {
    // Stored before the deaths are listened to, since the count is made from this list. A survivor
    // destroyed later stays in the total: with one of four gone the text reads 3/4.
    _survivors.assign(survivors.begin(), survivors.end());
    if (Gameplay::SurvivorsStatusPanel* panel = _survivorsStatusPanel.Get()) {
        panel->SetSurvivors(survivors);
    }
    for (Survivor* survivor : survivors) {
        if (survivor) survivor->OnDeath.Add(this, &GameplayPage::OnSurvivorDied);
    }
    UpdateSurvivorsCount();
}

void GameplayPage::OnSurvivorDied() {
    UpdateSurvivorsCount();
}

void GameplayPage::UpdateSurvivorsCount() {
    Engine::UI::Text* text = _survivorsCountText.Get();
    if (!text) return;
    // A survivor already destroyed counts as not alive.
    auto alive = std::count_if(_survivors.begin(), _survivors.end(),
                               [](const Engine::Ref<Survivor>& s) { return s && !s->IsDead; });
    text->SetText(fmt::format("{}/{}", alive, _survivors.size()));
}

void GameplayPage::ShowStartText() {
    AnimateFadeText(_startText.Get());
}

void GameplayPage::ShowLevelPassedText() {
    AnimateFadeText(_levelPassedText.Get());
}

void GameplayPage::AnimateFadeText(Engine::UI::Graphic* text) {
    if (!text) return;
    Tweening::Kill(*text, false);
    text->GetGameObject().SetActive(true);
    text->SetAlpha(0);
    // The steps hold a handle: a banner destroyed meanwhile is left alone.
    Engine::Ref<Engine::UI::Graphic> banner(text);
    // 0.5 s in, 2 s held and 0.5 s out make 3 s in all. The fade-out is created only when the
    // fade-in completes, so killing whichever is running leaves nothing to follow.
    Tweening::Fade(*text, 1, BannerFadeDuration).OnComplete([banner] {
        if (!banner) return;
        Tweening::Fade(*banner, 0, BannerFadeDuration)
            .SetDelay(BannerHoldTime)
            .OnComplete([banner] {
                if (banner) banner->GetGameObject().SetActive(false);
            });
    });
}

void GameplayPage::OnEnable() {
    if (Engine::UI::Image* blood = _bloodScreen.Get()) blood->SetAlpha(0);
    ShowTimer(false);
    HideBaseUI(false);
}

void GameplayPage::OnDisable() {
    StopBanner(_levelPassedText.Get());
    StopBanner(_startText.Get());
    StopBanner(_keyBanner.Get());
    StopBanner(_bonusTimeText.Get());
    // Otherwise a level left at 5 s and a next one starting at 120 could read as a gain of 115.
    _lastTimerTime.reset();
}

}  // namespace Shadehold::UserInterface::Gameplay
