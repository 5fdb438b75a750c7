#pragma once
// The return reward in the lobby, built once with the application:
// - on the long-lived services object, the data it runs on (the notification channel and
//   texts, the reward flying channel and timing, the framework score) and the reminder
//   notification controller; the coins chime and the pop-up sounds through the run's audio;
// - on the canvas, over every page, the pop-up (a dimmed screen with a panel: its title, the
//   reward and the Collect button; inactive until the channel is raised) and the layer the
//   coin bursts fly in, above the pop-up; it opens only over the lobby page, so a raise
//   during a level waits for the lobby;
// - on the lobby page, top left under the player's name, the score counter the coins fly to.
// The notification's title and text are authored here: two fixed strings with nothing to
// tune, and the lobby is built without the assets folder.

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Brightkit {
class AudioDataManager;
}

namespace Shadehold::Content {

inline constexpr const char* NotificationTitle = "The shade is still hunting";
inline constexpr const char* NotificationMessage = "Come back: your reward is waiting.";

// `services` carries Core::DoNotDestroyOnLoad and outlives the canvas's objects (it is made
// after the canvas, so it goes after it); so does `audio`, the run's.
void BuildReturnReward(Engine::GameObject& services, const Brightkit::AudioDataManager& audio,
                       Engine::Transform& canvas, Engine::Transform& lobbyPage);

}  // namespace Shadehold::Content
