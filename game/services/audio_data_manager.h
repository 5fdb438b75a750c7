#pragma once
// The player's music and sound switches (saved), the volume of every named sound, and the four
// interface jingles (win, lose, coin, the minigame arrow). One per application run, shared by
// whatever plays sound; made with the run's assets, so the two switches exist in the store from
// the first start on.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "game/services/prefs_values.h"

namespace Engine {
struct AudioClip;
class AudioSource;
}  // namespace Engine

namespace Brightkit {

struct AudioData {
    std::shared_ptr<const Engine::AudioClip> AudioClip{};
    float Volume = 1;
};

struct AudioNameVolume {
    std::string AudioClipName;
    float Volume = 1;
};

struct AudioDataManagerDef {
    std::vector<AudioNameVolume> audioNameControllerArray{};
    // 0 win, 1 lose, 2 coin, 3 minigame arrow; missing entries play nothing.
    std::vector<AudioData> audioData{};
    Engine::Vector3 camPosition{-11, 19, -17};  // where the jingles are played
};

class AudioDataManager {
public:
    static constexpr const char* SoundKey = "is_sound_on";
    static constexpr const char* MusicKey = "is_music_on";
    enum Jingle { Win = 0, Lose = 1, Coin = 2, MinigameArrow = 3 };

    explicit AudioDataManager(AudioDataManagerDef def = {});

    bool IsSoundsOn() const { return _isSoundOnPrefs.Get(); }
    void SetSoundsOn(bool on) { _isSoundOnPrefs.Set(on); }
    bool IsMusicOn() const { return _isMusicOnPrefs.Get(); }
    void SetMusicOn(bool on) { _isMusicOnPrefs.Set(on); }
    // A plain flag the framework's game controller writes while an ad shows.
    bool IsShowingAds = false;

    void PlayWin() const { Play(Win); }
    void PlayLoose() const { Play(Lose); }
    void PlayCoin() const { Play(Coin); }
    void PlayMinigameArrowChangeCondition() const { Play(MinigameArrow); }
    // Plays `clip` once where the jingles play, at the named sound volume, and returns the
    // source playing it: nothing (null) with the sound switch off, and nothing but an error
    // for a name the table lacks.
    Engine::AudioSource* PlaySound(std::shared_ptr<const Engine::AudioClip> clip,
                                   const std::string& name) const;
    // The jingle's clip and volume; null when the list stops short of it.
    const AudioData* GetJingle(Jingle jingle) const;

    // The named music volume: 0 while music is off, else the first table entry of exactly
    // that name; empty when the table lacks it.
    std::optional<float> GetAudioVolumeByName(const std::string& name) const;
    // The same for sound effects and the sound switch.
    std::optional<float> GetAudioSoundVolumeByName(const std::string& name) const;

private:
    void Play(Jingle jingle) const;
    std::optional<float> Find(const std::string& name, bool switchOn) const;

    std::vector<AudioNameVolume> _audioNameControllerArray;
    std::vector<AudioData> _audioData;
    PrefsBool _isSoundOnPrefs{SoundKey, true};
    PrefsBool _isMusicOnPrefs{MusicKey, true};
    Engine::Vector3 _camPosition;
};

}  // namespace Brightkit
