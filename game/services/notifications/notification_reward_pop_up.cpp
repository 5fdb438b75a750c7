/*
 * Turns a raise of the notification channel into a pop-up that holds game time at 0 until its
 * reward is collected. Activate opens it at once or leaves _waiting set for OnUpdate to act on;
 * the button press then runs Collect, which undoes what Open did to the body and the time scale.
 * Scene objects are looked up and checked for null at each use, so a missing one just skips its
 * step.
 */
#include "game/services/notifications/notification_reward_pop_up.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/effects/particle_system.h"
#include "engine/sequence/wait.h"
#include "engine/ui/button.h"
#include "game/services/notification_event.h"
#include "game/services/reward_flying_event.h"
#include "game/services/score_data.h"

NotificationRewardPopUp::NotificationRewardPopUp(NotificationRewardPopUpDef def)
    : _notificationEvent(def.notificationEvent),
      _rewardFlyingEvent(def.rewardFlyingEvent),
      _scoreData(def.scoreData),
      _particleSystem(def.particleSystem),
      _audioSource(def.audioSource),
      _buttonGetReward(def.buttonGetReward),
      _body(def.body),
      _coinstStartPoint(def.coinsStartPoint),
      _showsOver(def.showsOver),
      _additionalScore(def.additionalScore),
      _delayInMilliseconds(def.delayInMilliseconds) {}

void NotificationRewardPopUp::OnEnable() {
    if (_notificationEvent)
        _notificationEvent->OnNotify.Add(this, &NotificationRewardPopUp::Activate);
    if (Engine::UI::Button* button = _buttonGetReward.Get())
        button->OnClick.Add(this, &NotificationRewardPopUp::Deactivate);
}

void NotificationRewardPopUp::OnDisable() {
    if (_notificationEvent)
        _notificationEvent->OnNotify.Remove(this, &NotificationRewardPopUp::Activate);
    if (Engine::UI::Button* button = _buttonGetReward.Get())
        button->OnClick.Remove(this, &NotificationRewardPopUp::Deactivate);
}

void NotificationRewardPopUp::Activate() {
    // A single flag holds the wait, so several raises while the page is hidden lead to one
    // opening.
    _waiting = !MayOpen();
    if (!_waiting) Open();
}

void NotificationRewardPopUp::OnUpdate() {
    if (_waiting && MayOpen()) {
        // Cleared before opening, or the next frame would open the pop-up again.
        _waiting = false;
        Open();
    }
}

bool NotificationRewardPopUp::MayOpen() const {
    const Engine::GameObject* page = _showsOver.Get();
    return !page || page->ActiveInHierarchy();
}

bool NotificationRewardPopUp::IsShown() const {
    const Engine::GameObject* body = _body.Get();
    return body && body->ActiveInHierarchy();
}

void NotificationRewardPopUp::Open() {
    Engine::Time::SetTimeScale(0);
    // Collect leaves the button disabled, so a second opening has to enable it again.
    if (Engine::UI::Button* button = _buttonGetReward.Get()) button->SetInteractable(true);
    if (Engine::GameObject* body = _body.Get()) body->SetActive(true);
    if (Engine::ParticleSystem* particles = _particleSystem.Get()) particles->Play();
    if (Engine::AudioSource* audio = _audioSource.Get()) audio->Play();
}

void NotificationRewardPopUp::Deactivate() {
    Engine::StartSequence(*this, Collect());
}

Engine::Sequence NotificationRewardPopUp::Collect() {
    // Disabled first, so another press during the delays cannot start a second Collect and add the
    // reward twice.
    if (Engine::UI::Button* button = _buttonGetReward.Get()) button->SetInteractable(false);
    if (_rewardFlyingEvent) {
        const Engine::GameObject* start = _coinstStartPoint.Get();
        // The reward passed is 0 because the score is added separately below; a counter listening
        // to this channel adds nothing for the burst. The position is a screen point, (0, 0, 0)
        // without a start object.
        _rewardFlyingEvent->Raise(start ? start->GetTransform().Position() : Engine::Vector3(0), 0,
                                  false);
    }
    // Counts real time; with the time scale at 0, a wait in game time would not end.
    co_await Engine::DelayMilliseconds(_delayInMilliseconds);
    // A score of 2500 with the default reward becomes 3500.
    if (_scoreData) _scoreData->SetScore(_scoreData->Score() + _additionalScore);
    co_await Engine::DelayMilliseconds(HideDelayMilliseconds);
    // With the default delay this comes 200 + 1000 = 1200 ms after the press.
    if (Engine::GameObject* body = _body.Get()) body->SetActive(false);
    Engine::Time::SetTimeScale(1);
}
