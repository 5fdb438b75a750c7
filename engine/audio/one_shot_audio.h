#pragma once
// A clip played once at a world point on an object of its own, which goes when the clip has
// played (also while the game is paused: the sound runs on unscaled time).

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/math/math.h"

namespace Engine {

class AudioSource;

struct OneShotAudioDef {
    float volume = 1;        // 0..1
    float spatialBlend = 0;  // 0: heard the same everywhere (interface jingles), 1: 3D
};

// The source that plays it (null for a null clip); its object is named "One shot audio".
AudioSource* PlayClipAtPoint(std::shared_ptr<const AudioClip> clip, Vector3 position,
                             OneShotAudioDef def = {});

}  // namespace Engine
