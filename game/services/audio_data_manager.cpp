/*
 * Answers what may be heard and how loudly, and plays one-shot clips at a fixed point. Jingles
 * take their volume from their own entry, while named sounds look it up in the name table through
 * Find.
 */
#include "game/services/audio_data_manager.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/one_shot_audio.h"
#include "engine/core/log.h"

namespace Brightkit {

AudioDataManager::AudioDataManager(AudioDataManagerDef def)
    : _audioNameControllerArray(std::move(def.audioNameControllerArray)),
      _audioData(std::move(def.audioData)),
      _camPosition(def.camPosition) {}

void AudioDataManager::Play(Jingle jingle) const {
    // The Jingle value is the index into the list, so a list of two entries plays win and lose and
    // stays silent for coin.
    if (!IsSoundsOn() || size_t(jingle) >= _audioData.size()) return;
    const AudioData& data = _audioData[size_t(jingle)];
    Engine::PlayClipAtPoint(data.AudioClip, _camPosition, {.volume = data.Volume});
}

Engine::AudioSource* AudioDataManager::PlaySound(std::shared_ptr<const Engine::AudioClip> clip,
                                                 const std::string& name) const {
    if (!IsSoundsOn() || !clip) return nullptr;
    const std::optional<float> volume = GetAudioSoundVolumeByName(name);
    // Only a missing name gets here; a stored volume of 0 is a valid value and plays on.
    if (!volume) {
        Engine::Log::Error("audio: no volume named \"{}\" for the clip {}", name, clip->name);
        return nullptr;
    }
    return Engine::PlayClipAtPoint(std::move(clip), _camPosition, {.volume = *volume});
}

const AudioData* AudioDataManager::GetJingle(Jingle jingle) const {
    return size_t(jingle) < _audioData.size() ? &_audioData[size_t(jingle)] : nullptr;
}

std::optional<float> AudioDataManager::Find(const std::string& name, bool switchOn) const {
    // The switch is tested before the table, so while it is off even an unknown name yields 0 and
    // not an empty result.
    if (!switchOn) return 0.0f;
    for (const AudioNameVolume& entry : _audioNameControllerArray) {
        if (entry.AudioClipName == name) return entry.Volume;
    }
    return std::nullopt;
}

std::optional<float> AudioDataManager::GetAudioVolumeByName(const std::string& name) const {
    return Find(name, IsMusicOn());
}

std::optional<float> AudioDataManager::GetAudioSoundVolumeByName(const std::string& name) const {
    return Find(name, IsSoundsOn());
}

}  // namespace Brightkit
