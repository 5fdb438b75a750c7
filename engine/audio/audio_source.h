#pragma once
// A sound emitter on a game object: one main clip (Play / Stop / Pause, optionally looping)
// and any number of one-shots layered over it. Playback advances in the frame's Audio
// stage by the unscaled frame time times the pitch (the time scale never slows sound); a
// voice started during a frame is heard from that frame's Audio stage at position 0.
// A non-looping voice ends in the Audio stage where its position reaches the clip's length.
// Disabling the source, or deactivating its object, stops it; PlayOnAwake starts it each
// time it becomes live.

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace Engine {

enum class AudioGroup { Sound, Music };

enum class AudioRolloff {
    Logarithmic,  // gain minDistance / distance, held from maxDistance on
    Linear,       // full at minDistance, silent at maxDistance
};

struct AudioSourceDef {
    std::shared_ptr<const AudioClip> clip{};
    bool loop = false;
    float volume = 1;         // 0..1
    float pitch = 1;          // playback rate, 0..3
    float spatialBlend = 0;   // 0: 2D, 1: fully attenuated by distance to the listener
    float minDistance = 1;    // metres, > 0
    float maxDistance = 500;  // metres, > minDistance
    AudioRolloff rolloff = AudioRolloff::Logarithmic;
    float muffle = 0;  // 0: heard clear, 1: through a wall (the mixer dulls it)
    bool mute = false;
    bool playOnAwake = false;
    AudioGroup group = AudioGroup::Sound;
};

class AudioSource final : public Component {
public:
    explicit AudioSource(AudioSourceDef def = {});
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& Clip() const { return _def.clip; }
    // Stops the main clip (one-shots play on).
    void SetClip(std::shared_ptr<const AudioClip> clip);
    bool Loop() const { return _def.loop; }
    void SetLoop(bool loop) { _def.loop = loop; }
    float Volume() const { return _def.volume; }
    void SetVolume(float volume);
    float Pitch() const { return _def.pitch; }
    void SetPitch(float pitch);
    float SpatialBlend() const { return _def.spatialBlend; }
    void SetSpatialBlend(float blend);
    float MinDistance() const { return _def.minDistance; }
    float MaxDistance() const { return _def.maxDistance; }
    // min is kept above 0 and max above min.
    void SetDistances(float minDistance, float maxDistance);
    AudioRolloff Rolloff() const { return _def.rolloff; }
    void SetRolloff(AudioRolloff rolloff) { _def.rolloff = rolloff; }
    float Muffle() const { return _def.muffle; }
    void SetMuffle(float muffle);            // clamped to 0..1
    bool Mute() const { return _def.mute; }  // a muted source keeps playing silently
    void SetMute(bool mute) { _def.mute = mute; }
    bool PlayOnAwake() const { return _def.playOnAwake; }
    void SetPlayOnAwake(bool play) { _def.playOnAwake = play; }
    AudioGroup Group() const { return _def.group; }
    void SetGroup(AudioGroup group) { _def.group = group; }

    // Starts the main clip from the beginning (also when playing or paused). A source that
    // is not live, or has no clip, logs a warning and stays silent.
    void Play();
    // Stops the main clip and every one-shot; the position returns to 0.
    void Stop();
    void Pause();
    void UnPause();
    bool IsPaused() const { return _paused; }
    // Plays `clip` once over whatever plays, at volume times `volumeScale` (0..1).
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);
    // The main clip or a one-shot is playing and the source is not paused.
    bool IsPlaying() const;
    int OneShotCount() const { return int(_oneShots.size()); }

    // Position of the main clip in seconds.
    float Time() const { return _main.time; }
    // Moves the main clip's position, clamped into the clip.
    void SetTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioSystem;

    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        float time = 0;
        float volumeScale = 1;
        bool playing = false;
        bool fresh = true;  // started since the last Audio stage: not advanced there yet
    };

    bool CanStart(const AudioClip* clip, const char* call) const;
    // Moves playback on; a finished non-looping voice stops.
    void Advance(float deltaSeconds);
    static bool AdvanceVoice(Voice& voice, float step, bool loop);

    AudioSourceDef _def;
    Voice _main;
    std::vector<Voice> _oneShots;
    bool _paused = false;
};

}  // namespace Engine
