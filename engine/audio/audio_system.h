#pragma once
// The audio service (Runtime::GetService<AudioSystem>()). In the frame's Audio stage, after
// OnLateUpdate, it advances every live AudioSource and gathers what the mixer plays this
// frame: each audible voice with its clip, position in the clip, world position and gain.
// Gain = master volume * source volume * one-shot scale * distance factor, where the
// distance factor blends from 1 (2D) to the rolloff at the distance to the listener (3D) by
// the spatial blend. The listener heard is the first enabled one whose object is not going at
// the end of the frame; two or more that stay enabled over the stage are reported once. Muted
// voices, muted groups and voices of gain 0 are left out; with no listener or with the audio paused
// nothing is audible.

#include <array>
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/service.h"
#include "engine/math/math.h"

namespace Engine {

class AudioListener;
class Runtime;

struct AudibleVoice {
    Ref<AudioSource> source;
    std::shared_ptr<const AudioClip> clip;
    float time = 0;  // seconds into the clip
    float pitch = 1;
    float gain = 0;  // 0..1, after attenuation
    float spatialBlend = 0;
    Vector3 position{0};  // the source's world position
    float muffle = 0;     // the source's: 0 clear, 1 heard through a wall
    bool oneShot = false;
};

class AudioSystem final : public Service {
public:
    explicit AudioSystem(Runtime& runtime) : _runtime(runtime) {}

    FrameStages Stages() const override { return {FrameStage::Audio}; }
    void RunStage(FrameStage stage) override;

    float Volume() const { return _volume; }
    void SetVolume(float volume);  // master volume, clamped to 0..1
    // While paused no source advances and nothing is audible; sources keep their positions.
    bool IsPaused() const { return _paused; }
    void SetPaused(bool paused) { _paused = paused; }
    bool IsGroupMuted(AudioGroup group) const { return _groupMuted[size_t(group)]; }
    void SetGroupMuted(AudioGroup group, bool muted) { _groupMuted[size_t(group)] = muted; }

    AudioListener* ActiveListener() const;
    // What the last Audio stage found audible, in the order sources became live.
    const std::vector<AudibleVoice>& Audible() const { return _audible; }
    // The distance factor of a source at `distance` metres, without its spatial blend.
    static float Attenuation(const AudioSource& source, float distance);

private:
    friend class AudioSource;
    friend class AudioListener;
    void Add(AudioSource& source);
    void Remove(AudioSource& source);
    void Add(AudioListener& listener);
    void Remove(AudioListener& listener);
    void Gather();
    // One warning while more than one listener stays enabled over the Audio stage.
    void ReportListeners();

    Runtime& _runtime;
    std::vector<AudioSource*> _sources;      // live sources, in the order they became live
    std::vector<AudioListener*> _listeners;  // enabled listeners, in the order enabled
    std::vector<AudibleVoice> _audible;
    std::array<bool, 2> _groupMuted{};
    float _volume = 1;
    bool _paused = false;
    bool _reportedListeners = false;
};

}  // namespace Engine
