/*
 * Sets up the reward for returning to the game: a notification, a pop-up with a Collect button, a
 * score counter and the coins that fly to it. The parts are joined by two events and a score
 * record that live in one ReturnRewardAssets component, whose fields are handed out by address.
 * BuildReturnReward therefore creates that component first, then the counter, the pop-up and the
 * layer for the flying coins. The pop-up and the coins go on the canvas, the counter on the lobby
 * page.
 */
#include "content/game/reward_popup_builder.h"

#include <fmt/format.h>

#include "content/game/game_audio.h"
#include "content/game/ui_layout_internal.h"
#include "content/icons/icon_art.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/template.h"
#include "engine/effects/particle_system.h"
#include "game/services/audio_data_manager.h"
#include "game/services/audio_name_controller.h"
#include "game/services/notification_event.h"
#include "game/services/notifications/android_notification_controller.h"
#include "game/services/notifications/notification_controller.h"
#include "game/services/notifications/notification_data.h"
#include "game/services/notifications/notification_reward_pop_up.h"
#include "game/services/reward_flying/reward_flying_animation_data.h"
#include "game/services/reward_flying/reward_flying_controller.h"
#include "game/services/reward_flying/reward_flying_counter_updater.h"
#include "game/services/reward_flying/reward_flying_system.h"
#include "game/services/reward_flying/reward_flying_system_manager.h"
#include "game/services/reward_flying_event.h"
#include "game/services/score_data.h"

