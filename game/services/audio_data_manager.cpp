#include "game/services/audio_data_manager.h"

#include "engine/audio/one_shot_audio.h"

namespace Brightkit {

AudioDataManager::AudioDataManager(AudioDataManagerDef def)
    : _audioNameControllerArray(std::move(def.audioNameControllerArray)),
      _audioData(std::move(def.audioData)),
      _camPosition(def.camPosition) {}

void AudioDataManager::Play(Jingle jingle) const {
    if (!IsSoundsOn() || size_t(jingle) >= _audioData.size()) return;
    const AudioData& data = _audioData[size_t(jingle)];
    Engine::PlayClipAtPoint(data.AudioClip, _camPosition, {.volume = data.Volume});
}

std::optional<float> AudioDataManager::Find(const std::string& name, bool switchOn) const {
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
