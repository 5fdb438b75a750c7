#pragma once
// The run's sound: one AudioDataManager for the whole run (the volume of every named source
// and the four jingles), reachable by whatever plays sound; the dark music loop, kept under
// the lobby's services so it plays on through every level; and the interface click. Every
// clip is registered by name and length, so the desktop synthesises it and headless runs
// know its length.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/services/audio_data_manager.h"

namespace Shadehold::Content {

// Rows of the volume table.
inline constexpr const char* MusicVolumeName = "music";
inline constexpr const char* ClickVolumeName = "click";
inline constexpr const char* RewardPopUpVolumeName = "reward_popup";

// The clip of that name in the run's registry, registered with `seconds` when new.
std::shared_ptr<const Engine::AudioClip> RegisteredClip(const char* name, float seconds);

// The run's audio settings, a registered single instance: the first one registers, a later
// one removes itself. Made inside a runtime: the switches are written to the saved game then.
class GameAudio final : public Engine::Component {
public:
    GameAudio();
    static GameAudio* Instance();

    Brightkit::AudioDataManager& Manager() { return _manager; }
    const Brightkit::AudioDataManager& Manager() const { return _manager; }
    // The short interface click, at the click volume while sound is on; heard on through a
    // scene load the click starts.
    void PlayClick() const;
    const std::shared_ptr<const Engine::AudioClip>& ClickClip() const { return _click; }

    void OnCreate() override;

private:
    Brightkit::AudioDataManager _manager;
    std::shared_ptr<const Engine::AudioClip> _click;
};

// GameAudio on `services` (kept across loads) and, below it, the looping music: 2D, in the
// music group, its volume following the music switch every frame.
GameAudio& BuildGameAudio(Engine::GameObject& services);

}  // namespace Shadehold::Content
