/*
 * Runs one endless sequence per component that copies the looked-up volume to the audio source
 * found beside it on creation.
 */
#include "game/services/audio_name_controller.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/sequence/wait.h"
#include "game/services/audio_data_manager.h"

namespace Brightkit {

void AudioNameController::OnCreate() {
    _audioSource = GetGameObject().GetComponent<Engine::AudioSource>();
    Engine::StartSequence(*this, FollowVolume());
}

Engine::Sequence AudioNameController::FollowVolume() {
    while (true) {
        co_await Engine::WaitEndOfFrame();
        const AudioDataManager* manager = _def.audioDataManager;
        Engine::AudioSource* source = _audioSource.Get();
        // A missing manager or source only skips this frame. The wait stands at the top of the
        // loop, so this continue still yields to the engine.
        if (!manager || !source) continue;
        const std::optional<float> volume = _def.isMainMusic
                                                ? manager->GetAudioVolumeByName(_def.name)
                                                : manager->GetAudioSoundVolumeByName(_def.name);
        // Muting arrives as 0, not as empty, so switching off does not end the sequence and the
        // volume returns when switched on.
        if (!volume) {
            Engine::Log::Error("audio: no volume named \"{}\" for {}", _def.name,
                               GetGameObject().Name());
            co_return;
        }
        source->SetVolume(*volume);
    }
}

}  // namespace Brightkit