namespace Shadehold::Content {

namespace {

using namespace Layout;
using Engine::Color;
using Engine::GameObject;
using Engine::Transform;
using Engine::UI::Image;
using Engine::UI::RectTransform;

constexpr Color Dim{0, 0, 0, 0.75f};
// Declared here, so it is found before the Panel colour that comes in through Layout.
constexpr Color Panel{0.1f, 0.1f, 0.12f, 0.95f};
constexpr Color Gold{1, 0.8f, 0.2f, 1};
// One value for both the label on the pop-up and the score it is told to add, so the two cannot
// differ.
constexpr float Reward = 1000;
constexpr int IconsPerBurst = 8;
constexpr Engine::Vector2 IconSize{72, 72};

// The data the return reward runs on, owned by the services object for the whole run.
class ReturnRewardAssets final : public Engine::Component {
public:
    // Members held by value: other components are given their addresses, so this component must
    // outlive them and must not be replaced while they run.
    NotificationEvent notificationEvent;
    Brightkit::NotificationData notificationData{
        {.title = NotificationTitle, .message = NotificationMessage}};
    // The pop-up, the counter and the flying system's manager each get a pointer to this one
    // event.
    Brightkit::RewardFlyingEvent rewardFlyingEvent;
    Brightkit::RewardFlyingAnimationData animationData{
        {.delayInSeconds = 0.06f, .durationInSeconds = 0.7f}};
    Brightkit::ScoreData scoreData;
    std::shared_ptr<const Engine::AudioClip> popUpSound = RegisteredClip("reward_popup", 0.8f);
};

// The lambda is kept in the template and runs after this function has returned, when a burst is
// made. It holds audio by reference, so the audio manager must live as long as the template does.
Engine::Template BurstTemplate(const Brightkit::AudioDataManager& audio) {
    return Engine::Template(
        "RewardBurst",
        [&audio](GameObject& root) {
            Shape(root, IconSize);
            std::vector<Brightkit::RewardFlyingController*> icons;
            for (int i = 0; i < IconsPerBurst; ++i) {
                // All eight coins, Coin0 to Coin7, start at the burst's centre, one on top of
                // another.
                Image& image =
                    MakeOverlayImage(fmt::format("Coin{}", i), &root.GetTransform(),
                                     Pin(Engine::Vector2(0.5f), {0, 0}, IconSize), Color::White());
                image.SetSprite("coin");
                icons.push_back(
                    &image.GetGameObject().AddComponent<Brightkit::RewardFlyingController>(
                        Brightkit::RewardFlyingControllerDef{.audioDataManager = &audio,
                                                             .rewardFlyImage = &image}));
            }
            // Only the list of pointers is moved into the system; the coins themselves belong to
            // the burst's child objects.
            root.AddComponent<Brightkit::RewardFlyingSystem>(
                Brightkit::RewardFlyingSystemDef{std::move(icons)});
        },
        &Engine::UI::MakeRectTransform);
}

// The counter, left-aligned under the player's name; returns the point the coins fly to, on
// the number's first digits.
GameObject& BuildCounter(Transform& lobbyPage, ReturnRewardAssets& assets) {
    RectTransform& frame = MakeRect("ScoreCounter", &lobbyPage, Pin({0, 1}, {30, -170}, {300, 90}));
    // The framework score, not the coins: its own star and caption keep the two apart.
    MakeText("Caption", &frame, Pin({0, 1}, {0, 36}, {300, 40}), "Score", 32,
             Engine::UI::TextAlignment::Left)
        .SetColor(Gold);
    // The count fills the whole frame. The caption is pinned to the frame's top edge and raised by
    // 36 of its 40 units, so it stands above the number.
    Engine::UI::Text& label =
        MakeText("Count", &frame, Stretch(), "", 48, Engine::UI::TextAlignment::Left);
    label.SetColor(Gold);
    label.SetSpriteSheet(Icons::ScoreSpriteSheet);
    frame.GetGameObject().AddComponent<Brightkit::RewardFlyingCounterUpdater>(
        Brightkit::RewardFlyingCounterUpdaterDef{
            .playerData = &assets.scoreData,
            .rewardFlyingEventArray = {&assets.rewardFlyingEvent},
            .rewardTextCounter = &label});
    // An empty rectangle that only marks a position: 40 units in from the frame's left edge,
    // halfway up. As a child of the counter it moves with it when the page is laid out anew.
    return MakeRect("CoinPoint", &frame,
                    {.anchorMin = {0, 0.5f},
                     .anchorMax = {0, 0.5f},
                     .position = {40, 0},
                     .size = {48, 48}})
        .GetGameObject();
}

void BuildPopUp(Transform& canvas, ReturnRewardAssets& assets,
                const Brightkit::AudioDataManager& audio, GameObject& lobbyPage) {
    RectTransform& root = MakeRect("NotificationRewardPopUp", &canvas, Stretch());
    // Presses on the dimmed screen stop there: the page under it waits.
    Image& body = MakeTouchImage("Body", &root, Stretch(), Dim);
    Image& panel = MakeTouchImage("Panel", &body.GetTransform(),
                                  Pin(Engine::Vector2(0.5f), {0, 0}, {860, 760}), Panel);
    Transform* inside = &panel.GetTransform();
    MakeText("Title", inside, Pin({0.5f, 1}, {0, -60}, {780, 120}), "Welcome back!", 80);
    MakeText("Message", inside, Pin({0.5f, 1}, {0, -190}, {780, 80}), "A reward for returning", 44);
    Engine::UI::Text& reward =
        MakeText("Reward", inside, Pin(Engine::Vector2(0.5f), {0, 20}, {600, 130}),
                 fmt::format("+{} <sprite=0>", Reward), 96);
    reward.SetColor(Gold);
    Engine::UI::Button& collect = MakeLabelledButton(
        "GetReward", inside, Pin({0.5f, 0}, {0, 60}, {440, 140}), "Collect", Gold.WithAlpha(0.9f));

    // The components go on the root, which stays active while the body is hidden, so the pop-up
    // component is not switched off along with what it shows.
    GameObject& object = root.GetGameObject();
    auto& sound =
        object.AddComponent<Engine::AudioSource>(Engine::AudioSourceDef{.clip = assets.popUpSound});
    object.AddComponent<Brightkit::AudioNameController>(Brightkit::AudioNameControllerDef{
        .name = RewardPopUpVolumeName, .audioDataManager = &audio});
    // Game time stands still while the pop-up is up: the sparkle runs on unscaled time.
    auto& sparkle = object.AddComponent<Engine::ParticleSystem>(
        Engine::ParticleSystemDef{.looping = false,
                                  .duration = 1,
                                  .playOnAwake = false,
                                  .startLifetime = {0.6f, 1.2f},
                                  .startSpeed = {200, 500},
                                  .startSize = {12, 24},
                                  .startColor = Gold,
                                  .rateOverTime = 0,
                                  .bursts = {{.time = 0, .count = 40}},
                                  .useUnscaledTime = true});
    body.GetGameObject().SetActive(false);
    // The sparkle gives nothing until it is played: playOnAwake is off and the steady rate is
    // zero, so its 40 particles come from the single burst at time 0. The reward text doubles as
    // the coins' starting point.
    object.AddComponent<NotificationRewardPopUp>(
        NotificationRewardPopUpDef{.notificationEvent = &assets.notificationEvent,
                                   .rewardFlyingEvent = &assets.rewardFlyingEvent,
                                   .scoreData = &assets.scoreData,
                                   .particleSystem = &sparkle,
                                   .audioSource = &sound,
                                   .buttonGetReward = &collect,
                                   .body = &body.GetGameObject(),
                                   .coinsStartPoint = &reward.GetGameObject(),
                                   .showsOver = &lobbyPage,
                                   .additionalScore = Reward});
}

}  // namespace

void BuildReturnReward(GameObject& services, const Brightkit::AudioDataManager& audio,
                       Transform& canvas, Transform& lobbyPage) {
    // Comes first, as the steps below take addresses from it. It sits on the services object and
    // lives as long as that object does.
    auto& assets = services.AddComponent<ReturnRewardAssets>();
    services.AddComponent<Brightkit::NotificationController>();
    services.AddComponent<Brightkit::AndroidNotificationController>(
        Brightkit::AndroidNotificationControllerDef{.notificationEvent = &assets.notificationEvent,
                                                    .notificationData = &assets.notificationData});

    // Built before the flying layer, which needs the returned point as its destination.
    GameObject& coinPoint = BuildCounter(lobbyPage, assets);
    BuildPopUp(canvas, assets, audio, lobbyPage.GetGameObject());
    // Made after the pop-up on the same canvas, so the coins fly in front of the pop-up and not
    // behind it.
    MakeRect("RewardFlying", &canvas, Stretch())
        .GetGameObject()
        .AddComponent<Brightkit::RewardFlyingSystemManager>(Brightkit::RewardFlyingSystemManagerDef{
            .rewardFlyingEventArray = {&assets.rewardFlyingEvent},
            .animationData = &assets.animationData,
            .destination = &coinPoint,
            .rewardFlyingSystemTemplate = BurstTemplate(audio)});
}

}  // namespace Shadehold::Content
