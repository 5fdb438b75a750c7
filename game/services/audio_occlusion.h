#pragma once
// Sound through walls: dulls a character's sources while walls stand between them and the
// ear. Each frame, before the sound is gathered, a ray runs from the active listener to a
// point `height` above the object on the walls' layer ("Default"); the sources' muffle eases
// towards 1 while it is blocked and back to 0 in the open over `easeSeconds`, so turning a
// corner is heard as the sound opening up, not as a click. Characters never block: only
// walls and level geometry do.

#include <vector>

#include "engine/core/component.h"

namespace Engine {
class AudioSource;
}

namespace Shadehold {

struct AudioOcclusionDef {
    std::vector<Engine::AudioSource*> sources{};
    float height = 1.2f;        // metres above the object's origin where the sound comes from
    float easeSeconds = 0.15f;  // from clear to muffled, > 0
};

class AudioOcclusion final : public Engine::Component {
public:
    explicit AudioOcclusion(AudioOcclusionDef def = {});

    // Whether the last ray met a wall.
    bool Blocked() const { return _blocked; }
    float Muffle() const { return _muffle; }

    void OnLateUpdate() override;

private:
    std::vector<Engine::Ref<Engine::AudioSource>> _sources;
    float _height;
    float _easeSeconds;
    float _muffle = 0;
    bool _blocked = false;
};

}  // namespace Shadehold
