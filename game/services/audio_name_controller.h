#pragma once
// Keeps the volume of the audio source on its object in line with the player's switches and the
// named volume, at the end of every frame for its whole life, so a switch change is heard
// within one frame. A name the volume table lacks stops it with an error; the source keeps the
// volume it had.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/sequence/sequence.h"

namespace Engine {
class AudioSource;
}

namespace Brightkit {

class AudioDataManager;

struct AudioNameControllerDef {
    bool isMainMusic = false;  // the source plays music (the music switch), else sound
    std::string name{};        // the row of the volume table
    const AudioDataManager* audioDataManager = nullptr;  // the run's, outlives the component
};

class AudioNameController final : public Engine::Component {
public:
    explicit AudioNameController(AudioNameControllerDef def = {}) : _def(std::move(def)) {}

    void OnCreate() override;

private:
    Engine::Sequence FollowVolume();

    AudioNameControllerDef _def;
    Engine::Ref<Engine::AudioSource> _audioSource;
};

}  // namespace Brightkit
