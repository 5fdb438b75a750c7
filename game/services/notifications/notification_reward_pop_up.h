#pragma once
// The return reward: the notification channel shows the pop-up and stops game time; the
// player's press on its button sends a burst of coins flying from the start point, adds the
// reward to the framework score 200 ms of real time later, and after another second hides the
// pop-up and lets game time run again. Listens only while enabled.
//
// With a page to show over, the pop-up opens only while that page shows: a raise while it
// is hidden (a level running) waits, and the pop-up opens once the page is back.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/sequence/sequence.h"

class NotificationEvent;

namespace Brightkit {
class RewardFlyingEvent;
class ScoreData;
}  // namespace Brightkit
namespace Engine {
class AudioSource;
class GameObject;
class ParticleSystem;
}  // namespace Engine
namespace Engine::UI {
class Button;
}

struct NotificationRewardPopUpDef {
    NotificationEvent* notificationEvent = nullptr;  // outlive the pop-up
    Brightkit::RewardFlyingEvent* rewardFlyingEvent = nullptr;
    Brightkit::ScoreData* scoreData = nullptr;
    Engine::ParticleSystem* particleSystem = nullptr;
    Engine::AudioSource* audioSource = nullptr;
    Engine::UI::Button* buttonGetReward = nullptr;
    Engine::GameObject* body = nullptr;             // shown while the pop-up is up
    Engine::GameObject* coinsStartPoint = nullptr;  // where the coins fly from, on the screen
    Engine::GameObject* showsOver = nullptr;        // when set, opens only while it shows
    float additionalScore = 1000;
    int delayInMilliseconds = 200;
};

class NotificationRewardPopUp final : public Engine::Component {
public:
    static constexpr int HideDelayMilliseconds = 1000;

    explicit NotificationRewardPopUp(NotificationRewardPopUpDef def = {});

    // Opens the pop-up, or, while the page it shows over is hidden, opens it once it shows.
    void Activate();
    void Deactivate();
    bool IsShown() const;
    // A raise is waiting for the page to show.
    bool IsWaiting() const { return _waiting; }

    void OnEnable() override;
    void OnDisable() override;
    // Opens a waiting pop-up once its page shows.
    void OnUpdate() override;

    Engine::UI::Button* ButtonGetReward() const { return _buttonGetReward.Get(); }
    Engine::GameObject* Body() const { return _body.Get(); }

private:
    bool MayOpen() const;
    void Open();
    Engine::Sequence Collect();

    NotificationEvent* _notificationEvent;
    Brightkit::RewardFlyingEvent* _rewardFlyingEvent;
    Brightkit::ScoreData* _scoreData;
    Engine::Ref<Engine::ParticleSystem> _particleSystem;
    Engine::Ref<Engine::AudioSource> _audioSource;
    Engine::Ref<Engine::UI::Button> _buttonGetReward;
    Engine::Ref<Engine::GameObject> _body;
    Engine::Ref<Engine::GameObject> _coinstStartPoint;
    Engine::Ref<Engine::GameObject> _showsOver;
    float _additionalScore;
    int _delayInMilliseconds;
    bool _waiting = false;
};
