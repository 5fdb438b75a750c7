#pragma once
// The level's sound around the player, kept with the lobby's services for the whole run: the
// chapter's room (its ambience loop) and its music while a level of that chapter runs, the
// lobby's music otherwise; and the feedback of play: a working loop at the task the player
// works on, a stinger when a task completes, the key handed out, the elevator's lock and
// doors, each coin picked up and each power-up fired (every power-up its own sound). The
// feedback voices play on sources of their own, so they are audible voices like every other
// sound; their volumes follow the sound switch through the "ambience" and "feedback" rows of
// the volume table.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace Engine {
class AudioSource;
struct AudioClip;
}  // namespace Engine
namespace Brightkit {
class AudioDataManager;
}
namespace Shadehold::LevelOrganization {
class GameConfigurator;
}
namespace Shadehold::LevelTasks {
class GameplayTask;
}
namespace Shadehold::PowerUps {
class PowerUp;
}

namespace Shadehold {

using ClipPtr = std::shared_ptr<const Engine::AudioClip>;

struct ChapterSound {
    ClipPtr ambience{};  // looping
    ClipPtr music{};     // looping
};

struct PowerUpSound {
    std::string powerUpId;
    ClipPtr clip{};
};

struct AudioSoundscapeDef {
    const Brightkit::AudioDataManager* audioDataManager = nullptr;  // outlives the component
    Engine::AudioSource* music = nullptr;  // the run's music source: its clip follows the place
    ClipPtr lobbyMusic{};
    // By the chapter's look (ChapterSO::MonsterSkinIndex); a look past the end takes the last.
    std::vector<ChapterSound> chapters{};
    ClipPtr taskWorking{};  // looping
    ClipPtr taskDone{};
    ClipPtr keyHandedOut{};
    ClipPtr unlock{};  // the key turned in the elevator's lock
    ClipPtr doorsOpen{};
    ClipPtr doorsClose{};
    ClipPtr coin{};
    std::vector<PowerUpSound> powerUps{};
    ClipPtr otherPowerUp{};  // a power-up without a sound of its own
};

inline constexpr const char* AmbienceVolumeName = "ambience";
inline constexpr const char* FeedbackVolumeName = "feedback";

class AudioSoundscape final : public Engine::Component {
public:
    explicit AudioSoundscape(AudioSoundscapeDef def = {});

    // The level whose sound plays; null in the lobby.
    LevelOrganization::GameConfigurator* Level() const { return _level.Get(); }
    bool Working() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;

private:
    Engine::AudioSource& MakeSource(const char* name, bool loop);
    void EnterLevel(LevelOrganization::GameConfigurator* level);
    void FollowTasks(LevelOrganization::GameConfigurator& level);
    void FollowPowerUps();
    void OnTaskComplete(LevelTasks::GameplayTask& task);
    // Once at the ear, at the feedback volume.
    void PlayFeedback(const ClipPtr& clip) const;
    // Once at a world point, heard by distance.
    void PlayAt(const ClipPtr& clip, const Engine::Transform& where) const;
    float Volume(const char* row) const;

    AudioSoundscapeDef _def;
    Engine::Ref<Engine::AudioSource> _music;
    Engine::Ref<Engine::AudioSource> _ambience;
    Engine::Ref<Engine::AudioSource> _working;
    Engine::Ref<Engine::AudioSource> _feedback;
    Engine::Ref<LevelOrganization::GameConfigurator> _level;
    bool _inLevel = false;
    bool _keyHandedOut = false;
    std::vector<float> _taskProgress;  // per task of the level, its CompletePercent last frame
    std::vector<const PowerUps::PowerUp*> _activePowerUps;
};

}  // namespace Shadehold
